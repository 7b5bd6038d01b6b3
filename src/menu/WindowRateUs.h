#pragma once

#include <optional>

#include "engine/tween/Tween.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class Image;

/// Asks the player to rate the game: the car picture slides in as the window opens and fades as it closes.
class WindowRateUs : public WindowConstraint {
public:
    static constexpr float kSlideDelay = 0.35f;  ///< Seconds after the window's own opening delay.
    static constexpr float kAppearSeconds = 0.5f;
    static constexpr float kSlideSeconds = 1.0f;
    static constexpr float kSlideShare = 0.1f;  ///< Of the picture's width, from the left.
    static constexpr float kFadeOutSeconds = 0.1f;

    Ref<Image> _carPicture;

    void OnWindowWillOpen(Window* window, float delay);
    void OnWindowWillClose(Window* window);
    void OnCancelPressed();
    void OnOKPressed();

    void Awake() override;
    void OnDestroy() override;

private:
    void CloseWindow();

    std::optional<Sequence> _slide;
};

}  // namespace sv
