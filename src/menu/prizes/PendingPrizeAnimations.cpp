// The prize card's reveals and exits: the flat card's flicker and turn, its shine, the chest's rise and opening,
// the cups' flight into their counter, and the summary's fade-in. Times are seconds from the start of each.
#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "app/audio/AudioManager.h"
#include "data/catalogue/InventoryData.h"
#include "data/economy/Chests.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "menu/prizes/PendingPrize.h"
#include "ui/Label.h"
#include "ui/effects/UIEffects.h"

namespace sv {

namespace {

// OpenCupsChest looks the cups chest up by this ident, so the inventory must hold a chest under
// the same name; otherwise no chest is processed there.
constexpr const char* kCupsChestIdent = "ChestCups";
constexpr float kChestLinesSeconds = 0.8f;

// Takes a pointer to member, so callers can name a clip without having an AudioManager at hand.
// The clip is read once the manager is known to exist; with no manager or an unset clip the call
// is silent.
void PlayGui(AudioManager::Clip AudioManager::*clip) {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio || !(audio->*clip)) return;
    AudioManager::PlayOneShot(audio->*clip, audio->guiSource.Get(), AudioManager::AudioGroup::None);
}

void ShowObject(Component* c, bool show) {
    if (c) c->gameObject().SetActive(show);
}

// Swaps the alpha and keeps the colour, so a fade can start from or end at the right tint: (1,
// 0.8, 0, 0.5) with alpha 0 gives (1, 0.8, 0, 0).
glm::vec4 WithAlpha(glm::vec4 color, float alpha) {
    return {color.x, color.y, color.z, alpha};
}

Ref<Transform> TransformOf(Component& c) {
    return Ref<Transform>(c.transform());
}

}  // namespace

// Answers null both for a missing rect and for one without a CanvasGroup, so callers need a single
// check.
CanvasGroup* PendingPrize::GroupOf(RectTransform* rect) {
    return rect ? rect->gameObject().GetComponent<CanvasGroup>() : nullptr;
}

// The block is taken at once. Copies of the returned function share one flag through the
// shared_ptr, so an animation can hand the same release to its end callback and to OnKill:
// whichever runs first gives the block back, and later calls do nothing. Without the flag,
// _touchesHeld could drop twice for one block.
std::function<void()> PendingPrize::HoldTouches() {
    BlockTouches();
    auto released = std::make_shared<bool>(false);
    Ref<PendingPrize> self = *this;
    return [self, released] {
        if (*released) return;
        *released = true;
        // A card that went in the meantime gave every block back as it went.
        if (PendingPrize* card = self.Get()) card->ReleaseTouches();
    };
}

// ---- The flat card ------------------------------------------------------------------------------------------------

