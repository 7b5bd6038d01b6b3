/*
 * Callers queue slots with EnqueueAnimation and call Show to let the flights begin; each slot, and
 * the run as a whole, can have its own callback.
 */
#pragma once

#include <deque>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace sv {

class ChestSlot;
class Image;
class RectTransform;

/// Flies newly won chests into their slots, one after another, each landing with a flash of its rarity's colour.
class NewChestPanel : public Component {
public:
    struct Animation {
        Ref<ChestSlot> chestSlot;
        // Runs when this chest lands, or as soon as its turn comes if it cannot be flown.
        std::function<void()> endCallback;
    };

    static constexpr float kFadeInSeconds = 0.25f;
    static constexpr float kFlightSeconds = 0.8f;
    static constexpr float kDarkAlpha = 0.5f;
    static constexpr float kGlowInSeconds = 0.15f;
    static constexpr float kGlowOutSeconds = 0.65f;
    static constexpr float kLandingGlowSeconds = 0.75f;
    static constexpr float kLandingGlowScale = 1.5f;
    // The copy starts at twice the slot's size and shrinks to it in flight.
    static constexpr float kStartScale = 2.0f;

    Ref<Image> darkBackground;
    Ref<Image> glow;
    Ref<RectTransform> flightLayer;  ///< Where the flying copies are made.

    void Show(std::function<void()> endCallback = {});
    void EnqueueAnimation(ChestSlot& slot, std::function<void()> endCallback);
    void DequeueAnimation();
    bool IsDoingAnimation() const { return _isDoingAnimation; }
    // A chest in flight has already left the queue and is not counted.
    std::size_t QueuedCount() const { return _animationsQueue.size(); }

    void OnDestroy() override;

private:
    void Land(Animation entry, Ref<RectTransform> copy, glm::vec4 color, bool last);

    std::deque<Animation> _animationsQueue;
    bool _isDoingAnimation = false;
    // Stays true after the first Show, so later chests need no second call.
    bool _shown = false;
    std::function<void()> _endCallback;
};

}  // namespace sv
