#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "core/BackKeyControls.h"
#include "data/economy/Currency.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/text/TextLayout.h"
#include "ui/ButtonParts.h"

namespace sv {

class AudioClip;
class Button;
class Canvas;
class Image;
class Label;
class Material;
struct Sprite;

/// The configurable button of the menus, shop and windows. Its object carries fixed layers of children
/// (backgrounds, weaves, corners, glows), a vignette, an icon, a label and a custom info area; the configuration picks
/// which child of each layer shows and gives the visible parts their shared material and tint. A second, "selected"
/// configuration replaces the normal one while the button is marked as selected. Setting any property but `sfx`
/// stores it and reapplies the whole configuration.
class ButtonCommon : public Component, public BackKeyPressable {
public:
    // Parts, set by the template.
    Ref<Button> button;
    Ref<RectTransform> backgroundContainer;
    Ref<RectTransform> weaveContainer;
    Ref<RectTransform> cornerContainer;
    Ref<RectTransform> glowContainer;
    Ref<Image> vignette;
    Ref<Image> image;
    Ref<Label> label;
    Ref<Component> currency;  ///< The price widget (an IPriceDisplay).
    Ref<ButtonScaler> scaler;
    Ref<ButtonHighlighter> highlighter;
    Ref<Image> selectedImage;
    Ref<RectTransform> customInfoContainer;
    bool hideContentIfNotVisible = false;

    // Plain settings.
    Ref<RectTransform> originalHeightFromTransform;  ///< The button copies this height (plus heightAdder if selected).
    float heightAdder = 50.0f;
    float selectedSpriteOffset = 15.0f;
    bool selectedOnTop = false;
    bool enableSelectedCornerGlow = false;
    Ref<RectTransform> buttonContainer;
    Ref<ButtonInfoLayout> infoLayout;
    Ref<RectTransform> infoContainer;

    /// Invoked by a press, after the click sound.
    Event<> callback;

    /// True for the three tintable white looks.
    static bool IsTintable(GraphicConfig config);

#define SV_BUTTON_PROPERTY(Type, Name, field) \
    Type Get##Name() const {                  \
        return field;                         \
    }                                         \
    void Set##Name(Type value);
    SV_BUTTON_PROPERTY(GraphicConfig, GraphicConfig, _graphicConfig)
    SV_BUTTON_PROPERTY(WeaveType, WeaveType, _weaveType)
    SV_BUTTON_PROPERTY(float, WeaveIntensity, _weaveIntensity)
    SV_BUTTON_PROPERTY(CornerType, CornerType, _cornerType)
    SV_BUTTON_PROPERTY(float, CornerScale, _cornerScale)
    SV_BUTTON_PROPERTY(GlowType, GlowType, _glowType)
    SV_BUTTON_PROPERTY(bool, EnableVignette, _enableVignette)
    SV_BUTTON_PROPERTY(float, VignetteIntensity, _vignetteIntensity)
    SV_BUTTON_PROPERTY(glm::vec4, WhiteTint, _whiteTint)
    SV_BUTTON_PROPERTY(bool, UpdateCustomInfoContainerChildrenWithGraphicConfig, _updateCustomInfo)
    SV_BUTTON_PROPERTY(float, FontSize, _fontSize)
    SV_BUTTON_PROPERTY(bool, AutoSize, _autoSize)
    SV_BUTTON_PROPERTY(HorizontalAlignment, HorizontalAlignment, _horizontalAlignment)
    SV_BUTTON_PROPERTY(VerticalAlignment, VerticalAlignment, _verticalAlignment)
    SV_BUTTON_PROPERTY(bool, EnableGlow, _enableGlow)
    SV_BUTTON_PROPERTY(bool, EnableCurrency, _enableCurrency)
    SV_BUTTON_PROPERTY(float, CurrencyFontSizeMultiplier, _currencyFontSizeMultiplier)
    SV_BUTTON_PROPERTY(bool, EnableScaler, _enableScaler)
    SV_BUTTON_PROPERTY(bool, EnableHighlighter, _enableHighlighter)
    SV_BUTTON_PROPERTY(bool, MarkAsSelected, _markAsSelected)
    SV_BUTTON_PROPERTY(GraphicConfig, GraphicConfigOnSelected, _graphicConfigOnSelected)
    SV_BUTTON_PROPERTY(WeaveType, WeaveTypeOnSelected, _weaveTypeOnSelected)
    SV_BUTTON_PROPERTY(CornerType, CornerTypeOnSelected, _cornerTypeOnSelected)
    SV_BUTTON_PROPERTY(GlowType, GlowTypeOnSelected, _glowTypeOnSelected)
    SV_BUTTON_PROPERTY(bool, EnableVignetteOnSelected, _enableVignetteOnSelected)
#undef SV_BUTTON_PROPERTY

