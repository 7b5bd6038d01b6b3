/*
 * Presents the money earned from tricks as animated rows and a running total, then offers to
 * triple it for a watched video. Show hides the buttons and starts ShowSequence, which fills the
 * rows, credits the money, counts it up and hands over to ShowVideo for the offer and the delayed
 * continue button. The stored _quantity is what the offer and the video reward are worked out
 * from, so it has to be set before either runs. Credits are made when the amount is known, and the
 * counters only display them. Tweens hold Refs and copied numbers instead of raw pointers, because
 * they run on after the method that made them returns.
 */
#include "racehud/results/TricksResume.h"

#include <cmath>

#include "app/audio/AudioManager.h"
#include "app/boot/NavigationManager.h"
#include "app/boot/SceneLoader.h"
#include "app/services/ads/VideoRewardManager.h"
#include "data/economy/Currency.h"
#include "data/economy/CurrencyManager.h"
#include "data/progress/CupResult.h"
#include "data/progress/DailyMissions.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Maths.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/hud/HUDPosition.h"
#include "racehud/results/LeaderboardResume.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"
#include "ui/RichText.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {

namespace {

constexpr float kSuffixSize = 50.0f;  ///< Per cent.
// One arrow pulse takes 0.35 + 0.45 + 0.45 = 1.25 seconds: fade in, fade out, then stay dark.
constexpr float kArrowIn = 0.35f;
constexpr float kArrowOut = 0.45f;
constexpr float kArrowRest = 0.45f;
constexpr float kSnapshotSeconds = 0.5f;

void PlayGui(const std::shared_ptr<AudioClip>& clip) {
    if (AudioManager* audio = AudioManager::instance.Get()) {
        AudioManager::PlayOneShot(clip, audio->guiSource.Get(), AudioManager::AudioGroup::None);
    }
}

// An unassigned label is skipped, so callers need no checks of their own.
void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->SetText(text);
}

void ShowButton(const Ref<ButtonCommon>& button, bool shown) {
    if (ButtonCommon* b = button.Get()) b->gameObject().SetActive(shown);
}

/// A counter from 0 to 1 over `seconds` that writes `value(t)` into a label.
Tween Counter(const Object& owner, const Ref<Label>& label, float seconds, std::function<int(float)> value) {
    // The tween runs over a plain 0 to 1 and the caller's function turns that into the number, so
    // one helper serves the base, triple and reward counts. The label Ref is captured by value
    // because the tween outlives this call.
    return Tween::Value(owner, 0.0f, 1.0f, seconds,
                        [label, value](float t) { SetText(label, std::to_string(value(t))); })
        .SetEase(Ease::Linear);
}

}  // namespace

// Rows.

std::shared_ptr<Sprite> TrickRow::GetSpriteFromTrickType(Trick::TrickType type) const {
    using T = Trick::TrickType;
    switch (type) {
        case T::Drift: return _driftSprite;
        case T::GoodStart: return _goodStartSprite;
        case T::PerfectStart: return _perfectStartSprite;
        case T::AirTime: return _airTimeSprite;
        case T::NearMiss: return _nearMissSprite;
        case T::MoneyBox: return _moneyBoxSprite;
        case T::BoostClear: return _boostClearSprite;
        case T::MaxSpeed: return _maxSpeedSprite;
        case T::CollisionClear: return _collisionClearSprite;
        default: return nullptr;
    }
}

// Expects the row to be active already: ShowSequence calls SetActive first, and OnEnable is where
// the row subscribes to the animator whose state change plays the sound.
void TrickRow::PopulateAndAnimate(Trick::TrickType trickType, const std::string& trickText, int currencyQuantity,
                                  float animationDelay) {
    if (Image* icon = _icon.Get()) icon->SetSprite(GetSpriteFromTrickType(trickType));
    SetText(_text, trickText);
    SetText(_currency, std::to_string(currencyQuantity));
    if (GraphicMaskAnimator* a = _animator.Get()) {
        a->delay = animationDelay;
        a->StartAnimator();
    }
}

// The longer of the two durations counts as the reveal. Without an animator it is 0, so the next
// row starts with no extra delay.
float TrickRow::GetAnimationTime() const {
    const GraphicMaskAnimator* a = _animator.Get();
    return a ? std::max(a->fadeDuration, a->fillDuration) : 0.0f;
}

void TrickRow::OnEnable() {
    if (GraphicMaskAnimator* a = _animator.Get()) a->callbackOnChangeState.Subscribe(this, &TrickRow::OnAnimatorState);
}

