/*
 * Plays queued chest flights one at a time: DequeueAnimation copies a chest's picture, shows it in
 * the middle of the layer and moves it to its slot, then Land swaps the copy for a glow and asks
 * for the next entry. Nothing starts until Show has run; from then on EnqueueAnimation also tries
 * to start a flight. The _isDoingAnimation flag keeps two flights from overlapping, and touches
 * are turned off when a flight starts and back on when it lands.
 */
#include "shop/NewChestPanel.h"

#include "app/audio/AudioManager.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "shop/ChestSlot.h"
#include "shop/ShopPictures.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"

namespace sv {

namespace {

// Takes a pointer to member so that the caller can name a clip without touching the manager, which
// may be absent. With no manager or no clip it stays silent.
void PlaySound(AudioManager::Clip AudioManager::*clip) {
    AudioManager* audio = AudioManager::instance.Get();
    if (audio && audio->*clip) AudioManager::PlayOneShot(audio->*clip, nullptr, AudioManager::AudioGroup::None);
}

// White is used when the catalogue, the chest or its rarity is not found, so both glows still have
// a colour.
glm::vec4 ChestColor(const std::string& chestIdent) {
    const InventoryData* inventory = InventoryData::instance();
    const ChestData* chest = inventory ? inventory->GetChestByIdent(chestIdent) : nullptr;
    const RarityData* rarity = chest ? inventory->GetRarityByType(chest->rarityType) : nullptr;
    return rarity ? rarity->color : glm::vec4(1.0f);
}

}  // namespace

void NewChestPanel::OnDestroy() {
    // Chests still waiting are dropped here and their callbacks do not run.
    _animationsQueue.clear();
}

// The end callback runs when the queue is found empty, so with nothing queued it runs inside this
// call.
void NewChestPanel::Show(std::function<void()> endCallback) {
    _endCallback = std::move(endCallback);
    _shown = true;
    DequeueAnimation();
}

void NewChestPanel::EnqueueAnimation(ChestSlot& slot, std::function<void()> endCallback) {
    _animationsQueue.push_back({Ref<ChestSlot>(&slot), std::move(endCallback)});
    // Slots that queue after the panel was shown fly in at once.
    if (_shown) DequeueAnimation();
}

void NewChestPanel::DequeueAnimation() {
    if (_animationsQueue.empty()) {
        // The callback is moved out and the field cleared before the call, so it runs once and may
        // itself call Show with a new one.
        if (auto callback = std::move(_endCallback)) {
            _endCallback = nullptr;
            callback();
        }
        return;
    }
    // During a flight the entry stays queued; Land clears the flag and comes back here.
    if (_isDoingAnimation) return;
    Animation entry = std::move(_animationsQueue.front());
    _animationsQueue.pop_front();
    ChestSlot* slot = entry.chestSlot.Get();
    const ChestSlotStats* record = slot ? slot->chestSlotStats() : nullptr;
    RectTransform* layer = flightLayer ? flightLayer.Get() : dynamic_cast<RectTransform*>(&transform());
    GameObject* original = record ? ShopPictures::Find(record->chestIdent) : nullptr;
    // An entry that cannot be flown still gets its callback, so a caller waiting on it can go on,
    // and the next entry is tried at once.
    if (!slot || !record || !layer || !original) {
        if (entry.endCallback) entry.endCallback();
        DequeueAnimation();
        return;
    }
    _isDoingAnimation = true;
    if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->DisableTouches(*this);
    const glm::vec4 color = ChestColor(record->chestIdent);
    // Read after the pop, so it is true when nothing waits behind this chest; Land then fades the
    // dark background out. With two chests queued, the first flight gets false and the second
    // true.
    const bool last = _animationsQueue.empty();

    GameObject& copy = GameObject::Instantiate(*original, layer);
    auto& rect = static_cast<RectTransform&>(copy.transform());
    // Dividing by the layer's horizontal world scale turns the slot's size into the layer's own
    // units: 300 at a scale of 1.5 becomes 200. The lower bound keeps a zero scale from dividing
    // by zero.
    const glm::vec2 size = slot->GetChestContainerSize() / std::max(0.0001f, layer->LocalToWorld()[0][0]);
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetLocalScale(glm::vec3(kStartScale));
    rect.SetAnchoredPosition({0.0f, 0.0f});
    auto& group = copy.AddComponent<CanvasGroup>();
    group.alpha = 0.0f;
    group.blocksRaycasts = false;
    copy.SetActive(true);
    Ref<RectTransform> copyRef(&rect);

    if (Image* flash = glow.Get()) {
        flash->SetColor({color.x, color.y, color.z, 0.0f});
        // The glow lasts 0.15 + 0.65 = 0.8 seconds, so it is gone before the chest lands at 0.25 +
        // 0.8 = 1.05 seconds.
        Sequence glowSequence = Sequence::Create(*this);
        glowSequence.Append(Tween::Alpha(glow, 1.0f, kGlowInSeconds));
        glowSequence.Append(Tween::Alpha(glow, 0.0f, kGlowOutSeconds));
        glowSequence.SetRealTime(true);
    }
    PlaySound(&AudioManager::audioClipUIPendingPrizeCardAppear);
    // The target is read once, before the flight, so a slot that moves meanwhile is not followed.
    const glm::vec3 target = slot->chestContainer ? slot->chestContainer->Position() : slot->transform().Position();
    Sequence flight = Sequence::Create(*this);
    flight.Append(Tween::Alpha(Ref<CanvasGroup>(&group), 1.0f, kFadeInSeconds));
    if (darkBackground) flight.Join(Tween::Alpha(darkBackground, kDarkAlpha, kFadeInSeconds));
    flight.Append(Tween::Position(Ref<Transform>(&rect), target, kFlightSeconds).SetEase(Ease::InQuart));
    flight.Join(Tween::Scale(Ref<Transform>(&rect), glm::vec3(1.0f), kFlightSeconds).SetEase(Ease::InQuart));
    flight.SetRealTime(true);
    flight.OnComplete([this, entry, copyRef, color, last] { Land(entry, copyRef, color, last); });
}

void NewChestPanel::Land(Animation entry, Ref<RectTransform> copy, glm::vec4 color, bool last) {
    PlaySound(&AudioManager::audioClipUIPurchaseCarBig);
    // This must come before the DequeueAnimation call below, which would otherwise return and
    // leave the remaining chests waiting.
    _isDoingAnimation = false;
    glm::vec3 where{0.0f};
    glm::vec2 size{0.0f};
    // Place and size are read before the copy is destroyed, because the landing glow takes them
    // over.
    if (RectTransform* flown = copy.Get()) {
        where = flown->Position();
        size = flown->SizeDelta();
        GameObject::Destroy(flown->gameObject());
    }
    if (entry.endCallback) entry.endCallback();
    if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->EnableTouches(*this);
    if (last && darkBackground) Tween::Alpha(darkBackground, 0.0f, kFadeInSeconds).SetRealTime(true);
    RectTransform* layer = flightLayer ? flightLayer.Get() : dynamic_cast<RectTransform*>(&transform());
    if (GameObject* original = ShopPictures::Find(ShopPictures::kLandingGlow); original && layer) {
        GameObject& landing = GameObject::Instantiate(*original, layer);
        auto& rect = static_cast<RectTransform&>(landing.transform());
        rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        rect.SetSizeDelta(size);
        rect.SetLocalScale(glm::vec3(1.0f));
        landing.SetActive(true);
        rect.SetPosition(where);
        if (auto* image = landing.GetComponentInChildren<Image>(true)) {
            image->SetColor({color.x, color.y, color.z, 1.0f});
            Tween::Alpha(Ref<Image>(image), 0.0f, kLandingGlowSeconds).SetRealTime(true);
        }
        // The glow grows to 1.5 times its size while it fades over the same 0.75 seconds, then is
        // destroyed. The next flight does not wait for it.
        Tween::Scale(Ref<Transform>(&rect), glm::vec3(kLandingGlowScale), kLandingGlowSeconds)
            .SetRealTime(true)
            .OnComplete([ref = Ref<RectTransform>(&rect)] {
                if (RectTransform* r = ref.Get()) GameObject::Destroy(r->gameObject());
            });
    }
    DequeueAnimation();
}

}  // namespace sv
