/*
 * Drives the look, sound and click handling of a button from one set of parameters. Setters store
 * a value and call ParametersUpdated, which reapplies the whole state to the background, weave,
 * corner, icon, label, currency, glow and custom info objects. Variants exist side by side as
 * children with marker components, and an update activates the matching ones. Clicks reach
 * OnPressed, which plays a sound and raises callback. LateUpdate works apart from this and can
 * switch the content off while the button is outside the screen.
 */
#include "ui/ButtonCommon.h"

#include "app/audio/AudioManager.h"
#include "core/Assertion.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Display.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widgets.h"
#include "ui/Label.h"
#include "ui/UIMaterials.h"

namespace sv {
namespace {

constexpr glm::vec4 kWhite{1.0f};

// Callers take a null result to mean that the child is not a variant of theirs and leave it as it
// is.
template <class Marker>
Marker* MarkerOf(Transform& child) {
    return child.gameObject().GetComponent<Marker>();
}

Image* ImageOf(Transform& child) {
    return child.gameObject().GetComponent<Image>();
}

void SetAlpha(Image* image, float alpha) {
    if (image) image->SetAlpha(alpha);
}

}  // namespace

// Generates setters that store the value and then refresh everything. There is no test for an
// unchanged value, so setting five parameters runs five full refreshes.
#define SV_BUTTON_SETTER(Type, Name, field)    \
    void ButtonCommon::Set##Name(Type value) { \
        field = value;                         \
        ParametersUpdated();                   \
    }
SV_BUTTON_SETTER(GraphicConfig, GraphicConfig, _graphicConfig)
SV_BUTTON_SETTER(WeaveType, WeaveType, _weaveType)
SV_BUTTON_SETTER(float, WeaveIntensity, _weaveIntensity)
SV_BUTTON_SETTER(CornerType, CornerType, _cornerType)
SV_BUTTON_SETTER(float, CornerScale, _cornerScale)
SV_BUTTON_SETTER(GlowType, GlowType, _glowType)
SV_BUTTON_SETTER(bool, EnableVignette, _enableVignette)
SV_BUTTON_SETTER(float, VignetteIntensity, _vignetteIntensity)
SV_BUTTON_SETTER(glm::vec4, WhiteTint, _whiteTint)
SV_BUTTON_SETTER(bool, UpdateCustomInfoContainerChildrenWithGraphicConfig, _updateCustomInfo)
SV_BUTTON_SETTER(float, FontSize, _fontSize)
SV_BUTTON_SETTER(bool, AutoSize, _autoSize)
SV_BUTTON_SETTER(HorizontalAlignment, HorizontalAlignment, _horizontalAlignment)
SV_BUTTON_SETTER(VerticalAlignment, VerticalAlignment, _verticalAlignment)
SV_BUTTON_SETTER(bool, EnableGlow, _enableGlow)
SV_BUTTON_SETTER(bool, EnableCurrency, _enableCurrency)
SV_BUTTON_SETTER(float, CurrencyFontSizeMultiplier, _currencyFontSizeMultiplier)
SV_BUTTON_SETTER(bool, EnableScaler, _enableScaler)
SV_BUTTON_SETTER(bool, EnableHighlighter, _enableHighlighter)
SV_BUTTON_SETTER(bool, MarkAsSelected, _markAsSelected)
SV_BUTTON_SETTER(GraphicConfig, GraphicConfigOnSelected, _graphicConfigOnSelected)
SV_BUTTON_SETTER(WeaveType, WeaveTypeOnSelected, _weaveTypeOnSelected)
SV_BUTTON_SETTER(CornerType, CornerTypeOnSelected, _cornerTypeOnSelected)
SV_BUTTON_SETTER(GlowType, GlowTypeOnSelected, _glowTypeOnSelected)
SV_BUTTON_SETTER(bool, EnableVignetteOnSelected, _enableVignetteOnSelected)
#undef SV_BUTTON_SETTER

void ButtonCommon::SetText(std::string_view text) {
    _text = std::string(text);
    ParametersUpdated();
}

void ButtonCommon::SetCurrencyValue(const CurrencyValue& value) {
    _currencyValue = value;
    ParametersUpdated();
}

void ButtonCommon::SetIcon(std::shared_ptr<Sprite> icon) {
    _icon = std::move(icon);
    ParametersUpdated();
}

bool ButtonCommon::IsTintable(GraphicConfig config) {
    return config == GraphicConfig::EdgedBottomWhite || config == GraphicConfig::EdgedTopWhite ||
           config == GraphicConfig::EdgedFullWhite;
}

