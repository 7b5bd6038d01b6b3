/*
 * Runs a one-line text entry, from taking the focus to ending the edit. While focused, Update
 * takes the typed text from TextInput and passes it through Append to SetText, where filtering,
 * the length limit and the change event are handled in one place. Refresh then copies the text and
 * the caret to the shown components. TextInput has one owner at a time, and a field that finds
 * itself replaced ends its own edit.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/platform/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace sv {
namespace {

bool IsDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}
bool IsLatinLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

}  // namespace

bool InputField::Accepts(char32_t c) const {
    // Control characters are refused for every content type, line breaks and tabs included, which
    // keeps the text on one line.
    if (c < 0x20 || c == 0x7f) return false;
    switch (contentType) {
        case ContentType::Standard: return true;
        case ContentType::IntegerNumber: return IsDigit(c);
        case ContentType::Alphanumeric: return IsDigit(c) || IsLatinLetter(c);
        case ContentType::Name: return c != U'<' && c != U'>';
    }
    return true;
}

void InputField::SetText(std::string_view text, bool notify) {
    std::u32string filtered;
    for (char32_t c : DecodeUtf8(text)) {
        if (!Accepts(c)) continue;
        // The limit counts accepted characters only: "12a4" in an integer field limited to 3
        // becomes "124".
        if (characterLimit > 0 && static_cast<int>(filtered.size()) >= characterLimit) break;
        filtered.push_back(c);
    }
    std::string next = EncodeUtf8(filtered);
    // Compared after filtering, so typing a refused character raises no event. The display is
    // still refreshed.
    if (next == _text) {
        Refresh();
        return;
    }
    _text = next;
    Refresh();
    // Raised after the text and the display are updated, so a listener that reads the field finds
    // the new value.
    if (notify) onValueChanged.Raise(_text);
}

void InputField::Append(std::string_view utf8) {
    SetText(_text + std::string(utf8));
}

void InputField::Backspace() {
    // Works on code points, not bytes, so a character of several UTF-8 bytes goes as a whole and
    // no broken sequence is left behind.
    std::u32string chars = DecodeUtf8(_text);
    if (chars.empty()) return;
    chars.pop_back();
    SetText(EncodeUtf8(chars));
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable()) return;
    _focused = true;
    // Restarting the blink makes the caret visible as soon as the field takes the focus.
    _caretTime = 0.0f;
    TextInput::Begin(this);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the event is raised, so a listener that deactivates the field again returns
    // early and the edit ends once.
    _focused = false;
    TextInput::End(this);
    Refresh();
    onEndEdit.Raise(_text);
}

void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    // A focused field that is disabled gives up the text entry and still raises onEndEdit.
    DeactivateInputField();
}

void InputField::Update() {
    if (!_focused) return;
    if (TextInput::Owner() != this) {
        // Another field took the focus.
        _focused = false;
        Refresh();
        onEndEdit.Raise(_text);
        return;
    }
    // Typed text goes in before the keys are looked at, so Backspace in the same frame removes its
    // last character and Return ends the edit with that text included.
    std::string typed = TextInput::Consume();
    if (!typed.empty()) Append(typed);
    if (Input::GetKeyDown(Key::Backspace)) Backspace();
    if (Input::GetKeyDown(Key::Return)) {
        DeactivateInputField();
        return;
    }
    _caretTime += Time::UnscaledDeltaTime();
    Refresh();
}

void InputField::Refresh() {
    // The caret shows for the first half of each cycle. At 0.53 seconds a cycle lasts 1.06, so it
    // is on at 0.3, off at 0.8 and on again at 1.2.
    const bool caretOn = _focused && std::fmod(_caretTime, 2.0f * caretBlinkSeconds) < caretBlinkSeconds;
    if (Text* t = textComponent.Get()) {
        // Typed text is shown as it stands: no tags.
        t->SetRichText(false);
        t->SetText(_text + (caretOn ? "|" : ""));
    }
    if (Text* p = placeholder.Get()) p->gameObject().SetActive(_text.empty() && !_focused);
}

}  // namespace sv