void TrickRow::OnDisable() {
    if (GraphicMaskAnimator* a = _animator.Get())
        a->callbackOnChangeState.Unsubscribe(this, &TrickRow::OnAnimatorState);
}

void TrickRow::OnAnimatorState(GraphicMaskAnimator* /*animator*/, GraphicMaskAnimatorStateType state) {
    // The sound hangs on the animator's state and not on PopulateAndAnimate, which is called for
    // all rows in one go with different delays.
    if (state == GraphicMaskAnimatorStateType::Animation) PlayGui(_sfx);
}

// The screen.

std::string TricksResume::GetPositionTextFromRank(int rank) {
    return std::to_string(rank) + RichText::Create(HUDPosition::GetSuffixWithPosition(rank))
                                      .SetSize(kSuffixSize, RichText::SizeFormat::Percentage)
                                      .ToString();
}

void TricksResume::OnEnable() {
    EnableResultsBlur(true);
    if (AudioManager* audio = AudioManager::instance.Get())
        audio->TransitionToSnapshot(audio->pausedMixer, kSnapshotSeconds);
}

void TricksResume::OnDisable() {
    EnableResultsBlur(false);
    if (AudioManager* audio = AudioManager::instance.Get())
        audio->TransitionToSnapshot(audio->defaultMixer, kSnapshotSeconds);
}

// Without a cup result the position falls back to 1. The buttons stay hidden until ShowVideo
// brings them back one after the other.
void TricksResume::Show() {
    ShowButton(_continueButton, false);
    ShowButton(_videoButton, false);
    CupResult* cupResult = NavigationManager::instance().cupResult().get();
    SetText(_positionLabel, GetPositionTextFromRank(cupResult ? cupResult->GetRankForLocalPlayer() : 1));
    gameObject().SetActive(true);
    StartRoutine(ShowSequence());
}

Routine TricksResume::ShowSequence() {
    co_await NextFrame{};
    NavigationManager& navigation = NavigationManager::instance();
    std::map<Trick::TrickType, int> perType = navigation.GetMoneyPerTricks();
    _quantity = navigation.GetTotalMoney();
    float delay = 0.0f;
    std::size_t slot = 0;
    for (const auto& [type, money] : perType) {
        // A type without money is passed over before the slot moves on, so the visible rows have
        // no gaps. Types beyond the last container get no row, but the credit is unaffected
        // because _quantity comes from GetTotalMoney.
        if (money <= 0 || slot >= _trickRowContainers.size()) continue;
        RectTransform* container = _trickRowContainers[slot].Get();
        TrickRow* original = rowTemplate.Get();
        ++slot;
        if (!container || !original) continue;
        GameObject& copy = GameObject::Instantiate(original->gameObject(), container, false);
        if (auto* rect = dynamic_cast<RectTransform*>(&copy.transform())) rect->Stretch();
        copy.SetActive(true);
        TrickRow* row = copy.GetComponent<TrickRow>();
        if (!row) continue;
        row->PopulateAndAnimate(type, LocalizationUtil::Get(Trick::GetLocalizationKeyWithType(type)), money, delay);
        // Rows overlap: with a reveal of 0.5 seconds they start at 0, 0.4 and 0.8. After three
        // rows the delay is 1.2, which is also how long the total counts up below.
        delay += kRowOverlap * row->GetAnimationTime();
    }
    // The money is added before the count-up is awaited, so cutting the animation short does not
    // cost the player anything.
    CurrencyManager::AddCurrency(CurrencyType::Soft, _quantity);
    PlayerStats& stats = PlayerStats::instance();
    stats.dailyMissionsManager.Notify(DailyMissionType::EarnSoftOnRaces, _quantity);
    stats.Save(false);
    SceneLoader::pendingSave = SceneLoader::PendingSaveType::Remote;

    SetText(_quantityLabel, "0");
    int total = _quantity;
    Ref<Label> label = _quantityLabel;
    co_await Counter(*this, label, delay, [total](float t) { return RoundToInt(static_cast<float>(total) * t); });
    co_await WaitSeconds{kOfferPause};
    ShowVideo();
}