// The custom tint applies only to the three white edged configs and only while the button is not
// selected; everything else gets plain white.
glm::vec4 ButtonCommon::Tint() const {
    return IsTintable(EffectiveConfig()) && !_markAsSelected ? _whiteTint : kWhite;
}

// Picks the materials that suit a background. Go by the rows rather than the config names:
// FullRectBase uses the light set and FullRectDark the base set. The two font materials of a row
// differ only for the three white edged configs and FullRectPistachio. Entries may be null, which
// is why most callers test them before applying.
ButtonCommon::ConfigMaterials ButtonCommon::MaterialsFor(GraphicConfig config) {
    const UIMaterials& m = UIMaterials::Current();
    const auto& base = m.materialUIDefaultBase;
    const auto& dark = m.materialUIDefaultDark;
    const auto& light = m.materialUIDefaultLight;
    const auto& white = m.materialUIDefaultWhite;
    const auto& tBase = m.materialFontTextBase;
    const auto& tDark = m.materialFontTextDark;
    const auto& tLight = m.materialFontTextLight;
    const auto& tWhite = m.materialFontTextWhite;
    // There is no default label, so compilers that check enum switches can point out a config that
    // has no row yet.
    switch (config) {
        case GraphicConfig::EdgedBottom: return {base, tLight, base, tLight};
        case GraphicConfig::EdgedTop: return {base, tBase, base, tBase};
        case GraphicConfig::EdgedBottomDark: return {dark, tDark, dark, tDark};
        case GraphicConfig::EdgedTopDark: return {dark, tDark, dark, tDark};
        case GraphicConfig::EdgedBottomWhite: return {white, tWhite, white, tLight};
        case GraphicConfig::EdgedTopWhite: return {white, tWhite, white, tLight};
        case GraphicConfig::EdgedFull: return {base, tLight, base, tLight};
        case GraphicConfig::EdgedFullWhite: return {white, tWhite, white, tLight};
        case GraphicConfig::FullRectLight: return {base, tBase, base, tBase};
        case GraphicConfig::FullRectBase: return {light, tLight, light, tLight};
        case GraphicConfig::FullRectDark: return {base, tBase, base, tBase};
        case GraphicConfig::FullRectBaseBrighter: return {dark, tDark, dark, tDark};
        case GraphicConfig::FullRectBaseDarker: return {light, tLight, light, tLight};
        case GraphicConfig::FullRectYellow: return {dark, tDark, dark, tDark};
        case GraphicConfig::FullRectPistachio: return {dark, tWhite, dark, tDark};
        case GraphicConfig::FullRectPink: return {white, tWhite, white, tWhite};
        case GraphicConfig::FullRectGray: return {dark, tDark, dark, tDark};
        case GraphicConfig::None: return {base, tLight, base, tLight};
    }
    // Outside the table: reported, then the neutral defaults.
    Assertion::EnumFail(config);
    return {base, tLight, base, tLight};
}

void ButtonCommon::Awake() {
    if (Button* b = button.Get()) {
        // Unsubscribing first keeps a single subscription if Awake runs again; with two, one click
        // would play the sound and raise callback twice.
        b->onClick.Unsubscribe(this, &ButtonCommon::OnButtonClick);
        b->onClick.Subscribe(this, &ButtonCommon::OnButtonClick);
    }
    ParametersUpdated();
}

void ButtonCommon::OnButtonClick() {
    OnPressed();
}

// No refresh is needed here, because the clips are looked up at the moment of a press. Passing
// null for a clip brings back the AudioManager's clip for that kind of button.
void ButtonCommon::SetClips(std::shared_ptr<AudioClip> defaultClip, std::shared_ptr<AudioClip> backClip,
                            std::shared_ptr<AudioClip> tabClip) {
    _defaultClip = std::move(defaultClip);
    _backClip = std::move(backClip);
    _tabClip = std::move(tabClip);
}

// The button's own clip wins over the AudioManager's. Without either, or for ButtonSfx::None, the
// result is null and the press is silent.
std::shared_ptr<AudioClip> ButtonCommon::ClipFor(ButtonSfx sfx) const {
    const AudioManager* audio = AudioManager::instance.Get();
    switch (sfx) {
        case ButtonSfx::Default: return _defaultClip ? _defaultClip : audio ? audio->audioClipUIButtonNext : nullptr;
        case ButtonSfx::Back: return _backClip ? _backClip : audio ? audio->audioClipUIButtonBack : nullptr;
        case ButtonSfx::Tab: return _tabClip ? _tabClip : audio ? audio->audioClipUIButtonScroll : nullptr;
        case ButtonSfx::None: return nullptr;
    }
    Assertion::EnumFail(sfx);
    return nullptr;
}