void PendingPrize::RevealCard() {
    // A card without a face returns before HoldTouches, so no block is left behind. Otherwise the
    // timeline is: back flickering from 0 to 0.25 s, lines and glow from 0.25 s, face in place of
    // the back at 0.6 s, touches returned at 0.85 s.
    RectTransform* face = cardContainer.Get();
    if (!face) return;
    std::function<void()> release = HoldTouches();
    PlayGui(&AudioManager::audioClipUIPendingPrizeCardAppear);
    // The glow's colour serves as the rarity tint for the whole reveal, so cardGlow must already
    // be coloured for this prize. White stands in when there is no cardGlow.
    const glm::vec4 rarity = cardGlow ? cardGlow->color : glm::vec4(1.0f);
    Ref<GameObject> faceObject = face->gameObject();
    Ref<GameObject> backObject = cardBack ? Ref<GameObject>(cardBack->gameObject()) : Ref<GameObject>();
    face->gameObject().SetActive(false);
    if (GameObject* back = backObject.Get()) back->SetActive(true);

    Sequence reveal = Sequence::Create(*this);
    // The back flickers before it turns.
    for (int i = 0; i < kBackFlickers; ++i) {
        // Flicker i hides the back at 2i/48 s and shows it again 1/48 s later. The last one, i =
        // 5, hides at 10/48 and shows at 11/48, so the back is visible again when the burst comes.
        const float at = float(2 * i) * kBackFlickerSeconds;
        reveal.InsertCallback(at, [backObject] {
            if (GameObject* b = backObject.Get()) b->SetActive(false);
        });
        reveal.InsertCallback(at + kBackFlickerSeconds, [backObject] {
            if (GameObject* b = backObject.Get()) b->SetActive(true);
        });
    }
    // 12 steps of 1/48 s put the burst at 0.25 s, just after the last flicker. The glow's swell is
    // measured from here, so changing the flicker constants also changes how long it lasts.
    const float burstAt = float(2 * kBackFlickers) * kBackFlickerSeconds;
    const int lines = GetEffectsLine(_prizeValue);
    reveal.InsertCallback(burstAt, [this, rarity, lines] {
        // A count of zero skips the lines and also keeps the division below valid. The delays add
        // up to 0.35 s for whatever count: 7 lines get 0.05 s each. The line colour takes the
        // rarity tint but keeps the alpha already set on the effect.
        if (UIEffects* effects = backEffects.Get(); effects && lines > 0) {
            effects->numLines = lines;
            effects->lineDelay = kBackLinesSeconds / float(lines);
            effects->lineColor = WithAlpha(rarity, effects->lineColor.w);
            effects->Animate();
        }
        if (Image* ball = backBallGlow.Get()) {
            ball->SetColor(WithAlpha(rarity, 0.0f));
            ball->gameObject().SetActive(true);
            Ref<Image> ballRef = *ball;
            // The ball's pulse is a sequence of its own, started by the burst callback. It lasts
            // 0.15 + 0.35 = 0.5 s, so it runs from 0.25 to 0.75 s of the reveal and has its own
            // easing.
            Sequence pulse = Sequence::Create(*this);
            pulse.Append(Tween::Alpha(ballRef, 1.0f, kBallGlowInSeconds));
            pulse.Append(Tween::Alpha(ballRef, 0.0f, kBallGlowOutSeconds));
            pulse.AppendCallback([ballRef] {
                if (Image* b = ballRef.Get()) b->gameObject().SetActive(false);
            });
            pulse.SetEase(Ease::InOutQuad);
            pulse.SetRealTime();
        }
    });
    if (Image* glow = cardGlowTransition.Get()) {
        glow->SetColor(WithAlpha(glow->color, 0.0f));
        glow->transform().SetLocalScale(glm::vec3(1.0f));
        glow->gameObject().SetActive(true);
        Ref<Image> glowRef = *glow;
        // 0.6 - 0.25 = 0.35 s, which makes the glow reach full alpha and 1.3 scale exactly when
        // the face replaces the back, hiding the swap.
        const float swell = kFlipTurnAt - burstAt;
        reveal.Insert(burstAt, Tween::Alpha(glowRef, 1.0f, swell));
        reveal.Insert(burstAt, Tween::Scale(TransformOf(*glow), kGlowGrowth, swell));
        // The face comes up inside the glow, which takes the rarity's colour and fades.
        constexpr float kTintSeconds = 0.1f;
        reveal.Insert(kFlipTurnAt, Tween::Color(glowRef, rarity, kTintSeconds));
        // The tint ends at 0.7 s, which leaves 0.85 - 0.6 - 0.1 = 0.15 s for the fade. The shrink
        // below starts with the tint and takes the full 0.25 s, so both finish at kFlipSeconds.
        reveal.Insert(kFlipTurnAt + kTintSeconds,
                      Tween::Color(glowRef, WithAlpha(rarity, 0.0f), kFlipSeconds - kFlipTurnAt - kTintSeconds));
        reveal.Insert(kFlipTurnAt, Tween::Scale(TransformOf(*glow), 1.0f, kFlipSeconds - kFlipTurnAt));
    }
    reveal.InsertCallback(kFlipTurnAt, [faceObject, backObject] {
        if (GameObject* f = faceObject.Get()) f->SetActive(true);
        if (GameObject* b = backObject.Get()) b->SetActive(false);
    });
    reveal.InsertCallback(kFlipSeconds, [this, release] {
        ShowObject(cardGlowTransition.Get(), false);
        release();
    });
    // Covers a reveal that is killed before its last callback; the touches would otherwise stay
    // blocked.
    reveal.OnKill(release);
    reveal.SetRealTime();
    _reveal = reveal;
}

