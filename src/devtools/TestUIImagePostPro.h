#pragma once

#include "engine/scene/Component.h"

namespace sv {

class Label;
class RawImage;

/// The garage camera's render settings by hand: its output shown in a raw image every frame, and switches for the
/// garage set, the car, the post-processing, the downsampling (none or half) and the multisampling
/// (1, 2, 4, 8, 1...), each camera change followed by a rebuild of its render textures.
class TestUIImagePostPro : public Component {
public:
    Ref<RawImage> image;
    Ref<Label> antialiasingLabel;

    void ToggleGarage();
    void ToggleCar();
    void TogglePostpro();
    void ToggleDownsampling();
    void NextAntialiasing();

    void Start() override;
    void Update() override;

private:
    bool _carShown = false;
};

/// Switches the garage viewer camera's post-processing.
class TestTogglePostpro : public Component {
public:
    void Toggle(bool on);
};

}  // namespace sv
