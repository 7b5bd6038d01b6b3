/*
 * Walks the race's list of performed tricks with one index and puts the start results on a single
 * banner. Update is a small state machine that takes one step a frame: open the banner, refresh
 * the quantity, start the fade, close. The banner's active flag and _playingOut hold the state
 * between frames.
 */
#include "racehud/hud/HUDTricks.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "race/GameManager.h"
#include "race/Trick.h"
#include "ui/Label.h"
#include "ui/LocalizationUtil.h"

namespace sv {

namespace {

bool IsStartResult(Trick::TrickType type) {
    using T = Trick::TrickType;
    return type == T::GoodStart || type == T::SlowStart || type == T::WheelspinStart || type == T::PerfectStart;
}

}  // namespace

void HUDTricks::Start() {
    // The banner must begin inactive, since Update takes an inactive banner as one still to be
    // filled and opened.
    if (Transform* r = root.Get()) {
        if (CanvasGroup* g = r->gameObject().GetComponent<CanvasGroup>()) _rootCanvasGroup = *g;
        r->gameObject().SetActive(false);
    }
}

void HUDTricks::Update() {
    GameManager* game = GameManager::Current();
    Transform* r = root.Get();
    if (!game || !r) return;
    const auto& tricks = game->performedTricks;
    // The index only moves forward. With a drift and then a good start in the list it goes from 0
    // to 1; with no start result it rests at the list's size until more tricks are added.
    while (currentTrickIndex < static_cast<int>(tricks.size()) &&
           !IsStartResult(tricks[static_cast<std::size_t>(currentTrickIndex)]->type)) {
        ++currentTrickIndex;
    }
    if (currentTrickIndex >= static_cast<int>(tricks.size())) return;
    const Trick& trick = *tricks[static_cast<std::size_t>(currentTrickIndex)];
    GameObject& banner = r->gameObject();
    if (!banner.ActiveSelf()) {
        if (Image* background = imageBackground.Get()) {
            glm::vec4 c = trick.GetBackgroundColor();
            background->SetColor({c.x, c.y, c.z, background->color.w});
        }
        if (Label* name = textTrickName.Get()) name->SetText(LocalizationUtil::Get(trick.GetLocalizationKey()));
        if (Label* quantity = textTrickQuantity.Get()) {
            quantity->SetText(trick.quantity > 0 ? std::to_string(trick.quantity) : "");
        }
        // The previous fade left the alpha at 0.
        if (CanvasGroup* g = _rootCanvasGroup.Get()) g->alpha = 1.0f;
        _playingOut = false;
        banner.SetActive(true);
        return;
    }
    if (!trick.isFinished) {
        if (Label* quantity = textTrickQuantity.Get()) quantity->SetText(std::to_string(trick.quantity));
        return;
    }
    if (!_playingOut) {
        _playingOut = true;
        if (CanvasGroup* g = _rootCanvasGroup.Get()) {
            // The tween calls these lambdas after Update has returned, so they capture the Ref by
            // value and not a local by reference.
            Ref<CanvasGroup> group = *g;
            _out = Tween::To<float>(
                *g, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, 0.0f, kOutSeconds);
        }
        return;
    }
    // Closing waits for the fade; moving the index last lets the next frame look for another start
    // result.
    if (_out.IsActive()) return;
    banner.SetActive(false);
    _playingOut = false;
    ++currentTrickIndex;
}

}  // namespace sv
