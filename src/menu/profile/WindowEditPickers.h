#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class ButtonCommon;
class Image;
class InputField;
class Label;
class Window;
class WindowEditFlag;
class WindowEditLanguage;

/// The world rectangle of a UI rectangle, for the pickers' culling: the local rectangle's corner and size carried
/// into world space.
sv::Rect GetWorldSpaceRect(const RectTransform& rt);
/// Whether two rectangles overlap.
bool Overlaps(const sv::Rect& a, const sv::Rect& b);

/// One flag of the flag picker; its sprite's name is the country code.
class FlagButton : public Component {
public:
    Ref<Image> flagImage;
    Ref<ButtonCommon> buttonCommon;
    Ref<WindowEditFlag> windowEditFlag;
    std::string code;

    void OnFlagButtonPressed();
};

/// The grid of every flag the game ships; a press sets the player's country.
class WindowEditFlag : public WindowConstraint {
public:
    Ref<RectTransform> _viewport;
    Ref<RectTransform> _flagsParent;
    Ref<FlagButton> _template;
    std::vector<Ref<FlagButton>> _flagButtons;

    const std::string& selectedFlag() const { return _selectedFlag; }
    void UpdateSelectedFlag();
    void OnFlagButtonPressed(FlagButton* flagButton);
    void OnWindowOpened(Window* window);
    void OnOKPressed();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::string _selectedFlag;
    bool _hideImages = false;
};

/// One language of the language picker, under its own name.
class LanguageButton : public Component {
public:
    Ref<Label> label;
    std::string languageCode;
    Ref<ButtonCommon> buttonCommon;
    Ref<WindowEditLanguage> windowEditLanguage;

    void OnLanguageButtonPressed();
};

/// The list of the shipped languages; a press stores the choice, applied when the profile closes.
class WindowEditLanguage : public WindowConstraint {
public:
    Ref<RectTransform> _viewport;
    Ref<RectTransform> _languagesParent;
    Ref<LanguageButton> _template;
    std::vector<Ref<LanguageButton>> _languageButtons;

    const std::string& selectedLanguage() const { return _selectedLanguage; }
    void UpdateSelectedLanguage();
    void OnLanguageButtonPressed(LanguageButton* languageButton);
    void OnWindowOpened(Window* window);
    void OnOKPressed();

    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    std::string _selectedLanguage;
    bool _hideLabels = false;
};

/// A name input with an OK button that hands the name to a callback; it changes nothing itself.
class WindowEditName : public WindowConstraint {
public:
    using SuccessCallback = std::function<void(const std::string&)>;

    Ref<InputField> _inputField;
    SuccessCallback successCallback;

    void OnOKPressed();
    void Start() override;
};

}  // namespace sv