void PendingPrize::StartShine() {
    // A running shine is stopped before a new one is built, so two loops can't move the same bars.
    // If a bar or the mask is missing, the handle stays empty and the card has no shine.
    _reflexSequence.Kill();
    _reflexSequence = Tween();
    Image* shortBar = shortReflex.Get();
    Image* longBar = longReflex.Get();
    RectTransform* mask = reflexMask.Get();
    if (!shortBar || !longBar || !mask) return;
    mask->gameObject().SetActive(false);
    // The waits are drawn once: every sweep of this card keeps the same rhythm.
    const float before = Random::Range(kShineFirstWaitMin, kShineFirstWaitMax);
    // One loop lasts before + 2 s + after: with 1.0 and 3.5 drawn, a sweep starts every 6.5 s.
    const float after = Random::Range(kShineRestMin, kShineRestMax);
    Ref<Transform> shortRef = TransformOf(*shortBar);
    Ref<Transform> longRef = TransformOf(*longBar);
    Ref<GameObject> maskRef = mask->gameObject();
    Sequence shine = Sequence::Create(*this);
    shine.AppendInterval(before);
    // Runs at the start of each sweep, because the previous loop left the bars on the left. With a
    // short bar 100 wide, it goes from 100 to -100 and the long one from 200 to -200 in the same 2
    // s. The mask is shown after the bars are placed, so they aren't seen jumping back.
    shine.AppendCallback([shortRef, longRef, maskRef] {
        auto* s = dynamic_cast<RectTransform*>(shortRef.Get());
        auto* l = dynamic_cast<RectTransform*>(longRef.Get());
        if (!s || !l) return;
        const float x = s->Size().x;
        s->SetAnchoredPosition({x, s->AnchoredPosition().y});
        l->SetAnchoredPosition({2.0f * x, l->AnchoredPosition().y});
        if (GameObject* m = maskRef.Get()) m->SetActive(true);
    });
    // Both bars cross the face from right to left, the long one twice as far.
    const float width = static_cast<RectTransform&>(shortBar->transform()).Size().x;
    shine.Append(
        Tween::LocalPosition(shortRef, {-width, shortBar->transform().LocalPosition().y, 0.0f}, kShineSweepSeconds)
            .SetEase(Ease::OutSine));
    shine.Join(
        Tween::LocalPosition(longRef, {-2.0f * width, longBar->transform().LocalPosition().y, 0.0f}, kShineSweepSeconds)
            .SetEase(Ease::OutSine));
    shine.AppendCallback([maskRef] {
        if (GameObject* m = maskRef.Get()) m->SetActive(false);
    });
    shine.AppendInterval(after);
    shine.SetLoops(-1);
    shine.SetRealTime();
    _reflexSequence = shine;
}

void PendingPrize::ExitCard() {
    PlayGui(&AudioManager::audioClipUIPendingPrizeCardDisappear01);
    PlayGui(&AudioManager::audioClipUIPendingPrizeCardDisappear02);
    // The glow carries the whole exit. Without it the prize ends immediately, before any touches
    // are held.
    Image* glow = cardGlowTransition.Get();
    if (!glow) {
        EndPrize();
        return;
    }
    std::function<void()> release = HoldTouches();
    ShowObject(cardContainer.Get(), false);
    _reflexSequence.Kill();
    glow->SetColor(WithAlpha(glow->color, 1.0f));
    // The enlarged scale is set in one step, not tweened; what the player sees over the 0.45 s is
    // the glow fading out where the face was.
    glow->transform().SetLocalScale({kExitGrowth, kExitGrowth, 1.0f});
    glow->gameObject().SetActive(true);
    Ref<Image> glowRef = *glow;
    Sequence exit = Sequence::Create(*this);
    exit.Append(Tween::Alpha(glowRef, 0.0f, kExitSeconds));
    exit.AppendCallback([this, release] {
        // The prize ends before the touches come back, so the block covers the whole exit
        // including EndPrize.
        EndPrize();
        release();
    });
    exit.OnKill(release);
    exit.SetRealTime();
    _reveal = exit;
}

void PendingPrize::PopulateForSummary(const PrizeValue& prize, float delay) {
    // Without the three host callbacks this isn't a full reveal, so the card doesn't become
    // pressable.
    Populate(prize, nullptr, nullptr, nullptr);
    RectTransform* face = cardContainer.Get();
    Image* glow = cardGlowTransition.Get();
    if (!face || !glow) return;
    // Touches stay held through the delay as well. With a delay of 0.3 s the glow is full and the
    // face appears at 0.5 s, and the touches return at 0.85 s.
    std::function<void()> release = HoldTouches();
    const glm::vec4 rarity = cardGlow ? cardGlow->color : glm::vec4(1.0f);
    face->gameObject().SetActive(false);
    glow->SetColor(WithAlpha(rarity, 0.0f));
    glow->gameObject().SetActive(true);
    Ref<Image> glowRef = *glow;
    Ref<GameObject> faceObject = face->gameObject();
    Sequence reveal = Sequence::Create(*this);
    reveal.AppendInterval(delay);
    reveal.Append(Tween::Color(glowRef, WithAlpha(rarity, 1.0f), kSummaryFadeInSeconds));
    reveal.AppendCallback([faceObject] {
        if (GameObject* f = faceObject.Get()) f->SetActive(true);
    });
    reveal.Append(Tween::Alpha(glowRef, 0.0f, kSummaryFadeOutSeconds));
    reveal.AppendCallback([glowRef, release] {
        if (Image* g = glowRef.Get()) g->gameObject().SetActive(false);
        release();
    });
    reveal.OnKill(release);
    reveal.SetRealTime();
    _reveal = reveal;
}