void TricksResume::ShowVideo() {
    const std::string offer = "+" + std::to_string(_quantity * 3);
    // The button writes its own caption into its label whenever it changes or shows: it has to hold the offer too.
    if (ButtonCommon* video = _videoButton.Get()) video->SetText(offer);
    SetText(_addQuantityLabel, offer);
    ShowButton(_videoButton, true);
    PlayGui(_sfx);
    for (std::size_t i = 0; i < _arrows.size(); ++i) {
        Image* arrow = _arrows[i].Get();
        if (!arrow) continue;
        arrow->SetAlpha(0.0f);
        // The tweens keep this Ref, since the raw pointer is local to one pass of the loop.
        Ref<Image> ref = *arrow;
        auto alpha = [ref](float to, float seconds) {
            return Tween::To<float>(
                *ref, [ref] { return ref->color.w; }, [ref](float a) { ref->SetAlpha(a); }, to, seconds);
        };
        // The stagger sits outside the looping part, so it is waited once: arrow 2 starts 0.5
        // seconds after arrow 0 and keeps that offset through the repeats.
        Sequence::Create(*arrow)
            .AppendInterval(static_cast<float>(i) * kArrowStep)
            .Append(Sequence::Create(*arrow)
                        .Append(alpha(1.0f, kArrowIn))
                        .Append(alpha(0.0f, kArrowOut))
                        .AppendInterval(kArrowRest)
                        .SetLoops(-1));
    }
    SetText(_x3quantityLabel, "0");
    if (CanvasGroup* g = _x3CanvasGroup.Get()) g->alpha = 0.0f;
    PlayGui(_sfx);
    int total = _quantity;
    Ref<TricksResume> self = *this;
    Sequence sequence = Sequence::Create(*this);
    if (CanvasGroup* g = _x3CanvasGroup.Get()) {
        Ref<CanvasGroup> group = *g;
        sequence.Append(Tween::To<float>(
            *g, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 1.0f, kTripleFade));
    } else {
        // Same length as the fade, so the steps that follow keep their times when there is no
        // group.
        sequence.AppendInterval(kTripleFade);
    }
    // Inserted at a fixed time, 0.7 seconds, while the fade still runs. The count then goes from
    // 1.0 to 2.0 seconds, and the continue button appears at 3.5.
    sequence.InsertCallback(kTotalSoundAt, [self] {
        if (TricksResume* t = self.Get()) PlayGui(t->_sfxTotal);
    });
    sequence.Append(Counter(*this, _x3quantityLabel, kTripleCount,
                            [total](float t) { return RoundToInt(static_cast<float>(total) * t * 3.0f); }));
    sequence.AppendInterval(kContinueAfter);
    sequence.AppendCallback([self] {
        if (TricksResume* t = self.Get()) ShowButton(t->_continueButton, true);
    });
}

// The blur is lifted for the video and put back by OnVideoResult, so each way out has to go
// through that method, including the one without a video manager.
void TricksResume::OnVideoButtonPressed() {
    EnableResultsBlur(false);
    VideoRewardManager* videos = VideoRewardManager::instance.Get();
    if (!videos) {
        OnVideoResult(false);
        return;
    }
    videos->RequestAndPlayVideo(
        false, VideoRewardManager::COIN_MULTIPLICATOR, [this](bool watched) { OnVideoResult(watched); }, this);
}

void TricksResume::OnVideoResult(bool success) {
    EnableResultsBlur(true);
    // A video that was not watched to its reward leaves the button in place for another try.
    if (!success) return;
    ShowButton(_videoButton, false);
    // Only twice the amount is added because ShowSequence has already credited it once: 200 earned
    // plus 400 here makes 600. The daily mission is told the same share.
    CurrencyManager::AddCurrency(CurrencyType::Soft, _quantity * 2);
    PlayerStats& stats = PlayerStats::instance();
    stats.dailyMissionsManager.Notify(DailyMissionType::EarnSoftOnRaces, _quantity * 2);
    SetText(_quantityLabel, std::to_string(_quantity));
    int total = _quantity;
    Ref<TricksResume> self = *this;
    Sequence::Create(*this)
        .AppendInterval(kRewardPause)
        .AppendCallback([self] {
            if (TricksResume* t = self.Get()) PlayGui(t->_sfxTotal);
        })
        .Append(Counter(*this, _quantityLabel, kRewardCount,
                        [total](float t) { return RoundToInt(static_cast<float>(total) + total * 2.0f * t); }));
    // Runs straight away, without waiting for the counting sequence created above.
    stats.Save(false);
}

void TricksResume::OnContinuePressed() {
    if (HUDManager* hud = HUDManager::Current()) hud->OnContinueTap();
}

}  // namespace sv
