#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace sv {

class Material;
struct CurrencyValue;
class Graphic;
class Image;
class Label;

/// The looks of a configurable button's background; the three white ones are tinted by the button.
enum class GraphicConfig : int {
    None = 0,
    EdgedBottom = 10,
    EdgedTop = 11,
    EdgedBottomDark = 12,
    EdgedTopDark = 13,
    EdgedBottomWhite = 14,
    EdgedTopWhite = 15,
    EdgedFull = 20,
    EdgedFullWhite = 21,
    FullRectLight = 30,
    FullRectBase = 31,
    FullRectDark = 32,
    FullRectBaseBrighter = 33,
    FullRectBaseDarker = 34,
    FullRectYellow = 35,
    FullRectPistachio = 36,
    FullRectPink = 37,
    FullRectGray = 38,
};
enum class WeaveType : int { None = 0, WeaveSide = 10, WeaveFull = 20 };
enum class CornerType : int { None = 0, BottomLeft = 1, TopLeft = 2, TopRight = 3, BottomRight = 4 };
enum class GlowType : int { None = 0, Standard = 1, Large = 2 };
enum class ButtonSfx : int { Default = 0, Back = 1, Tab = 2, None = 1000 };

// Markers on the children of a button's layers: which variant each child draws.
class ButtonBackground : public Component {
public:
    GraphicConfig graphicConfig = GraphicConfig::None;
};
class ButtonWeave : public Component {
public:
    WeaveType weaveType = WeaveType::None;
};
class ButtonCorner : public Component {
public:
    CornerType cornerType = CornerType::None;
    Ref<Image> glow;  ///< Drawn over the corner when a selected button asks for corner glow.
};
class ButtonGlow : public Component {
public:
    GlowType glowType = GlowType::None;
};

/// What a configurable button drives on its price widget (the shop's currency display implements it).
class IPriceDisplay {
public:
    virtual ~IPriceDisplay() = default;
    virtual void SetFontSize(float size) = 0;
    virtual void SetAutoSize(bool autoSize) = 0;
    /// Use `iconColor` instead of the currency's own icon colour.
    virtual void SetUseCustomColor(bool custom) = 0;
    virtual void SetIconColor(glm::vec4 color) = 0;
    virtual void SetCurrency(const CurrencyValue& value) = 0;
    virtual void SetLabelMaterial(std::shared_ptr<Material> material, glm::vec4 color) = 0;
};

/// Shrinks a button while a finger is down, on unscaled time.
class ButtonScaler : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<Transform> scalable;
    float animationTime = 0.05f;  ///< Seconds from rest to pressed.
    float pressedScale = 0.85f;
    bool interactable = true;

    float CurrentScale() const { return currentScale; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    bool buttonIsPressed = false;
    float currentScale = 1.0f;
};

/// Fades a highlight in while a finger is down, on unscaled time.
class ButtonHighlighter : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Ref<Image> highlight;
    float animationTime = 0.25f;  ///< Seconds.
    float pressedOpacity = 0.7f;
    bool interactable = true;

    float HighlightOpacity() const { return highlightOpacity; }
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    void ApplyOpacity();
    bool buttonIsPressed = false;
    float highlightOpacity = 0.0f;
};

/// Lays an icon, a label and a price out inside a button every frame, and shrinks the group to fit.
class ButtonInfoLayout : public Component {
public:
    Ref<Graphic> icon;  ///< An image, or a glyph of the icon font.
    Ref<Label> label;
    Ref<RectTransform> currency;  ///< The price widget's rectangle, when the button has one.
    float offset = 0.0f;
    float spacing = 0.0f;
    float vSpacing = 45.0f;
    float autoScaleMargin = 20.0f;

    void Awake() override;
    void LateUpdate() override;
    /// One layout pass (what every frame runs).
    void Arrange();

private:
    Ref<RectTransform> _rect;
};

}  // namespace sv
