#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "ui/window/WindowConstraint.h"

namespace sv {

class AudioSource;
class ButtonCommon;
class CanvasGroup;
class GameObject;
class Image;
class Label;
class MenuShine;
class RectTransform;
struct LeagueData;

/// The league bar: the filled share of a league's span, brightened or darkened while points move.
class LeagueBar : public Component {
public:
    /// The bar's colour at rest, the interface's warning pink.
    static constexpr glm::vec4 kBarColor{1.0f, 0.29f, 0.55f, 1.0f};

    Ref<Image> _bar;  ///< Drawn by its fill amount, with its own material copy carrying the bar values.

    float topRightOffset() const { return _topRightOffset; }
    void SetTopRightOffset(float v);
    float value() const { return _value; }
    void SetValue(float v);
    float minValue() const { return _minValue; }
    void SetMinValue(float v);
    float maxValue() const { return _maxValue; }
    void SetMaxValue(float v);

    void UpdateParameters();
    /// The bar's colour moves from its rest colour by `variance` on red, green and blue.
    void SetColorVariance(float variance);
    /// The filled share 0..1; an empty span is empty.
    float GetMappedPercentage() const;
    glm::vec4 currentColor() const { return _currentColor; }

    void Awake() override;
    void Update() override;

private:
    glm::vec4 _srcMaterialColor = kBarColor;
    glm::vec4 _currentColor = kBarColor;
    float _topRightOffset = 0.0f;
    float _value = 0.0f;
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
};

/// The root of a league's badge.
class LeagueIcon : public Component {
public:
    Ref<Image> _icon;
    std::vector<Ref<Image>> _glows;
    std::vector<Ref<MenuShine>> _menuShines;

    Image* GetIcon() const;
    /// A flat white badge: the glows and shines go.
    void RemoveEffects();
};

/// The league panel: the league's name, badge and bar with the points. Inside a league-points prize card it plays
/// the change from the old points to the new; in both uses it commits the new points to the progress.
class LeagueInfo : public Component {
public:
    static constexpr float kStartDelay = 0.25f;       ///< Seconds before the bar moves.
    static constexpr float kMinBarSeconds = 1.0f;     ///< A bar run lasts this at least...
    static constexpr float kMaxBarSeconds = 2.0f;     ///< ...and this at most.
    static constexpr float kBadgeSwapSeconds = 0.3f;  ///< Each of the badge's hide and reveal.
    static constexpr int kGlowPulses = 6;             ///< Brightenings of the bar during one animation.
    static constexpr float kWinVariance = 0.8f;
    static constexpr float kLossVariance = -0.35f;
    static constexpr float kWinPitch = 1.5f;
    static constexpr float kLossPitch = 0.25f;
    static constexpr float kMovingLabelSize = 60.0f;
    static constexpr float kMovingLabelFadeIn = 0.25f;
    static constexpr float kMovingLabelFadeOut = 0.5f;
    static constexpr float kPointsSizePercent = 150.0f;

    bool _isPendingPrize = false;
    Ref<Label> _title;
    Ref<RectTransform> _iconContainer;
    Ref<CanvasGroup> _badgeGroup;  ///< Title and badge, hidden and revealed when the league changes.
    Ref<LeagueBar> _bar;
    Ref<ButtonCommon> _leagueButton;
    Ref<AudioSource> _barAudioSource;
    Ref<Label> _pointsLabel;  ///< May be absent.
    Ref<Label> _newLeagueLabel;
    Ref<Image> _newLeagueGlow;
    Ref<Label> _tapToContinueLabel;
    Ref<GameObject> _movingLabelTemplate;  ///< A Label template for the floating change.
    Ref<RectTransform> _moveLabelStartPosition;
    Ref<RectTransform> _moveLabelEndPosition;

    /// Sets the panel up for the change from `current` to `target` points, plays it inside a prize card, and
    /// commits the points.
    void Populate(int currentLeaguePoints, int targetLeaguePoints);
    void SetTitleWithLeague(const LeagueData* league);
    void SetIconWithLeague(const LeagueData* league);
    void SetSliderBasedOnLeague(const LeagueData* league, int points);
    void SetPointsLabel(int points, int nextPoints);
    /// Seconds of a bar run: clamp(2 x |value - current| / span, 1, 2); an empty span takes the longest.
    static float GetBarAnimationTime(int current, int value, int max, int min);
    void OnLeagueButtonPressed();

    const LeagueData* currentLeague() const { return _currentLeague; }
    bool IsAnimating() const { return _animating; }

    void Start() override;
    void OnDestroy() override;

private:
    Routine CommitWhenBooked();
    void Commit();
    void RunAnimation();
    void LabelCreate(int points);
    void LabelDestroy();
    void LabelMove(float percentage);
    void SwitchLeague(bool winPoints);
    void BarStep(float value, const LeagueData* nextLeague);

    const LeagueData* _currentLeague = nullptr;
    const LeagueData* _targetLeague = nullptr;
    int _currentLeaguePoints = 0;
    int _targetLeaguePoints = 0;
    Ref<Label> _currentMovableLabel;
    std::optional<Sequence> _sequence;
    bool _animating = false;
};

/// The league button of the menu header: the current league's badge, name and fill.
class LeagueHeaderButton : public Component {
public:
    Ref<Image> _leagueIcon;
    Ref<Label> _leagueLabel;
    Ref<Image> _leagueBar;  ///< Drawn by its fill amount.

    void UpdateGraphics();
    int pointsShown() const { return _pointsShown; }

    void Start() override;
    void Update() override;

private:
    int _pointsShown = 0;
};

/// The league window: the current league, its points, the next league with the points it needs and up to two
/// of the cars it unlocks.
class WindowLeagueInfo : public WindowConstraint {
public:
    static constexpr int kCarsShown = 2;

    Ref<Image> _titleBackground;
    Ref<Image> _pointsBackground;
    Ref<Image> _titleDetail;
    Ref<RectTransform> _currentIconContainer;
    Ref<RectTransform> _targetIconContainer;
    Ref<Label> _titleLabel;
    Ref<Label> _pointsLabel;
    Ref<Label> _reachPointsLabel;
    Ref<GameObject> _carContainers[kCarsShown];
    Ref<Label> _carBrandNames[kCarsShown];
    Ref<Label> _carModelNames[kCarsShown];
    Ref<GameObject> _nextLeagueContainer;  ///< Hidden in the last league, where there is no next one.
    Ref<Label> _topLeagueLabel;            ///< Shown in the last league instead.

    /// Fills the window for `current` and the league after it (`target`); in the last league both are the same.
    void SetLeagueData(const LeagueData* current, const LeagueData* target);
};

}  // namespace sv