void ButtonCommon::OnPressed() {
    if (std::shared_ptr<AudioClip> clip = ClipFor(_sfx)) {
        // Checked again because a clip set on the button itself can be found without an
        // AudioManager, yet playing it needs the manager's guiSource.
        if (AudioManager* audio = AudioManager::instance.Get()) {
            AudioManager::PlayOneShot(clip, audio->guiSource.Get(), AudioManager::AudioGroup::None);
        }
    }
    // Raised whether or not a sound was played, and after it, so a handler that replaces the clips
    // does not change the sound of this press.
    callback.Raise();
}

// The flag is handed straight to the components and not stored here, so ParametersUpdated does not
// reapply it. Components that are not assigned are skipped.
void ButtonCommon::SetInteractable(bool interactable) {
    if (Button* b = button.Get()) b->SetInteractable(interactable);
    if (ButtonScaler* s = scaler.Get()) s->interactable = interactable;
    if (ButtonHighlighter* h = highlighter.Get()) h->interactable = interactable;
}

// Each step reads the stored fields and writes absolute values rather than adding to earlier ones,
// so repeated calls settle on the same result. A new parameter needs its use in one of these steps
// to become visible.
void ButtonCommon::ParametersUpdated() {
    UpdateBackground();
    UpdateWeave();
    UpdateCorner();
    UpdateImage();
    UpdateLabel();
    UpdateCurrency();
    UpdateButtonComponents();
    UpdateSelectedState();
    UpdateCustomInfo();
}

void ButtonCommon::UpdateBackground() {
    const GraphicConfig config = EffectiveConfig();
    if (RectTransform* container = backgroundContainer.Get()) {
        for (Transform* child : container->Children()) {
            ButtonBackground* marker = MarkerOf<ButtonBackground>(*child);
            if (!marker) continue;
            child->gameObject().SetActive(marker->graphicConfig == config);
            // Tests the child's own config, not the active one, so hidden white backgrounds are
            // tinted too and already have the right colour when they are switched on.
            if (IsTintable(marker->graphicConfig)) {
                if (Image* img = ImageOf(*child)) img->SetColor(_markAsSelected ? kWhite : _whiteTint);
            }
        }
    }
    if (Image* v = vignette.Get()) {
        v->SetEnabled(EffectiveVignette());
        v->SetAlpha(_vignetteIntensity);
    }
}

void ButtonCommon::UpdateWeave() {
    const WeaveType weave = EffectiveWeave();
    RectTransform* container = weaveContainer.Get();
    if (!container) return;
    for (Transform* child : container->Children()) {
        ButtonWeave* marker = MarkerOf<ButtonWeave>(*child);
        if (!marker) continue;
        child->gameObject().SetActive(marker->weaveType == weave);
        // The intensity goes to hidden weaves as well, so changing the type later needs no extra
        // step.
        SetAlpha(ImageOf(*child), _weaveIntensity);
    }
}

void ButtonCommon::UpdateCorner() {
    const CornerType corner = EffectiveCorner();
    const GraphicConfig config = EffectiveConfig();
    RectTransform* container = cornerContainer.Get();
    if (!container) return;
    const ConfigMaterials mats = MaterialsFor(config);
    for (Transform* child : container->Children()) {
        ButtonCorner* marker = MarkerOf<ButtonCorner>(*child);
        if (!marker) continue;
        child->gameObject().SetActive(marker->cornerType == corner);
        // With GraphicConfig::None the matching corner is still activated, but its material,
        // colour and scale stay as they were.
        if (config == GraphicConfig::None) continue;
        if (Image* img = ImageOf(*child)) {
            if (mats.image) img->SetMaterial(mats.image);
            img->SetColor(Tint());
        }
        child->SetLocalScale({_cornerScale, _cornerScale, 1.0f});
    }
}

