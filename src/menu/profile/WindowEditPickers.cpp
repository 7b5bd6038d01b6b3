/*
 * Builds and runs the pickers for country flag and language, and the name prompt. Both pickers
 * clone a hidden template once per entry in Start, give each clone its code and a reference back
 * to the window, and route its press through that reference. A press writes the choice straight
 * away and re-marks the entries, so OK has nothing left to commit and just closes the shell. Once
 * a picker's own window has opened, LateUpdate switches off the entries' images or labels that lie
 * outside the viewport. The name prompt instead hands its text over on OK.
 */
#include "menu/profile/WindowEditPickers.h"

#include <algorithm>

#include "app/assets/AssetBundleManager.h"
#include "core/EventManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/UIMaterials.h"
#include "ui/window/Window.h"

namespace sv {
namespace {

// Shared by both pickers, so a selected flag and a selected language get the same look. Passing
// None for the others also clears the mark from the previous choice.
void MarkSelected(ButtonCommon* button, bool selected) {
    if (button) button->SetGraphicConfig(selected ? GraphicConfig::EdgedFullWhite : GraphicConfig::None);
}

void CloseShell(WindowConstraint& content) {
    if (Window* shell = content.GetWindow()) shell->Close();
}

}  // namespace

// The corner goes through TransformPoint and so picks up position, while the size goes through
// TransformVector and picks up only scale and rotation. With a world offset of 100 and a scale of
// 2, a local x of 10 and width of 50 become 120 and 100. A mirrored transform can yield a negative
// width or height, which Overlaps accepts.
sv::Rect GetWorldSpaceRect(const RectTransform& rt) {
    sv::Rect local = rt.LocalRect();
    glm::vec3 corner = rt.TransformPoint({local.x, local.y, 0.0f});
    glm::vec3 size = rt.TransformVector({local.width, local.height, 0.0f});
    return sv::Rect{corner.x, corner.y, size.x, size.y};
}

// Sorting the two ends of each side first makes negative sizes work: x 10 with width -4 spans 6 to
// 10 and overlaps a span of 9 to 12. The comparisons are strict, so rectangles that just share an
// edge, such as 0 to 5 and 5 to 8, do not overlap.
bool Overlaps(const sv::Rect& a, const sv::Rect& b) {
    float ax0 = std::min(a.x, a.x + a.width), ax1 = std::max(a.x, a.x + a.width);
    float ay0 = std::min(a.y, a.y + a.height), ay1 = std::max(a.y, a.y + a.height);
    float bx0 = std::min(b.x, b.x + b.width), bx1 = std::max(b.x, b.x + b.width);
    float by0 = std::min(b.y, b.y + b.height), by1 = std::max(b.y, b.y + b.height);
    return ax0 < bx1 && bx0 < ax1 && ay0 < by1 && by0 < ay1;
}

// --- Flags -----------------------------------------------------------------------------------------------------------

void FlagButton::OnFlagButtonPressed() {
    if (WindowEditFlag* window = windowEditFlag.Get()) window->OnFlagButtonPressed(this);
}

void WindowEditFlag::Start() {
    PlayerStats& player = PlayerStats::instance();
    // Without player info the selection is empty, so no entry with a real code is marked.
    _selectedFlag = player.playerInfo ? player.playerInfo->countryCode : std::string();
    AssetBundleManager* bundles = AssetBundleManager::instance.Get();
    FlagButton* templ = _template.Get();
    RectTransform* parent = _flagsParent.Get();
    if (bundles && templ && parent) {
        // The template is switched off so that it does not appear as an entry of its own; this is
        // why each copy is switched on explicitly below.
        templ->gameObject().SetActive(false);
        for (const std::string& code : bundles->GetAllCountryFlagNames()) {
            GameObject& copy = GameObject::Instantiate(templ->gameObject(), parent);
            copy.SetActive(true);
            FlagButton* button = copy.GetComponent<FlagButton>();
            if (!button) continue;
            // The press handler finds its window through this reference; without it a tap on the
            // copy would do nothing.
            button->windowEditFlag = this;
            button->code = code;
            copy.name = code;
            if (Image* image = button->flagImage.Get()) image->SetSprite(bundles->LoadCountryFlagWithCode(code, false));
            _flagButtons.emplace_back(button);
        }
    }
    // Has to follow the loop, since it marks the buttons collected there.
    UpdateSelectedFlag();
    EventManager::Subscribe(&EventManager::onWindowOpened, this, &WindowEditFlag::OnWindowOpened);
}

// Covers a picker destroyed before its window opened, when the handler is still registered with a
// pointer to this object.
void WindowEditFlag::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onWindowOpened, this, &WindowEditFlag::OnWindowOpened);
}

void WindowEditFlag::UpdateSelectedFlag() {
    for (const auto& ref : _flagButtons) {
        if (FlagButton* b = ref.Get()) MarkSelected(b->buttonCommon.Get(), b->code == _selectedFlag);
    }
}

// The new code goes into the player info in memory; the profile window saves it when it closes.
// The local copy is updated even when there is no player info, so the mark still follows the
// press.
void WindowEditFlag::OnFlagButtonPressed(FlagButton* flagButton) {
    if (!flagButton) return;
    PlayerStats& player = PlayerStats::instance();
    if (player.playerInfo) player.playerInfo->countryCode = flagButton->code;
    _selectedFlag = flagButton->code;
    UpdateSelectedFlag();
}

