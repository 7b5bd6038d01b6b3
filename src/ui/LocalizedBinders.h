#pragma once

#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace sv {

class ButtonCommon;
class Label;
class Text;

/// Keeps a label showing the text of a key, across language changes.
class LocalizedLabel : public Component {
public:
    const std::string& GetLocalizedKey() const { return _localizedKey; }
    /// Stores the key and shows its text at once.
    void SetLocalizedKey(std::string_view key);

    void Start() override;
    void OnDestroy() override;
    void OnChangeLanguage();

private:
    void Apply();
    std::string _localizedKey = "INSERT_KEY_HERE";
    Ref<Label> _label;
};

/// Keeps a configurable button's text showing the text of a key, across language changes.
class LocalizedButtonCommon : public Component {
public:
    const std::string& GetLocalizedKey() const { return _localizedKey; }
    void SetLocalizedKey(std::string_view key);

    void Start() override;
    void OnDestroy() override;
    void OnChangeLanguage();

private:
    void Apply();
    std::string _localizedKey = "INSERT_KEY_HERE";
    Ref<ButtonCommon> _buttonCommon;
};

/// Sets a bare text to the language data's text of a key as it stands (nothing when the key has none).
class LocalizedRawText : public Component {
public:
    std::string localizedKey = "INSERT_KEY_HERE";
    Ref<Text> textObject;

    void Start() override;
    void OnDestroy() override;
    void OnChangeLanguage();

private:
};

}  // namespace sv
