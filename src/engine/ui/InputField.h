#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Event.h"
#include "engine/ui/Widgets.h"

namespace sv {

class Text;

/// A one-line text entry: a tap gives it the focus and the platform's text entry; typed text goes in up to
/// `characterLimit` characters, Backspace removes the last, Return (or a tap elsewhere) ends the edit.
class InputField : public Selectable, public IPointerClickHandler {
public:
    enum class ContentType { Standard, IntegerNumber, Alphanumeric, Name };

    Ref<Text> textComponent;  ///< Shows the text, with a blinking caret while focused.
    Ref<Text> placeholder;    ///< Shown while the text is empty and the field not focused.
    int characterLimit = 0;   ///< Characters (code points); 0 is no limit.
    ContentType contentType = ContentType::Standard;
    float caretBlinkSeconds = 0.53f;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& GetText() const { return _text; }
    void SetText(std::string_view text, bool notify = true);
    bool IsFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();
    /// Adds typed text as the platform delivered it (what the frame does with TextInput).
    void Append(std::string_view utf8);
    void Backspace();

    void OnPointerClick(PointerEventData& e) override;
    void Update() override;

protected:
    void OnDisable() override;

private:
    bool Accepts(char32_t c) const;
    void Refresh();

    std::string _text;
    bool _focused = false;
    float _caretTime = 0.0f;
};

}  // namespace sv