// The event reports every window, so others are ignored. The first match ends the subscription and
// turns on the culling in LateUpdate, which then stays on.
void WindowEditFlag::OnWindowOpened(Window* window) {
    if (!window || window != GetWindow()) return;
    EventManager::Unsubscribe(&EventManager::onWindowOpened, this, &WindowEditFlag::OnWindowOpened);
    _hideImages = true;
}

// Runs each frame because scrolling moves the entries relative to the viewport. Only the image
// component is toggled, not its game object, so the entry keeps its place in the grid and can be
// shown again.
void WindowEditFlag::LateUpdate() {
    RectTransform* viewport = _viewport.Get();
    if (!_hideImages || !viewport) return;
    sv::Rect view = GetWorldSpaceRect(*viewport);
    for (const auto& ref : _flagButtons) {
        FlagButton* b = ref.Get();
        Image* image = b ? b->flagImage.Get() : nullptr;
        if (!image) continue;
        bool visible = Overlaps(GetWorldSpaceRect(image->Rect()), view);
        // Writes the state only when it changes, so entries that stay in or out of view are left
        // alone.
        if (image->IsEnabled() != visible) image->SetEnabled(visible);
    }
}

void WindowEditFlag::OnOKPressed() {
    CloseShell(*this);
}

// --- Languages -------------------------------------------------------------------------------------------------------

void LanguageButton::OnLanguageButtonPressed() {
    if (WindowEditLanguage* window = windowEditLanguage.Get()) window->OnLanguageButtonPressed(this);
}

// Follows the same steps as the flag picker, but takes its entries from LocalizationUtil and shows
// text in place of sprites, so it needs no asset bundles.
void WindowEditLanguage::Start() {
    _selectedLanguage = LocalizationUtil::GetCurrentLanguage();
    LanguageButton* templ = _template.Get();
    RectTransform* parent = _languagesParent.Get();
    if (templ && parent) {
        templ->gameObject().SetActive(false);
        for (const LanguageInfo& language : LocalizationUtil::GetAvailableLanguages()) {
            GameObject& copy = GameObject::Instantiate(templ->gameObject(), parent);
            copy.SetActive(true);
            copy.name = "Language_" + language.code;
            LanguageButton* button = copy.GetComponent<LanguageButton>();
            if (!button) continue;
            button->windowEditLanguage = this;
            button->languageCode = language.code;
            if (Label* label = button->label.Get()) label->SetText(language.nativeName);
            _languageButtons.emplace_back(button);
        }
    }
    UpdateSelectedLanguage();
    EventManager::Subscribe(&EventManager::onWindowOpened, this, &WindowEditLanguage::OnWindowOpened);
}

void WindowEditLanguage::OnDestroy() {
    EventManager::Unsubscribe(&EventManager::onWindowOpened, this, &WindowEditLanguage::OnWindowOpened);
}

void WindowEditLanguage::UpdateSelectedLanguage() {
    const UIMaterials& materials = UIMaterials::Current();
    for (const auto& ref : _languageButtons) {
        LanguageButton* b = ref.Get();
        if (!b) continue;
        const bool selected = b->languageCode == _selectedLanguage;
        MarkSelected(b->buttonCommon.Get(), selected);
        // The name is the entry's own label, which the button does not colour: dark on the white of the selected
        // entry, light on the window elsewhere.
        const auto& text = selected ? materials.materialFontTextDark : materials.materialFontTextLight;
        // A missing material leaves the label with the one it already has.
        if (Label* l = b->label.Get(); l && text) l->SetTextMaterial(text);
    }
}

// The current language is set here at once, but the profile window makes it active when it closes,
// by comparing it with the language it started with.
void WindowEditLanguage::OnLanguageButtonPressed(LanguageButton* languageButton) {
    if (!languageButton) return;
    _selectedLanguage = languageButton->languageCode;
    LocalizationUtil::SetCurrentLanguage(_selectedLanguage);
    UpdateSelectedLanguage();
}

void WindowEditLanguage::OnWindowOpened(Window* window) {
    if (!window || window != GetWindow()) return;
    EventManager::Unsubscribe(&EventManager::onWindowOpened, this, &WindowEditLanguage::OnWindowOpened);
    _hideLabels = true;
}

// Same culling as for the flags, applied to the labels. A label without a rectangle cannot be
// tested and keeps its state.
void WindowEditLanguage::LateUpdate() {
    RectTransform* viewport = _viewport.Get();
    if (!_hideLabels || !viewport) return;
    sv::Rect view = GetWorldSpaceRect(*viewport);
    for (const auto& ref : _languageButtons) {
        LanguageButton* b = ref.Get();
        Label* label = b ? b->label.Get() : nullptr;
        if (!label || !label->rectTransform) continue;
        bool visible = Overlaps(GetWorldSpaceRect(*label->rectTransform), view);
        if (label->IsEnabled() != visible) label->SetEnabled(visible);
    }
}

void WindowEditLanguage::OnOKPressed() {
    CloseShell(*this);
}

// --- Name ------------------------------------------------------------------------------------------------------------

void WindowEditName::Start() {
    PlayerStats& player = PlayerStats::instance();
    if (InputField* field = _inputField.Get(); field && player.playerInfo)
        field->SetText(player.playerInfo->name, false);
}

// The callback runs before the shell closes, while the input field can still be read. A missing
// field gives an empty string, so the receiver must be ready for one; no check is made on the text
// here.
void WindowEditName::OnOKPressed() {
    if (successCallback) {
        InputField* field = _inputField.Get();
        successCallback(field ? field->GetText() : std::string());
    }
    CloseShell(*this);
}

}  // namespace sv