// ---- Chests -------------------------------------------------------------------------------------------------------

void PendingPrize::RevealChest(Image* glow, Image* ballGlow, UIEffects* effects, CanvasGroup* group,
                               bool releaseTouches) {
    // Shared by the chest and the cups card. The chest is fully faded in at 0.8 s while the ball
    // of light goes on fading until 2 s.
    std::function<void()> release = HoldTouches();
    PlayGui(&AudioManager::audioClipUIPendingPrizeChestAppear);
    ShowObject(glow, false);
    Sequence reveal = Sequence::Create(*this);
    if (ballGlow) {
        ballGlow->SetColor(WithAlpha(ballGlow->color, 1.0f));
        ballGlow->gameObject().SetActive(true);
        Ref<Image> ballRef = *ballGlow;
        reveal.Insert(0.0f, Tween::Alpha(ballRef, 0.0f, kChestBallGlowSeconds));
        reveal.InsertCallback(kChestBallGlowSeconds, [ballRef] {
            if (Image* b = ballRef.Get()) b->gameObject().SetActive(false);
        });
    }
    if (effects) {
        // One effects object plays both parts: lines from the start, then interference from 0.1 s.
        // Type and duration are therefore set again before each Animate.
        effects->effectType = UIEffects::EffectType::Lines;
        effects->duration = kChestLinesSeconds;
        effects->Animate();
        Ref<UIEffects> effectsRef = *effects;
        reveal.InsertCallback(kChestInterferenceAt, [effectsRef] {
            if (UIEffects* e = effectsRef.Get()) {
                e->effectType = UIEffects::EffectType::Interference;
                e->duration = kChestInterferenceSeconds;
                e->Animate();
            }
        });
    }
    if (group) {
        group->alpha = 0.0f;
        reveal.Insert(0.0f, Tween::Alpha(Ref<CanvasGroup>(*group), 1.0f, kChestFadeInSeconds));
    }
    if (releaseTouches) {
        // A press is accepted from 1 s, before the ball has gone. The kill handler returns the
        // touches if the reveal is cut short earlier.
        reveal.InsertCallback(kChestTouchesBackAt, release);
        reveal.OnKill(release);
    }
    reveal.SetRealTime();
    _reveal = reveal;
    // The cups card gives its touches back when its cups have landed.
    if (!releaseTouches)
        StartRoutine(FlyCups(_prizeValue.cupPoints.currentPoints, _prizeValue.cupPoints.targetPoints, release));
}

void PendingPrize::RevealCups() {
    RevealChest(cupsChestGlow.Get(), cupsChestBallGlow.Get(), cupsChestEffects.Get(), cupsChestCanvasGroup.Get(),
                false);
}

Routine PendingPrize::FlyCups(int from, int to, std::function<void()> release) {
    co_await WaitRealSeconds{kCupFlightDelay};
    const int total = PlayerStats::instance().GetCupsNeededForChest();
    // Counts through the totals to be shown: from 3 to 5 flies two cups and fills the counter with
    // 4, then 5. When to isn't above from, nothing flies and the touches return after the first
    // wait.
    for (int k = from + 1; k <= to; ++k) {
        Graphic* icon = cupsIcon.Get();
        RectTransform* host = HostPanel();
        if (!icon || !icon->transform().Parent()) break;
        // A copy of the counter's cup appears big in the middle of the screen and drops into the counter.
        GameObject& copy = GameObject::Instantiate(icon->gameObject(), icon->transform().Parent());
        Graphic* flying = copy.GetComponent<Graphic>();
        if (!flying) {
            GameObject::Destroy(copy);
            break;
        }
        glm::vec3 start(0.0f);
        if (host) {
            const std::array<glm::vec3, 4> corners = host->WorldCorners();
            start = (corners[0] + corners[2]) * 0.5f;
        }
        // The copy shares the icon's parent, so both local positions are in one space. Placing the
        // copy at the world start and reading its local position back converts the launch point
        // for the mix below.
        const glm::vec3 landing = icon->transform().LocalPosition();
        copy.transform().SetPosition(start);
        const glm::vec3 launch = copy.transform().LocalPosition();
        flying->SetAlpha(0.0f);
        Ref<Graphic> flyingRef = *flying;
        Ref<Transform> copyRef = copy.transform();
        Sequence flight = Sequence::Create(*this);
        flight.Append(Tween::Alpha(flyingRef, 1.0f, kCupAppearSeconds));
        flight.Join(Tween::Scale(copyRef, kCupFlightGrowth, kCupAppearSeconds));
        // The drop gets what the appearance leaves of the flight, 0.65 - 0.25 = 0.4 s, and the
        // scale shrinks back over the same time and ease.
        flight.Append(
            Tween::Value(*this, 0.0f, 1.0f, kCupFlightSeconds - kCupAppearSeconds, [copyRef, launch, landing](float t) {
                if (auto* r = dynamic_cast<RectTransform*>(copyRef.Get())) {
                    r->SetLocalPositionAnchored(glm::mix(launch, landing, t));
                }
            }).SetEase(Ease::InQuart));
        flight.Join(Tween::Scale(copyRef, 1.0f, kCupFlightSeconds - kCupAppearSeconds).SetEase(Ease::InQuart));
        flight.SetRealTime();
        // Waiting here makes the cups fly one at a time; the counter goes up after the copy has
        // landed and been removed.
        co_await flight;
        if (Transform* t = copyRef.Get()) GameObject::Destroy(t->gameObject());
        FillCups(k);
        // With 10 cups needed, the ninth plays the small sound and the tenth the big one, as does
        // any cup beyond it.
        PlayGui(k >= total ? &AudioManager::audioClipUIPurchaseCarBig
                           : &AudioManager::audioClipUIPendingPrizeCardDisappear01);
    }
    // Leaving the loop early through a break also ends here, so the touches come back even when no
    // cup could fly.
    release();
}

