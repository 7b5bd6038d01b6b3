#pragma once

// The pieces that the race HUD's layout files share: its sizes in canvas units at 1920 x 1080 and the small
// builders that every group of the HUD is made of.

#include <string_view>

#include <glm/glm.hpp>

#include "content/ui/Theme.h"
#include "content/ui/WidgetKit.h"

namespace sv {

class CanvasAnimation;
class CanvasAnimationInOutWrapper;
class GameObject;
class HUD;
class HUDBar;
class HUDManager;
class Image;
class Label;
class PlayerInfoRacePosition;
class RectTransform;
class Transform;

namespace hudlayout {

using kit::Anchor;
using kit::Node;
using kit::TextLook;

// The HUD's layout, canvas units at 1920 x 1080.
inline constexpr int kHudSortingOrder = 10;
inline constexpr float kEdge = 36.0f;  ///< Inset of every corner group from the screen's edges.
inline constexpr glm::vec2 kPositionPlate{330.0f, 150.0f};
inline constexpr glm::vec2 kClockPlate{300.0f, 96.0f};
inline constexpr glm::vec2 kProgressSize{720.0f, 40.0f};
inline constexpr float kProgressGap = 40.0f;  ///< Between the strip and the plates beside it.
inline constexpr glm::vec2 kSpeedPlate{420.0f, 220.0f};
inline constexpr float kBoostButtonSize = 230.0f;
inline constexpr float kBoostReadyPulseSeconds = 1.0f;  ///< One glow of the ready boost button.
inline constexpr glm::vec2 kNitroPlate{450.0f, 110.0f};
inline constexpr int kTankSparksMax = 24;        ///< Sparks alive at once at the nitro bar's end.
inline constexpr float kTankGlintSize = 150.0f;  ///< The glint at the bar's end as the nitro comes ready.
inline constexpr glm::vec2 kTrickRow{470.0f, 70.0f};
inline constexpr int kTrickRows = 4;
inline constexpr glm::vec2 kDialSize{420.0f, 420.0f};
inline constexpr float kTachometerFadeSeconds = 0.35f;
inline constexpr glm::vec2 kDamagePlate{450.0f, 96.0f};
inline constexpr float kCountdownSize = 230.0f;
inline constexpr float kCountdownBurstSeconds = 0.6f;  ///< A step's burst behind the countdown's text.
inline constexpr float kCountdownRingSize = 360.0f;    ///< As the clock's ring, which it widens from.
inline constexpr float kCountdownGlintSize = 110.0f;
inline constexpr float kCountdownReach = 320.0f;  ///< Canvas units a number's glints fly.
inline constexpr glm::vec2 kCountdownStreakSize{1200.0f, 70.0f};
inline constexpr float kCountdownStreakGap = 150.0f;  ///< From the text's middle to each line of light.
inline constexpr float kBoostFlashSeconds = 0.35f;    ///< The flash over the exhausts as the nitro fires.
inline constexpr glm::vec2 kCardSize{620.0f, 190.0f};
inline constexpr float kEdgeMarkerSize = 120.0f;  ///< Width of the plate under the marker's position badge.
inline constexpr float kEdgeArrowSize = 64.0f;    ///< The arrow that circles the plate toward the car.
inline constexpr float kEdgeArrowRadius = 86.0f;  ///< From the plate's centre to the arrow's.
inline constexpr glm::vec2 kStandingsSize{1280.0f, 800.0f};
inline constexpr float kStandingsRaise = 60.0f;  ///< Canvas units above the centre, clear of the buttons below.
inline constexpr glm::vec2 kRowSize{1180.0f, 96.0f};
inline constexpr glm::vec2 kTrickResumeRow{560.0f, 86.0f};
inline constexpr int kTrickResumeSlots = 8;

inline constexpr const char* kMusicGlyph = "\uF387";  ///< A note, in the icon font.
inline constexpr float kWorldCanvasScale = 0.02f;     ///< Units per canvas unit of the finishing-position sign.
/// Units per canvas unit of the cards before the cars' noses on the grid: a plate lower than the bonnet.
inline constexpr float kGridCardScale = 0.0042f;
inline constexpr glm::vec4 kPlaceGold{1.0f, 0.82f, 0.2f, 1.0f};
inline constexpr glm::vec4 kPlaceSilver{0.86f, 0.9f, 0.98f, 1.0f};
inline constexpr glm::vec4 kPlaceBronze{1.0f, 0.6f, 0.33f, 1.0f};

using kit::NewRect;
Node At(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset = {0, 0});
Image& AddImage(Node node, std::string_view sprite, glm::vec4 color = glm::vec4(1.0f), bool sliced = false);
/// The slanted navy plate that carries a group of gauges.
Node Plate(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset);
Label& MakeText(Node parent, std::string_view name, TextLook look, Anchor anchor, glm::vec2 size,
                glm::vec2 offset = {0, 0});
TextLook Figures(float size, glm::vec4 color = theme::kTextPrimary);
TextLook Heading(float size, glm::vec4 color = theme::kTextPrimary);
/// A bar gauge: its empty segments, its glow and its fill, the fill cut by the gauge's share.
HUDBar& MakeBar(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset);
/// Every graphic of a subtree that is not part of a button stops catching touches.
void PassTouches(Transform& root);
/// A triggered fade of an object's canvas group, sliding in from (or out to) an offset.
CanvasAnimation& AddFade(GameObject& object, bool in, glm::vec3 slide, float seconds);
/// An in and an out fade for one object.
CanvasAnimationInOutWrapper& AddInOut(GameObject& object, glm::vec3 slide, float seconds);
void PlaceStyles(PlayerInfoRacePosition& badge, int numberSize, int suffixSize);
PlayerInfoRacePosition& MakeBadge(Node parent, std::string_view name, Anchor anchor, glm::vec2 size, glm::vec2 offset,
                                  int numberSize, int suffixSize);

/// The in-race gauges on the HUD panel: the top, left and bottom groups, the start tachometer and the groups that
/// follow the car.
void BuildRaceGauges(Node panel, HUD& hud);
/// The edge markers: one per opponent, made from a template when the race starts; only the racer close behind the
/// player shows, at the screen's edge toward it.
void BuildEdgeMarkers(Node panel);
/// The pause panel, the tutorial prompts and the tricks money, on the HUD's screen.
void BuildPause(Node screen, HUDManager& manager);
void BuildTutorial(Node screen, HUDManager& manager);
void BuildTricksResume(Node screen, HUDManager& manager);
/// The race and cup standings with their row template.
void BuildStandings(Node screen, HUDManager& manager);

}  // namespace hudlayout
}  // namespace sv
