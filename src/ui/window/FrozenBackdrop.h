#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/window/WindowManager.h"

namespace sv {

class RawImage;
class Texture2D;
struct Bitmap;

/// A still picture of the scene behind the interface that blurs while windows are open: the stand-in of the
/// background camera for screens that have no live 3D view behind them.
class FrozenBackdrop : public Component, public IWindowBackground {
public:
    Ref<RawImage> sharp;
    Ref<RawImage> blurred;
    float fadeSeconds = 0.5f;  ///< Real seconds of the blur's fade in and out.

    void EnableForegroundCameraAndBlur(bool foregroundCamera, bool blur) override;
    bool BlurEnabled() const { return _blur; }

    /// Shows `picture` sharp, and a blurred copy of it for when windows are open.
    void SetPicture(const Bitmap& picture);
    /// A blurred copy: shrunk by `downscale`, then three box passes of `radius` pixels (close to a Gaussian).
    static std::shared_ptr<Texture2D> Blur(const Bitmap& picture, int downscale, int radius);

private:
    bool _blur = false;
    Tween _fade;
};

}  // namespace sv
