#pragma once

// The one theme of the interface: colours, type sizes, spacing and corner cuts. Every screen takes its look from
// here through the widget kit; designed at 1920 x 1080 and scaled by height.

#include <glm/glm.hpp>

namespace sv::theme {

// Design resolution, canvas units.
constexpr glm::vec2 kReference{1920.0f, 1080.0f};

// Colours (linear 0..1, straight alpha).
constexpr glm::vec4 kNavyDeep{0.035f, 0.063f, 0.15f, 1.0f};  ///< Behind everything, window dimming.
constexpr glm::vec4 kNavy{0.07f, 0.125f, 0.27f, 1.0f};       ///< Panels.
constexpr glm::vec4 kNavyLight{0.13f, 0.21f, 0.40f, 1.0f};   ///< Raised cells, secondary buttons.
constexpr glm::vec4 kNavyEdge{0.24f, 0.43f, 0.69f, 1.0f};    ///< Rims and dividers.
constexpr glm::vec4 kTeal{0.1f, 0.75f, 0.64f, 1.0f};         ///< The accent: primary actions, highlights.
constexpr glm::vec4 kTealBright{0.45f, 0.97f, 0.86f, 1.0f};  ///< Glows and brighter accents.
constexpr glm::vec4 kTealDark{0.04f, 0.45f, 0.40f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.77f, 0.0f, 1.0f};         ///< Hard currency.
constexpr glm::vec4 kPistachio{0.55f, 0.86f, 0.27f, 1.0f};  ///< "Ready".
constexpr glm::vec4 kPink{1.0f, 0.29f, 0.55f, 1.0f};        ///< "Warning".
constexpr glm::vec4 kSteel{0.82f, 0.87f, 0.95f, 1.0f};      ///< Pale buttons with dark text.
constexpr glm::vec4 kGrey{0.55f, 0.6f, 0.68f, 1.0f};        ///< Disabled.
constexpr glm::vec4 kTextPrimary{0.96f, 0.98f, 1.0f, 1.0f};
constexpr glm::vec4 kTextSecondary{0.63f, 0.72f, 0.87f, 1.0f};
constexpr glm::vec4 kTextOnLight{0.05f, 0.09f, 0.2f, 1.0f};
constexpr glm::vec4 kDim{0.01f, 0.02f, 0.06f, 0.62f};  ///< Over the frozen background behind windows.

// Rarities: common, rare, epic, legendary.
constexpr glm::vec4 kRarityCommon{0.66f, 0.72f, 0.8f, 1.0f};
constexpr glm::vec4 kRarityRare{0.2f, 0.58f, 1.0f, 1.0f};
constexpr glm::vec4 kRarityEpic{0.72f, 0.33f, 1.0f, 1.0f};
constexpr glm::vec4 kRarityLegendary{1.0f, 0.58f, 0.1f, 1.0f};

// Type sizes, canvas units per em.
constexpr float kDisplaySize = 110.0f;  ///< Big numbers and screen titles.
constexpr float kTitleSize = 72.0f;     ///< Window titles.
constexpr float kHeadingSize = 54.0f;
constexpr float kButtonTextSize = 50.0f;
constexpr float kBodySize = 40.0f;
constexpr float kCaptionSize = 30.0f;

// Spacing, canvas units.
constexpr float kGap = 24.0f;
constexpr float kGapLarge = 40.0f;
constexpr float kPadding = 48.0f;
constexpr float kMinTouch = 88.0f;  ///< No target is smaller.
constexpr float kButtonHeight = 120.0f;
constexpr float kButtonWidth = 440.0f;
constexpr float kTitleBarHeight = 104.0f;
constexpr float kCloseButtonSize = 104.0f;
constexpr glm::vec2 kDialogSize{1100.0f, 760.0f};

// Corner cuts of the slanted shapes, as drawn in their sprites (pixels of the art at canvas scale).
constexpr float kPanelCut = 40.0f;
constexpr float kButtonCut = 28.0f;
/// Pixels of sprite per canvas unit for sliced shapes: the art is drawn at this scale.
constexpr float kSpriteScale = 1.0f;

// Timing, seconds.
constexpr float kWindowSweepSeconds = 0.35f;
constexpr float kWindowWipeFadeSeconds = 0.45f;

}  // namespace sv::theme