void ButtonCommon::UpdateImage() {
    Image* img = image.Get();
    if (!img) return;
    // Without an icon the object is hidden and the rest is skipped, so the previous sprite stays
    // on the hidden image until a new icon is set.
    img->gameObject().SetActive(_icon != nullptr);
    if (!_icon) return;
    img->SetSprite(_icon);
    const GraphicConfig config = EffectiveConfig();
    if (config == GraphicConfig::None) return;
    if (auto mat = MaterialsFor(config).image) img->SetMaterial(mat);
    img->SetColor(Tint());
}

void ButtonCommon::UpdateLabel() {
    Label* l = label.Get();
    if (!l) return;
    // Empty text hides the label, but the settings below are still applied to it.
    l->gameObject().SetActive(!_text.empty());
    l->SetText(_text);
    l->SetGlowEnabled(_enableGlow);
    l->SetFontSize(_fontSize);
    l->SetAutoSize(_autoSize);
    l->SetHorizontalAlignment(_horizontalAlignment);
    l->SetVerticalAlignment(_verticalAlignment);
    const GraphicConfig config = EffectiveConfig();
    if (config == GraphicConfig::None) return;
    if (auto mat = MaterialsFor(config).text) l->SetTextMaterial(mat);
    l->SetColor(Tint());
}

void ButtonCommon::UpdateCurrency() {
    Component* widget = currency.Get();
    // A dynamic_cast of a null pointer gives null, so the single test below covers both a missing
    // widget and one that does not implement IPriceDisplay.
    auto* price = dynamic_cast<IPriceDisplay*>(widget);
    if (!price) return;
    widget->gameObject().SetActive(_enableCurrency);
    // The price follows the label's size: a font size of 40 with a multiplier of 0.5 gives 20.
    price->SetFontSize(_fontSize * _currencyFontSizeMultiplier);
    price->SetAutoSize(_autoSize);
    const GraphicConfig config = EffectiveConfig();
    // Colours, value and material are passed on only to a shown widget with a real config.
    // Enabling the currency goes through its setter, which runs this again and delivers the stored
    // value.
    if (!_enableCurrency || config == GraphicConfig::None) return;
    const bool soft = _currencyValue.currencyType == CurrencyType::Soft;
    // The icon turns white on pistachio for either currency type, but on FullRectBase only for
    // soft currency; other currencies there fall through to the last branch, which switches the
    // custom colour off.
    if (config == GraphicConfig::FullRectPistachio || (config == GraphicConfig::FullRectBase && soft)) {
        price->SetIconColor(kWhite);
        price->SetUseCustomColor(true);
    } else if (config == GraphicConfig::FullRectBaseBrighter || config == GraphicConfig::FullRectYellow) {
        const auto& dark = UIMaterials::Current().materialFontTextDark;
        // Borrows the face colour of the dark text material so that icon and dark text match, with
        // white as the fallback when that material is missing.
        price->SetIconColor(dark ? dark->GetColor("_FaceColor") : kWhite);
        price->SetUseCustomColor(true);
    } else {
        price->SetUseCustomColor(false);
    }
    price->SetCurrency(_currencyValue);
    price->SetLabelMaterial(MaterialsFor(config).text, Tint());
}

void ButtonCommon::UpdateButtonComponents() {
    // This turns the effects on or off as components; whether they react to input is a separate
    // flag, set by SetInteractable.
    if (ButtonScaler* s = scaler.Get()) s->SetEnabled(_enableScaler);
    if (ButtonHighlighter* h = highlighter.Get()) h->SetEnabled(_enableHighlighter);
}

