#pragma once

#include <functional>
#include <memory>

#include "engine/scene/Component.h"

namespace sv {

struct Sprite;

/// Gives the image on its object a sprite only while the object is active in the hierarchy, for large pictures
/// seldom on screen (a full-screen ad poster): the picture is read again each time it shows, and once no image
/// holds it its texture goes.
class SpriteWhileShown : public Component {
public:
    std::function<std::shared_ptr<Sprite>()> load;  ///< Called on each showing; null gives no sprite.

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace sv
