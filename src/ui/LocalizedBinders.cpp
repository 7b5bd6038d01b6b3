/*
 * Three components that keep a displayed text in step with the active language. Each subscribes to
 * the language event in Start, writes its text once, writes it again on each change and
 * unsubscribes in OnDestroy. The label and button binders go through LocalizationUtil::Get and so
 * show the key when a text is missing, while the raw binder shows an empty string.
 */
#include "ui/LocalizedBinders.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/Localization.h"
#include "ui/LocalizationUtil.h"

namespace sv {

void LocalizedLabel::SetLocalizedKey(std::string_view key) {
    _localizedKey = std::string(key);
    Apply();
}

void LocalizedLabel::Apply() {
    // Looked up whenever the reference is empty, so a key can be set before Start has run. Without
    // a Label on this object the key is still stored, but nothing is shown.
    if (!_label.Get()) _label = Ref<Label>(GetComponent<Label>());
    if (Label* l = _label.Get()) l->SetText(LocalizationUtil::Get(_localizedKey));
}

void LocalizedLabel::Start() {
    // Once, also for a copy made from a started binder.
    Localization::onLanguageChanged().Unsubscribe(this, &LocalizedLabel::OnChangeLanguage);
    Localization::onLanguageChanged().Subscribe(this, &LocalizedLabel::OnChangeLanguage);
    // A language change raised before the subscription did not reach this binder, so the text is
    // brought up to date here.
    Apply();
}

void LocalizedLabel::OnDestroy() {
    Localization::onLanguageChanged().Unsubscribe(this, &LocalizedLabel::OnChangeLanguage);
}

void LocalizedLabel::OnChangeLanguage() {
    Apply();
}

void LocalizedButtonCommon::SetLocalizedKey(std::string_view key) {
    _localizedKey = std::string(key);
    Apply();
}

void LocalizedButtonCommon::Apply() {
    if (!_buttonCommon.Get()) _buttonCommon = Ref<ButtonCommon>(GetComponent<ButtonCommon>());
    if (ButtonCommon* b = _buttonCommon.Get()) b->SetText(LocalizationUtil::Get(_localizedKey));
}

void LocalizedButtonCommon::Start() {
    // Once, also for a copy made from a started binder.
    Localization::onLanguageChanged().Unsubscribe(this, &LocalizedButtonCommon::OnChangeLanguage);
    Localization::onLanguageChanged().Subscribe(this, &LocalizedButtonCommon::OnChangeLanguage);
    Apply();
}

void LocalizedButtonCommon::OnDestroy() {
    Localization::onLanguageChanged().Unsubscribe(this, &LocalizedButtonCommon::OnChangeLanguage);
}

void LocalizedButtonCommon::OnChangeLanguage() {
    Apply();
}

void LocalizedRawText::Start() {
    // A text assigned beforehand is kept and may sit on another object; only an empty reference
    // falls back to this object's own Text.
    if (!textObject.Get()) textObject = Ref<Text>(GetComponent<Text>());
    // Once, also for a copy made from a started binder.
    Localization::onLanguageChanged().Unsubscribe(this, &LocalizedRawText::OnChangeLanguage);
    Localization::onLanguageChanged().Subscribe(this, &LocalizedRawText::OnChangeLanguage);
    OnChangeLanguage();
}

void LocalizedRawText::OnDestroy() {
    Localization::onLanguageChanged().Unsubscribe(this, &LocalizedRawText::OnChangeLanguage);
}

void LocalizedRawText::OnChangeLanguage() {
    if (Text* t = textObject.Get()) t->SetText(StringExtensions::Localize(localizedKey));
}

}  // namespace sv
