/*
 * Shows the player's league, books newly won or lost points into the stats and plays the change on
 * the card. An ordinary card waits for the menu, commits, and then paints the result. A prize card
 * paints the old state, builds its animation and commits at once, so the stats are already saved
 * while the bar still moves. The animation therefore runs on values copied beforehand, and on a
 * league change it runs the bar twice with a badge swap between. A header button and a detail
 * window present the same league data without changing the stats.
 */
#include "shop/progression/LeagueInfo.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/audio/AudioManager.h"
#include "data/car/CarData.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/DailyMissions.h"
#include "data/progress/Leagues.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "menu/LeagueBadges.h"
#include "menu/MenuManager.h"
#include "menu/MenuText.h"
#include "shop/progression/CupInfo.h"
#include "ui/Label.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/LocalizationUtil.h"
#include "ui/RichText.h"
#include "ui/TouchSwallower.h"
#include "ui/UIMaterials.h"
#include "ui/effects/MenuShine.h"
#include "ui/window/WindowManager.h"

namespace sv {

namespace {

constexpr glm::vec4 kGainColor{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kLossColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kHighlight{1.0f, 0.77f, 0.0f, 1.0f};  ///< The next league's name in the window, gold.
constexpr float kGlowInSeconds = 0.15f;
constexpr float kGlowOutSeconds = 0.75f;
constexpr float kNewLeagueFadeSeconds = 0.5f;
constexpr float kTitleLeagueSizePercent = 80.0f;
constexpr float kPointsWordSizePercent = 30.0f;
constexpr float kReachSizePercent = 160.0f;
constexpr float kPointsBackgroundShade = 0.7f;

// Null stays null, so callers can chain this with Threshold without checking in between.
const LeagueData* NextOf(const LeagueData* league) {
    return league ? LeagueManager::GetNextLeagueData(league) : nullptr;
}

// A missing league counts as 0 points, which callers meet as the upper end of a range when there
// is no next league.
int Threshold(const LeagueData* league) {
    return league ? league->leaguePoints : 0;
}

// Writes the same parameters as CupsBar::UpdateParameters. The fill amount precedes the material
// check, so an image without an assigned material still shows the share.
void WriteBarParameters(Image& image, float cut, float topRightOffset) {
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Horizontal;
    image.fillOrigin = 0;
    image.SetFillAmount(cut);
    Material* material = image.material.get();
    if (!material) return;
    material->SetVector("_Rect", image.sprite ? image.sprite->UvRect() : glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
    material->SetFloat("_CutRight", cut);
    material->SetFloat("_TopRightOffset", topRightOffset);
    material->DisableKeyword("CURRENT_ZONE");
    material->DisableKeyword("UPGRADE_ZONE");
    material->DisableKeyword("ANIMATE_ON");
}

}  // namespace

// --- LeagueBar --------------------------------------------------------------------------------------------------

void LeagueBar::Awake() {
    if (Image* image = _bar.Get()) {
        // Each bar carries its own values and colour.
        if (std::shared_ptr<Material> base = image->MaterialForRendering()) {
            image->SetMaterial(std::make_shared<Material>(*base));
        }
        image->color = _currentColor;
    }
}

void LeagueBar::Update() {
    UpdateParameters();
}

void LeagueBar::SetTopRightOffset(float v) {
    _topRightOffset = v;
    UpdateParameters();
}

// Each setter redraws at once, so while a new range is being set the bar passes through mixed
// states. The result depends only on the last three numbers, not on the order of the calls.
void LeagueBar::SetValue(float v) {
    _value = v;
    UpdateParameters();
}

void LeagueBar::SetMinValue(float v) {
    _minValue = v;
    UpdateParameters();
}

void LeagueBar::SetMaxValue(float v) {
    _maxValue = v;
    UpdateParameters();
}

float LeagueBar::GetMappedPercentage() const {
    return MappedPercentage(_value, _minValue, _maxValue);
}

void LeagueBar::SetColorVariance(float variance) {
    // The offset is added to the source colour and not to the current one, so repeated calls do
    // not build up and a variance of 0 restores the original. Alpha is left alone. The new colour
    // reaches the image with the next UpdateParameters, from a setter or the frame update.
    _currentColor = _srcMaterialColor + glm::vec4(variance, variance, variance, 0.0f);
}

void LeagueBar::UpdateParameters() {
    Image* image = _bar.Get();
    if (!image) return;
    image->color = _currentColor;
    if (Material* material = image->material.get()) material->SetColor("_Color", _currentColor);
    WriteBarParameters(*image, GetMappedPercentage(), _topRightOffset);
}

// --- LeagueIcon -------------------------------------------------------------------------------------------------

Image* LeagueIcon::GetIcon() const {
    return _icon.Get();
}

// Reduces the badge to its plain picture: white tint, the shared white material if there is one,
// and no glow or shine objects.
void LeagueIcon::RemoveEffects() {
    if (Image* icon = _icon.Get()) {
        if (const auto& white = UIMaterials::Current().materialUIDefaultWhite) icon->SetMaterial(white);
        icon->color = glm::vec4(1.0f);
    }
    for (const Ref<Image>& glow : _glows) {
        if (Image* g = glow.Get()) GameObject::Destroy(g->gameObject());
    }
    for (const Ref<MenuShine>& shine : _menuShines) {
        if (MenuShine* s = shine.Get()) GameObject::Destroy(s->gameObject());
    }
    // The lists are emptied along with their objects, so a second call finds nothing left to
    // destroy.
    _glows.clear();
    _menuShines.clear();
}

// --- LeagueInfo -------------------------------------------------------------------------------------------------

void LeagueInfo::Start() {
    // A prize card is driven by a call to Populate from outside. The flag has to be set before
    // this runs, or the routine below would commit the points first and leave no change to
    // animate.
    if (_isPendingPrize) return;
    StartRoutine(CommitWhenBooked());
}

void LeagueInfo::OnDestroy() {
    // The sequence's callbacks hold a plain pointer to this card, so it must not outlive the card.
    if (_sequence) _sequence->Kill();
}

Routine LeagueInfo::CommitWhenBooked() {
    // The menu first books the points won since the last visit as a prize card; committing before that would
    // make the card's change vanish.
    co_await WaitUntil{[] {
        MenuManager* menu = MenuManager::instance.Get();
        // Without a menu there is nothing to wait for, and the card commits straight away.
        return !menu || menu->IsLeagueProgressBooked();
    }};
    PlayerStats& stats = PlayerStats::instance();
    // Populate also commits, which raises or lowers the stats' current points to the target. The
    // lines below read them afterwards through the reference, so title, badge and bar show the
    // booked state.
    Populate(stats.currentLeaguePoints, stats.targetLeaguePoints);
    SetTitleWithLeague(_currentLeague);
    SetIconWithLeague(_currentLeague);
    SetSliderBasedOnLeague(_currentLeague, stats.currentLeaguePoints);
}

void LeagueInfo::Populate(int currentLeaguePoints, int targetLeaguePoints) {
    _currentLeague = LeagueManager::GetLeagueDataForLeaguePoints(currentLeaguePoints);
    _targetLeague = LeagueManager::GetLeagueDataForLeaguePoints(targetLeaguePoints);
    // The card keeps its own copies because the commit below overwrites the current points in the
    // stats, and the animation still needs the old number.
    _currentLeaguePoints = currentLeaguePoints;
    _targetLeaguePoints = targetLeaguePoints;
    if (_isPendingPrize) {
        // The old league and points are painted first, as the starting picture from which the
        // animation moves.
        SetTitleWithLeague(_currentLeague);
        SetIconWithLeague(_currentLeague);
        SetSliderBasedOnLeague(_currentLeague, currentLeaguePoints);
        // Has to come before the commit, which makes the current league equal to the target. In
        // the reverse order a league change would look like none, and the badge swap would be left
        // out.
        RunAnimation();
    }
    Commit();
}

void LeagueInfo::Commit() {
    PlayerStats& stats = PlayerStats::instance();
    // Taken from the stats' own target and not from the arguments of Populate, so a caller is
    // expected to pass the same numbers.
    stats.currentLeaguePoints = stats.targetLeaguePoints;
    // Moving to another league, up or down, restarts its row of cups at the first one. This
    // compares the two leagues, so it must precede the assignment below.
    if (_currentLeague != _targetLeague) stats.cupConveyorBeltIndex = 0;
    _currentLeague = _targetLeague;
    // The mission is told of the league on each commit, changed or not, with an empty ident if no
    // league was found. The struct lives on the stack, so its address is valid only during the
    // call.
    DailyMissionValue::ExtraInfo reached{_currentLeague ? _currentLeague->ident : std::string(), 0};
    stats.dailyMissionsManager.Notify(DailyMissionType::ReachNextLeague, 1, &reached);
    stats.Save(false);
}

void LeagueInfo::SetTitleWithLeague(const LeagueData* league) {
    if (Label* title = _title.Get(); title && league) title->SetText(LocalizationUtil::Get(league->keyName));
}

void LeagueInfo::SetIconWithLeague(const LeagueData* league) {
    if (RectTransform* container = _iconContainer.Get()) LeagueBadges::PlaceBadge(league, *container);
}

// Sets the bar's range to the span between this league's threshold and the next one's. With
// thresholds 1000 and 2000, 1250 points fill a quarter and the label reads 1250/2000.
void LeagueInfo::SetSliderBasedOnLeague(const LeagueData* league, int points) {
    if (!league) return;
    LeagueBar* bar = _bar.Get();
    int second = 0;
    if (league->isLastLeague()) {
        // The last league has no next threshold to fill towards, so the bar is pinned full with
        // the range 0..1 and the label shows the league's own threshold after the slash.
        if (bar) {
            bar->SetMinValue(0.0f);
            bar->SetMaxValue(1.0f);
            bar->SetValue(1.0f);
        }
        second = league->leaguePoints;
    } else {
        const LeagueData* next = NextOf(league);
        if (bar) {
            bar->SetMinValue(static_cast<float>(league->leaguePoints));
            bar->SetMaxValue(static_cast<float>(Threshold(next)));
            bar->SetValue(static_cast<float>(points));
        }
        second = Threshold(next);
    }
    SetPointsLabel(points, second);
}

void LeagueInfo::SetPointsLabel(int points, int nextPoints) {
    Label* label = _pointsLabel.Get();
    if (!label) return;
    std::string text = RichText::Create(std::to_string(points))
                           .SetSize(kPointsSizePercent, RichText::SizeFormat::Percentage)
                           .ToString();
    text += RichText::Create("/" + std::to_string(nextPoints)).SetColor(LeagueBar::kBarColor).ToString();
    label->SetText(text);
}

// Two seconds for a full span, in proportion for less, then clamped. Going from 1250 to 1500 in
// 1000..2000 gives 2 * 250 / 1000 = 0.5 seconds before the clamp. Note that max comes before min
// in the arguments.
float LeagueInfo::GetBarAnimationTime(int current, int value, int max, int min) {
    const int span = max - min;
    // An empty span would divide by zero, so it takes the longest time instead.
    if (span == 0) return kMaxBarSeconds;
    // The absolute span keeps the time positive when a missing next league makes max 0 and so
    // smaller than min.
    const float t = 2.0f * static_cast<float>(std::abs(value - current)) / static_cast<float>(std::abs(span));
    return std::clamp(t, kMinBarSeconds, kMaxBarSeconds);
}

void LeagueInfo::OnLeagueButtonPressed() {
    MenuManager* menu = MenuManager::instance.Get();
    WindowManager* windows = menu ? menu->windowManager.Get() : nullptr;
    if (!windows) return;
    if (WindowLeagueInfo* window = windows->NewWindow<WindowLeagueInfo>()) {
        // In the top league the second argument may be null, which the window takes as the sign to
        // show its top-league label.
        window->SetLeagueData(_currentLeague, NextOf(_currentLeague));
    }
}

void LeagueInfo::BarStep(float value, const LeagueData* nextLeague) {
    LeagueBar* bar = _bar.Get();
    if (bar) bar->SetValue(value);
    // The cast drops the fraction, so a rising count shows a number only once the bar has reached
    // it: 1250.9 still reads 1250.
    SetPointsLabel(static_cast<int>(value), Threshold(nextLeague));
    LabelMove(bar ? bar->GetMappedPercentage() : 0.0f);
}

void LeagueInfo::RunAnimation() {
    // An earlier run is stopped first, otherwise two sequences would drive the same bar and label.
    if (_sequence) _sequence->Kill();
    // Touches are blocked in this card's name, and the last callback of the sequence releases them
    // under the same name.
    if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->DisableTouches(*this);
    _animating = true;
    // These values are read now and captured by value, because the callbacks run after Populate
    // has committed and _currentLeague has become the target league.
    const bool leagueChanged = _currentLeague != _targetLeague;
    const LeagueData* currentNext = NextOf(_currentLeague);
    const LeagueData* targetNext = NextOf(_targetLeague);
    const bool winPoints = _currentLeaguePoints < _targetLeaguePoints;
    const int current = _currentLeaguePoints;
    const int target = _targetLeaguePoints;

    _sequence = Sequence::Create(*this);
    _sequence->SetRealTime();
    _sequence->AppendInterval(kStartDelay);
    float barSeconds = 0.0f;
    // Appends one bar run: the change label appears, the value moves, the label fades. The
    // reference to barSeconds is sound only because this lambda is called before the method
    // returns; the callbacks it queues outlive the method and must not capture it.
    auto run = [this, &barSeconds](int from, int to, const LeagueData* filled, const LeagueData* next) {
        const float seconds = GetBarAnimationTime(from, to, Threshold(next), Threshold(filled));
        barSeconds += seconds;
        _sequence->AppendCallback([this, from, to] { LabelCreate(to - from); });
        _sequence->Append(Tween::Value(*this, static_cast<float>(from), static_cast<float>(to), seconds,
                                       [this, next](float v) { BarStep(v, next); }));
        _sequence->AppendCallback([this] { LabelDestroy(); });
    };
    if (!leagueChanged) {
        run(current, target, _currentLeague, currentNext);
    } else {
        // On a change the bar first runs to the edge it crosses, then starts from the matching
        // edge of the new league. With a threshold at 1000, 900 to 1150 runs 900 to 1000 with
        // "+100", then 1000 to 1150 with "+150". A loss from 1050 to 950 runs down to 1000, then
        // from the lower league's full end to 950. Leagues jumped over in between get no run of
        // their own.
        const int currentEnd = winPoints ? Threshold(currentNext) : Threshold(_currentLeague);
        const int targetStart = winPoints ? Threshold(_targetLeague) : Threshold(targetNext);
        run(current, currentEnd, _currentLeague, currentNext);
        _sequence->AppendCallback([this, targetStart, winPoints] {
            // The new range has to be in place before the second run, whose values would otherwise
            // be measured against the old league.
            SetSliderBasedOnLeague(_targetLeague, targetStart);
            if (AudioManager* audio = AudioManager::instance.Get()) {
                AudioManager::PlayOneShot(audio->audioClipUILeagueChange01, audio->guiSource.Get(),
                                          AudioManager::AudioGroup::None);
            }
            CanvasGroup* group = _badgeGroup.Get();
            if (!group) {
                // Without a badge group there is nothing to fade, so title and badge change at
                // once.
                SwitchLeague(winPoints);
                return;
            }
            Tween::Value(*this, group->alpha, 0.0f, kBadgeSwapSeconds,
                         [g = Ref<CanvasGroup>(group)](float a) {
                             if (CanvasGroup* c = g.Get()) c->alpha = a;
                         })
                .SetRealTime()
                .OnComplete([this, winPoints] { SwitchLeague(winPoints); });
        });
        // Leaves room for the fade-out above and the fade-in that SwitchLeague starts, each one
        // swap time long. Those tweens run beside the sequence, not in it, so a change to their
        // length must be repeated here and in the sum below.
        _sequence->AppendInterval(2.0f * kBadgeSwapSeconds);
        barSeconds += 2.0f * kBadgeSwapSeconds;
        run(targetStart, target, _targetLeague, targetNext);
    }

    if (AudioSource* source = _barAudioSource.Get()) {
        // The pitch glides over the whole clip, or over the bar's running time if the source has
        // no clip.
        const float length = source->clip ? source->clip->Length() : barSeconds;
        _sequence->InsertCallback(kStartDelay, [s = Ref<AudioSource>(source)] {
            if (AudioSource* a = s.Get()) {
                // The previous run left the pitch at its final value, so it is reset before
                // playing.
                a->pitch = 1.0f;
                a->Play();
            }
        });
        _sequence->Insert(kStartDelay, Tween::Value(*this, 1.0f, winPoints ? kWinPitch : kLossPitch, length,
                                                    [s = Ref<AudioSource>(source)](float p) {
                                                        if (AudioSource* a = s.Get()) a->pitch = p;
                                                    }));
    }
    // The bar brightens (or darkens) and returns six times over its run.
    const float glowSeconds = barSeconds;
    const float variance = winPoints ? kWinVariance : kLossVariance;
    _sequence->Insert(kStartDelay,
                      Tween::Value(*this, 0.0f, glowSeconds, glowSeconds, [this, glowSeconds, variance](float t) {
                          LeagueBar* bar = _bar.Get();
                          // A total of zero would make the period zero and the divisions below
                          // meaningless.
                          if (!bar || glowSeconds <= 0.0f) return;
                          const float period = glowSeconds / kGlowPulses;
                          const float half = period * 0.5f;
                          // Folds time into a triangle wave. With 3 seconds and six pulses a
                          // period is 0.5 and its half 0.25: at t = 1.4 the remainder is 0.4,
                          // folded back to 0.1, which gives 0.4 of the full variance.
                          float c = std::fmod(t, period);
                          if (c > half) c = period - c;
                          bar->SetColorVariance(c / half * variance);
                      }));
    _sequence->AppendCallback([this] {
        // Puts the bar back to its source colour, whatever point of the wave the last step hit.
        if (LeagueBar* bar = _bar.Get()) bar->SetColorVariance(0.0f);
        if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->EnableTouches(*this);
        if (Label* tap = _tapToContinueLabel.Get()) tap->gameObject().SetActive(true);
        _animating = false;
    });
}

// Called when the old badge has faded out, so the exchange of title and badge is hidden. The
// new-league label and glow appear only for a gain; a loss changes the badge without them.
void LeagueInfo::SwitchLeague(bool winPoints) {
    SetTitleWithLeague(_targetLeague);
    SetIconWithLeague(_targetLeague);
    if (AudioManager* audio = AudioManager::instance.Get()) {
        AudioManager::PlayOneShot(audio->audioClipUILeagueChange02, audio->guiSource.Get(),
                                  AudioManager::AudioGroup::None);
    }
    if (winPoints) {
        if (Label* label = _newLeagueLabel.Get()) {
            label->gameObject().SetActive(true);
            glm::vec4 c = label->GetColor();
            // Made transparent right after activation, so the label does not flash at full
            // strength before the tween's first step.
            label->SetColor({c.x, c.y, c.z, 0.0f});
            Tween::Value(*this, 0.0f, 1.0f, kNewLeagueFadeSeconds, [l = Ref<Label>(label)](float a) {
                if (Label* t = l.Get()) {
                    glm::vec4 col = t->GetColor();
                    t->SetColor({col.x, col.y, col.z, a});
                }
            }).SetRealTime();
        }
        if (Image* glow = _newLeagueGlow.Get()) {
            glow->gameObject().SetActive(true);
            glow->color.w = 0.0f;
            Ref<Image> g(glow);
            Tween::Value(*this, 0.0f, 1.0f, kGlowInSeconds,
                         [g](float a) {
                             if (Image* i = g.Get()) i->color.w = a;
                         })
                .SetRealTime()
                .OnComplete([this, g] {
                    // Chained on completion because both tweens write the same alpha: in over 0.15
                    // seconds, then out over 0.75.
                    Tween::Value(*this, 1.0f, 0.0f, kGlowOutSeconds, [g](float a) {
                        if (Image* i = g.Get()) i->color.w = a;
                    }).SetRealTime();
                });
        }
    }
    if (CanvasGroup* group = _badgeGroup.Get()) {
        // Starts from the group's present alpha, so the fade continues from where the fade-out
        // ended.
        Tween::Value(*this, group->alpha, 1.0f, kBadgeSwapSeconds, [g = Ref<CanvasGroup>(group)](float a) {
            if (CanvasGroup* c = g.Get()) c->alpha = a;
        }).SetRealTime();
    }
}

void LeagueInfo::LabelCreate(int points) {
    // Sends off the label of the previous run first, so at most one label is tracked and moved.
    LabelDestroy();
    GameObject* original = _movingLabelTemplate.Get();
    if (!original) return;
    GameObject& copy = GameObject::Instantiate(*original, &transform());
    copy.SetActive(true);
    Label* label = copy.GetComponent<Label>();
    if (!label) return;
    // A negative number already brings its minus sign, so only a gain needs one added: 100 gives
    // "+100", -50 gives "-50".
    label->SetText(points > 0 ? "+" + std::to_string(points) : std::to_string(points));
    if (const auto& white = UIMaterials::Current().materialFontTextWhite) label->SetTextMaterial(white);
    label->SetHorizontalAlignment(HorizontalAlignment::Center);
    label->SetVerticalAlignment(VerticalAlignment::Middle);
    label->SetWrapping(false);
    label->SetAutoSize(false);
    label->SetFontSize(kMovingLabelSize);
    const glm::vec4 color = points > 0 ? kGainColor : kLossColor;
    label->SetColor({color.x, color.y, color.z, 0.0f});
    Ref<Label> ref(label);
    // The tween belongs to the label and not to the card, and its Ref covers the case that the
    // label goes first.
    Tween::Value(*label, 0.0f, 1.0f, kMovingLabelFadeIn, [ref, color](float a) {
        if (Label* l = ref.Get()) l->SetColor({color.x, color.y, color.z, a});
    }).SetRealTime();
    _currentMovableLabel = ref;
}

void LeagueInfo::LabelDestroy() {
    Label* label = _currentMovableLabel.Get();
    // The reference is dropped before the fade, so LabelMove no longer moves this label and a
    // second call finds nothing. The object itself lives until the fade completes.
    _currentMovableLabel.Reset();
    if (!label) return;
    Ref<Label> ref(label);
    const glm::vec4 color = label->GetColor();
    Tween::Value(*label, 1.0f, 0.0f, kMovingLabelFadeOut,
                 [ref, color](float a) {
                     if (Label* l = ref.Get()) l->SetColor({color.x, color.y, color.z, a});
                 })
        .SetRealTime()
        .OnComplete([ref] {
            if (Label* l = ref.Get()) GameObject::Destroy(l->gameObject());
        });
}

void LeagueInfo::LabelMove(float /*percentage*/) {
    Label* label = _currentMovableLabel.Get();
    RectTransform* from = _moveLabelStartPosition.Get();
    RectTransform* to = _moveLabelEndPosition.Get();
    if (!label || !from || !to) return;
    // The label stays midway between its anchors while the bar moves.
    label->transform().SetPosition((from->Position() + to->Position()) * 0.5f);
}

// --- LeagueHeaderButton -----------------------------------------------------------------------------------------

void LeagueHeaderButton::Start() {
    UpdateGraphics();
}

void LeagueHeaderButton::Update() {
    // Polls the booked points, so the button follows a commit without being told of it.
    if (PlayerStats::instance().currentLeaguePoints != _pointsShown) UpdateGraphics();
}

void LeagueHeaderButton::UpdateGraphics() {
    // Stored before the league check, so a missing league does not trigger a new lookup on each
    // frame.
    _pointsShown = PlayerStats::instance().currentLeaguePoints;
    const LeagueData* league = LeagueManager::GetCurrentLeague();
    if (!league) return;
    LeagueBadges* badges = LeagueBadges::instance.Get();
    GameObject* badge = badges ? badges->Find(league->uiPrefabAssetName) : nullptr;
    LeagueIcon* icon = badge ? badge->GetComponent<LeagueIcon>() : nullptr;
    // The badge's own icon supplies sprite and tint. If any link in the chain is missing, the
    // button keeps its present picture.
    if (Image* target = _leagueIcon.Get(); target && icon && icon->GetIcon()) {
        target->SetSprite(icon->GetIcon()->sprite);
        target->color = icon->GetIcon()->color;
    }
    if (Label* label = _leagueLabel.Get()) label->SetText(LocalizationUtil::Get(league->keyName));
    if (Image* bar = _leagueBar.Get()) {
        // Full in the last league, otherwise the share between two thresholds: 1250 points in
        // 1000..2000 fill 0.25.
        const float fill = league->isLastLeague() ? 1.0f
                                                  : MappedPercentage(static_cast<float>(_pointsShown),
                                                                     static_cast<float>(league->leaguePoints),
                                                                     static_cast<float>(Threshold(NextOf(league))));
        bar->SetFillAmount(fill);
    }
}

// --- WindowLeagueInfo -------------------------------------------------------------------------------------------

void WindowLeagueInfo::SetLeagueData(const LeagueData* current, const LeagueData* target) {
    if (!current) return;
    const glm::vec4 color = current->uiColor;
    if (Image* back = _titleBackground.Get()) back->color = color;
    // The factor scales all four components, so an opaque league colour also drops to an alpha of
    // 0.7.
    if (Image* back = _pointsBackground.Get()) back->color = color * kPointsBackgroundShade;
    if (RectTransform* icons = _currentIconContainer.Get()) LeagueBadges::PlaceBadge(current, *icons);
    if (Image* detail = _titleDetail.Get()) detail->color = color;
    if (Label* title = _titleLabel.Get()) {
        title->SetText(LocalizationUtil::Get(current->keyName) + "<br>" +
                       RichText::Create(LocalizationUtil::Get("League"))
                           .SetSize(kTitleLeagueSizePercent, RichText::SizeFormat::Percentage)
                           .ToString());
    }
    if (Label* points = _pointsLabel.Get()) {
        points->SetText(std::to_string(PlayerStats::instance().currentLeaguePoints) +
                        RichText::Create(" " + LocalizationUtil::Get("Points"))
                            .SetSize(kPointsWordSizePercent, RichText::SizeFormat::Percentage)
                            .SetColor(color)
                            .ToString());
    }
    // Both a null target and a target equal to the current league mean that there is nothing
    // further to reach.
    const bool last = !target || target == current;
    if (GameObject* next = _nextLeagueContainer.Get()) next->SetActive(!last);
    if (Label* top = _topLeagueLabel.Get()) top->gameObject().SetActive(last);
    if (last) {
        Log::Info("[WindowLeagueInfo] {} is the last league", current->ident);
        // All that follows reads the target, which may be null here.
        return;
    }
    if (RectTransform* icons = _targetIconContainer.Get()) LeagueBadges::PlaceBadge(target, *icons);
    if (Label* reach = _reachPointsLabel.Get()) {
        const std::string points = RichText::Create(std::to_string(target->leaguePoints))
                                       .SetSize(kReachSizePercent, RichText::SizeFormat::Percentage)
                                       .ToString();
        const std::string name = RichText::Create(LocalizationUtil::Get(target->keyName))
                                     .SetColor(kHighlight)
                                     .SetSize(kReachSizePercent, RichText::SizeFormat::Percentage)
                                     .SetUnbreakable()
                                     .ToString();
        reach->SetText(FormatLocalized("WindowLeagueInfoReachPoints", points, name));
    }
    const InventoryData* inventory = InventoryData::instance();
    for (int i = 0; i < kCarsShown; ++i) {
        // The size is cast to int to compare with the signed index, and the check guards the
        // element access in the next line.
        const bool shown = static_cast<int>(target->carsToUnlock.size()) > i;
        const CarData* car = shown && inventory ? inventory->GetCarByIdent(target->carsToUnlock[i]) : nullptr;
        // A slot is hidden both when the list is shorter than the row and when the ident finds no
        // car. With one car to unlock, slot 0 is filled and the others are switched off.
        if (GameObject* container = _carContainers[i].Get()) container->SetActive(car != nullptr);
        if (!car) continue;
        if (Label* brand = _carBrandNames[i].Get()) brand->SetText(car->brand ? car->brand->brandName : "");
        if (Label* model = _carModelNames[i].Get()) model->SetText(car->modelName);
    }
}

}  // namespace sv