void ButtonCommon::UpdateSelectedState() {
    const GlowType glow = EffectiveGlow();
    const bool tintable = IsTintable(EffectiveConfig());
    const UIMaterials& m = UIMaterials::Current();
    const std::shared_ptr<Material>& glowMaterial = tintable ? m.materialUIAdditiveWhite : m.materialUIAdditiveBase;
    // Unlike Tint(), this keeps the custom tint while the button is selected, as long as the
    // effective config is a white edged one.
    const glm::vec4 glowColor = tintable ? _whiteTint : kWhite;
    auto paintGlow = [&](Image* img) {
        if (!img) return;
        if (glowMaterial) img->SetMaterial(glowMaterial);
        img->SetColor(glowColor);
    };
    if (RectTransform* container = glowContainer.Get()) {
        for (Transform* child : container->Children()) {
            ButtonGlow* marker = MarkerOf<ButtonGlow>(*child);
            if (!marker) continue;
            child->gameObject().SetActive(marker->glowType == glow);
            paintGlow(ImageOf(*child));
        }
    }
    if (RectTransform* container = cornerContainer.Get()) {
        for (Transform* child : container->Children()) {
            ButtonCorner* marker = MarkerOf<ButtonCorner>(*child);
            if (!marker) continue;
            if (Image* g = marker->glow.Get()) {
                // Corner glows depend on the selection and enableSelectedCornerGlow, not on the
                // glow type that chooses among the children of glowContainer.
                g->gameObject().SetActive(_markAsSelected && enableSelectedCornerGlow);
                paintGlow(g);
            }
        }
    }
    RectTransform* source = originalHeightFromTransform.Get();
    auto* self = dynamic_cast<RectTransform*>(&transform());
    // Without a source transform the height stays untouched, and the selection image below is not
    // updated either.
    if (!source || !self) return;
    // The height starts from the source each time, not from the button's current height, so
    // repeated refreshes do not add heightAdder again. With a source height of 100 and an adder of
    // 20, a selected button is 120 high and an unselected one 100.
    const float h = source->SizeDelta().y + (_markAsSelected ? heightAdder : 0.0f);
    self->SetSizeDelta({self->SizeDelta().x, h});
    if (Image* sel = selectedImage.Get()) {
        sel->gameObject().SetActive(_markAsSelected);
        if (auto* rt = dynamic_cast<RectTransform*>(&sel->transform())) {
            // Half the new height less the offset: at a height of 120 and an offset of 10, the
            // image sits at 50 with selectedOnTop and at -50 without it. Its x position is kept.
            const float y = h / 2.0f - selectedSpriteOffset;
            rt->SetAnchoredPosition({rt->AnchoredPosition().x, selectedOnTop ? y : -y});
        }
    }
}

// Restyles the direct children of the container that carry an Image or a Label, without needing a
// marker. Nested objects are not reached, and switching the option off leaves the last materials
// and colours in place.
void ButtonCommon::UpdateCustomInfo() {
    const GraphicConfig config = EffectiveConfig();
    if (!_updateCustomInfo || config == GraphicConfig::None) return;
    RectTransform* container = customInfoContainer.Get();
    if (!container) return;
    const ConfigMaterials mats = MaterialsFor(config);
    for (Transform* child : container->Children()) {
        if (Image* img = ImageOf(*child)) {
            if (mats.customImage) img->SetMaterial(mats.customImage);
            img->SetColor(Tint());
        }
        if (Label* l = child->gameObject().GetComponent<Label>()) {
            if (mats.customText) l->SetTextMaterial(mats.customText);
            l->SetColor(Tint());
        }
    }
}

// Measures the button's own rectangle but switches only buttonContainer, so hiding the content
// does not take away the rectangle that decides when to show it again.
void ButtonCommon::LateUpdate() {
    if (!hideContentIfNotVisible) return;
    RectTransform* content = buttonContainer.Get();
    auto* self = dynamic_cast<RectTransform*>(&transform());
    if (!content || !self) return;
    // Visible when the rectangle overlaps the screen: overlay canvases work in screen pixels, camera canvases are
    // seen through their camera.
    if (!_canvas.Get()) _canvas = Ref<Canvas>(GetComponentInParent<Canvas>());
    Canvas* root = _canvas.Get() ? &_canvas.Get()->RootCanvas() : nullptr;
    // Stays null for other render modes and also when the canvas has no worldCamera; the corners
    // are then taken as screen pixels.
    const Camera* camera =
        root && root->renderMode == CanvasRenderMode::ScreenSpaceCamera ? root->worldCamera.Get() : nullptr;
    auto corners = self->WorldCorners();
    if (camera) {
        for (glm::vec3& c : corners) c = camera->WorldToScreenPoint(c);
    }
    // The box starts from a real corner. Starting from zero would stretch it to the screen's
    // origin and make far-off buttons count as visible.
    glm::vec2 mn(corners[0]);
    glm::vec2 mx(corners[0]);
    for (const glm::vec3& c : corners) {
        mn = glm::min(mn, glm::vec2(c));
        mx = glm::max(mx, glm::vec2(c));
    }
    // The comparisons are strict, so merely touching an edge does not count: on a screen 1920
    // wide, a box starting at x = 1920 is hidden and one starting at 1919 is shown.
    const bool visible = mx.x > 0.0f && mx.y > 0.0f && mn.x < float(Screen::Width()) && mn.y < float(Screen::Height());
    // SetActive is called only when the state changes, not on every frame.
    if (content->gameObject().ActiveSelf() != visible) content->gameObject().SetActive(visible);
}

}  // namespace sv