// Runs the burst and then calls `then`, which may be empty. Entries of `fading` may be null.
void PendingPrize::OpenChest(RectTransform* picture, Image* glow, std::vector<CanvasGroup*> fading,
                             std::function<void()> then) {
    PlayGui(&AudioManager::audioClipUIPendingPrizeChestOpen);
    std::function<void()> release = HoldTouches();
    Sequence open = Sequence::Create(*this);
    if (picture) {
        // The chest burns out as it bursts: its pictures turn additive.
        if (additiveMaterial) {
            for (Image* image : picture->gameObject().GetComponentsInChildren<Image>(true)) {
                image->SetMaterial(additiveMaterial);
            }
        }
        open.Insert(0.0f, Tween::Scale(TransformOf(*picture), kChestOpenGrowth, kChestOpenSeconds));
    }
    for (CanvasGroup* group : fading) {
        if (!group) continue;
        group->alpha = 1.0f;
        open.Insert(0.0f, Tween::Alpha(Ref<CanvasGroup>(*group), 0.0f, kChestOpenSeconds));
    }
    if (glow) {
        glow->SetColor(WithAlpha(glow->color, 0.0f));
        glow->transform().SetLocalScale(glm::vec3(1.0f));
        glow->gameObject().SetActive(true);
        Ref<Image> glowRef = *glow;
        open.Insert(0.0f, Tween::Alpha(glowRef, 1.0f, kChestGlowRiseSeconds));
        open.Insert(0.0f, Tween::Scale(TransformOf(*glow), kChestGlowGrowth, kChestGlowRiseSeconds));
        // The glow rises for 0.75 s and fades for 0.2 s, so with a glow the closing callback comes
        // at 0.95 s, well after the picture has faded at 0.5 s.
        open.Insert(kChestGlowRiseSeconds, Tween::Alpha(glowRef, 0.0f, kChestGlowFadeSeconds));
    }
    // `then` runs while the touches are still held. A kill is given the release alone, not `then`.
    open.AppendCallback([then = std::move(then), release] {
        if (then) then();
        release();
    });
    open.OnKill(release);
    open.SetRealTime();
    _reveal = open;
}

void PendingPrize::OpenCupsChest() {
    Ref<PendingPrize> self = *this;
    OpenChest(cupsChest.Get(), cupsChestGlow.Get(), {cupsChestCanvasGroup.Get(), cupsUnlockContainerCanvasGroup.Get()},
              [self] {
                  // The chest's prizes join the queue and are the host's next cards.
                  PlayerStats& player = PlayerStats::instance();
                  const InventoryData* inventory = InventoryData::instance();
                  if (const ChestData* cups = inventory ? inventory->GetChestByIdent(kCupsChestIdent) : nullptr) {
                      cups->ProcessChest("", false, HardcodedChestData::HardcodedChestID::None, 0, 0, false);
                  }
                  player.numCups = 0;
                  ++player.numCupsChestOpened;
                  player.NewChestCupsDate();
                  player.Save(false);
                  if (PendingPrize* card = self.Get()) card->EndPrize();
              });
}

}  // namespace sv
