#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace sv {

class CanvasGroup;
class Image;
class Label;
class Transform;

/// The start banner: the result of the rev start (good, perfect, slow, wheel-spin) with its quantity, shown while
/// the start trick runs and played out when it ends. One start trick at a time.
class HUDTricks : public Component {
public:
    static constexpr float kOutSeconds = 0.4f;  ///< The banner's fade out.

    Ref<Transform> root;
    Ref<Image> imageBackground;
    Ref<Label> textTrickName;
    Ref<Label> textTrickQuantity;
    int currentTrickIndex = 0;

    void Start() override;
    void Update() override;

private:
    Ref<CanvasGroup> _rootCanvasGroup;
    Tween _out;
    bool _playingOut = false;
};

}  // namespace sv