    const CurrencyValue& GetCurrencyValue() const {
        return _currencyValue;
    }
    void SetCurrencyValue(const CurrencyValue& value);
    const std::string& GetText() const {
        return _text;
    }
    void SetText(std::string_view text);
    const std::shared_ptr<Sprite>& GetIcon() const {
        return _icon;
    }
    void SetIcon(std::shared_ptr<Sprite> icon);
    /// Only stored: the sound does not change the looks.
    ButtonSfx GetSfx() const {
        return _sfx;
    }
    void SetSfx(ButtonSfx sfx) {
        _sfx = sfx;
    }
    /// The template's click sounds for Default, Back and Tab.
    void SetClips(std::shared_ptr<AudioClip> defaultClip, std::shared_ptr<AudioClip> backClip,
                  std::shared_ptr<AudioClip> tabClip);
    /// The sound a press plays for `sfx`: the template's clip, else the audio service's interface click of that kind;
    /// none for ButtonSfx::None.
    std::shared_ptr<AudioClip> ClipFor(ButtonSfx sfx) const;

    // The configuration in force: the selected variants while selected.
    GraphicConfig EffectiveConfig() const {
        return _markAsSelected ? _graphicConfigOnSelected : _graphicConfig;
    }
    WeaveType EffectiveWeave() const {
        return _markAsSelected ? _weaveTypeOnSelected : _weaveType;
    }
    CornerType EffectiveCorner() const {
        return _markAsSelected ? _cornerTypeOnSelected : _cornerType;
    }
    GlowType EffectiveGlow() const {
        return _markAsSelected ? _glowTypeOnSelected : _glowType;
    }
    bool EffectiveVignette() const {
        return _markAsSelected ? _enableVignetteOnSelected : _enableVignette;
    }
    /// `whiteTint` for a tintable, unselected button; opaque white otherwise.
    glm::vec4 Tint() const;

    /// Reapplies the whole configuration to the layers, in a fixed order.
    void ParametersUpdated();
    /// The click: the button's sound once on the audio service's interface source, then the callback.
    void OnPressed() override;
    /// The UI button and the press effects.
    void SetInteractable(bool interactable);

    /// A configuration's image and text materials: image and corner, label, custom-info image, custom-info text.
    struct ConfigMaterials {
        std::shared_ptr<Material> image;
        std::shared_ptr<Material> text;
        std::shared_ptr<Material> customImage;
        std::shared_ptr<Material> customText;
    };
    static ConfigMaterials MaterialsFor(GraphicConfig config);

    void Awake() override;
    void LateUpdate() override;

private:
    void UpdateBackground();
    void UpdateWeave();
    void UpdateCorner();
    void UpdateImage();
    void UpdateLabel();
    void UpdateCurrency();
    void UpdateButtonComponents();
    void UpdateSelectedState();
    void UpdateCustomInfo();
    void OnButtonClick();

    GraphicConfig _graphicConfig = GraphicConfig::EdgedBottom;
    WeaveType _weaveType = WeaveType::None;
    float _weaveIntensity = 1.0f;
    CornerType _cornerType = CornerType::None;
    float _cornerScale = 1.0f;
    GlowType _glowType = GlowType::None;
    std::shared_ptr<Sprite> _icon;
    bool _enableVignette = false;
    float _vignetteIntensity = 0.0f;
    glm::vec4 _whiteTint{1.0f};
    bool _updateCustomInfo = false;
    ButtonSfx _sfx = ButtonSfx::Default;
    std::string _text;
    float _fontSize = 80.0f;
    bool _autoSize = false;
    HorizontalAlignment _horizontalAlignment = HorizontalAlignment::Center;
    VerticalAlignment _verticalAlignment = VerticalAlignment::Middle;
    bool _enableGlow = false;
    bool _enableCurrency = false;
    CurrencyValue _currencyValue;
    float _currencyFontSizeMultiplier = 1.0f;
    bool _enableScaler = true;
    bool _enableHighlighter = true;
    bool _markAsSelected = false;
    GraphicConfig _graphicConfigOnSelected = GraphicConfig::EdgedBottom;
    WeaveType _weaveTypeOnSelected = WeaveType::None;
    CornerType _cornerTypeOnSelected = CornerType::None;
    GlowType _glowTypeOnSelected = GlowType::None;
    bool _enableVignetteOnSelected = false;
    std::shared_ptr<AudioClip> _defaultClip;
    std::shared_ptr<AudioClip> _backClip;
    std::shared_ptr<AudioClip> _tabClip;
    Ref<Canvas> _canvas;  ///< The canvas above, found on first use.
};

}  // namespace sv
