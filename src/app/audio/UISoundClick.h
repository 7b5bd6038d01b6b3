#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"

namespace sv {

class Button;

/// The click sound of a UI control. On a button it sounds with the button's click (so only while the button is
/// interactable); add it after the button. On an object without a button it sounds on every click.
class UISoundClick : public Component, public IPointerClickHandler {
public:
    enum class Type : std::int32_t {
        ButtonNext = 10,
        ButtonBack = 20,
        ButtonScroll = 30,
        ButtonBuy = 40,
        ButtonOk = 50,
        ButtonOpen = 60,
        ButtonClose = 70,
    };

    Type soundType = Type::ButtonNext;

    /// Plays the manager's clip of `soundType` once on the interface source; nothing when that clip is unset.
    void PlaySound();

    void Start() override;
    void OnPointerClick(PointerEventData& e) override;

private:
    void OnButtonClick();
    Ref<Button> _button;
};

}  // namespace sv
