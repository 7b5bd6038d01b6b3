/*
 * Presents the player's queue of pending prizes card by card and, when two or more are left at the
 * end, sums them up in a grid. Show records the state of the menu, map and camera, then ShowNext
 * builds a card and hands it callbacks; the card's end callback leads back to ShowNext. A one-time
 * prize leaves the queue as soon as its card is built, while the others stay for the summary. Once
 * the index passes the end, the queue is emptied and saved, and Hide puts the recorded state back
 * before it runs the caller's callback.
 */
#include "menu/prizes/MenuPendingPrizesPanel.h"

#include <cmath>

#include "app/analytics/AnalyticsManager.h"
#include "app/audio/AudioManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "menu/MenuManager.h"
#include "menu/prizes/PendingPrize.h"
#include "ui/ButtonCommon.h"
#include "ui/Label.h"
#include "visuals/MenuBackgroundCamera.h"

namespace sv {

namespace {

constexpr int kMaxSingleRow = 4;

void ShowObject(Component* c, bool show) {
    if (c) c->gameObject().SetActive(show);
}

}  // namespace

// ---- Summary ------------------------------------------------------------------------------------------------------

PendingPrizesSummary::Parameters PendingPrizesSummary::GetParameters(int n, glm::vec2 size) {
    // Five cards give rows of 3 and 2, so in a 900 by 400 rectangle a cell is 300 wide and 200
    // high. The second row keeps the cell width of the fuller first one.
    Parameters p;
    if (n >= 1 && n <= kMaxSingleRow) {
        p.row01Count = n;
        p.row02Count = 0;
    } else {
        p.row01Count = (n + 1) / 2;
        p.row02Count = n / 2;
    }
    // An empty grid has no columns; the floor of one keeps the next line from dividing by zero.
    const int columns = std::max(1, std::max(p.row01Count, p.row02Count));
    p.width = size.x / float(columns);
    p.height = p.row02Count > 0 ? size.y * 0.5f : size.y;
    return p;
}

void PendingPrizesSummary::Populate(const std::vector<PrizeValue>& prizes) {
    if (AudioManager* audio = AudioManager::instance.Get(); audio && audio->audioClipUIPendingPrizeSummary) {
        AudioManager::PlayOneShot(audio->audioClipUIPendingPrizeSummary, audio->guiSource.Get(),
                                  AudioManager::AudioGroup::None);
    }
    GameObject* source = cardTemplate.Get();
    if (!source) return;
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        GameObject& card = GameObject::Instantiate(*source, &transform());
        card.SetActive(true);
        if (PendingPrize* prize = card.GetComponent<PendingPrize>()) {
            // Delays grow with the index: at 0.1 seconds between cards the first starts at 0 and
            // the fourth at 0.3.
            prize->PopulateForSummary(prizes[i], delayBetweenCards * float(i));
        }
    }
    Layout();
}

void PendingPrizesSummary::LateUpdate() {
    // Repeated here so that the cells follow a change in the rectangle's size or in the number of
    // children.
    Layout();
}

void PendingPrizesSummary::Layout() {
    auto& rect = static_cast<RectTransform&>(transform());
    const std::vector<Transform*> cards = transform().Children();
    const Parameters p = GetParameters(int(cards.size()), rect.Size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
        auto* card = dynamic_cast<RectTransform*>(cards[i]);
        if (!card) continue;
        const int index = int(i);
        const bool first = index < p.row01Count;
        const int column = first ? index : index - p.row01Count;
        const int rowCount = first ? p.row01Count : p.row02Count;
        const float rowOffset = first ? 0.0f : -1.0f;
        // Both anchors sit at the parent's centre, so the size delta is the whole cell size and
        // positions are measured from that centre.
        card->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
        card->SetSizeDelta({p.width, p.height});
        // Centres the row whatever its count. With cells 300 wide, three cards land at -300, 0 and
        // 300, and two at -150 and 150.
        const float x = p.width * 0.5f + (float(column) - float(rowCount) * 0.5f) * p.width;
        // Two rows of height 200 sit at 100 and -100; a single row sits at 0.
        const float y = (p.row02Count > 0 ? p.height * 0.5f : 0.0f) + p.height * rowOffset;
        card->SetAnchoredPosition({x, y});
    }
}

// ---- Panel --------------------------------------------------------------------------------------------------------

bool MenuPendingPrizesPanel::IsOneTimeShow(const PrizeValue& prize) {
    const int kind = static_cast<int>(prize.type);
    // Tests a range of enumerator values, so the order of PrizeType matters: a kind placed between
    // Car and LeaguePoints becomes one-time and leaves the queue once shown.
    return kind >= static_cast<int>(PrizeType::Car) && kind <= static_cast<int>(PrizeType::LeaguePoints);
}

GameObject* MenuPendingPrizesPanel::MapContainer() {
    MenuManager* menu = MenuManager::instance.Get();
    return menu ? menu->mapContainer.Get() : nullptr;
}

bool MenuPendingPrizesPanel::IsShowing() const {
    const Transform* p = panel.Get();
    return p && p->gameObject().ActiveSelf();
}

PendingPrize* MenuPendingPrizesPanel::CurrentCard() const {
    RectTransform* root = prizeRoot.Get();
    if (!root) return nullptr;
    for (Transform* child : root->Children()) {
        if (PendingPrize* card = child->gameObject().GetComponent<PendingPrize>()) return card;
    }
    return nullptr;
}

void MenuPendingPrizesPanel::Show(std::function<void()> callback) {
    if (GameObject* map = MapContainer()) {
        // The state found here is what Hide puts back, so Show and Hide must alternate: a second
        // Show would record the panel's own changes.
        _wasMapContainerActive = map->ActiveSelf();
        map->SetActive(true);
    }
    _callback = std::move(callback);
    if (MenuBackgroundCamera* bg = backgroundCamera.Get()) {
        _cameraEnabled = bg->foregroundCameraEnabled;
        _blurEnabled = bg->blurEnabled;
    }
    if (RectTransform* menu = menuContainer.Get()) {
        _menuContainerWasActive = menu->gameObject().ActiveSelf();
        menu->gameObject().SetActive(false);
    }
    if (Transform* p = panel.Get()) p->gameObject().SetActive(true);
    if (!PlayerStats::instance().pendingPrizes.empty()) {
        if (MenuBackgroundCamera* bg = backgroundCamera.Get()) bg->EnableForegroundCameraAndBlur(true, false);
    }
    // ShowNext steps the index before it reads the queue, so -1 makes the first card index 0. With
    // an empty queue it goes straight to Hide, and the callback runs before Show returns.
    _currentIndex = -1;
    ShowNext();
}

void MenuPendingPrizesPanel::ClearPrizeRoot() {
    RectTransform* root = prizeRoot.Get();
    if (!root) return;
    // Walks a copy of the child list, because destroying children may change the list itself.
    for (Transform* child : std::vector<Transform*>(root->Children())) {
        // The viewer goes back to its owner before the next card borrows it.
        if (PendingPrize* card = child->gameObject().GetComponent<PendingPrize>()) card->RestoreViewer();
        GameObject::Destroy(child->gameObject());
        child->gameObject().SetActive(false);
    }
}

void MenuPendingPrizesPanel::FadePrompts(float alpha) {
    CanvasGroup* group = labelsCanvasGroup.Get();
    if (!group) return;
    Ref<CanvasGroup> target = *group;
    // Starts from the present alpha, so turning a half-done fade around does not jump. The Ref
    // covers a group that goes away while the tween runs.
    Tween::Value(*this, group->alpha, alpha, kPromptFadeSeconds, [target](float a) {
        if (CanvasGroup* g = target.Get()) g->alpha = a;
    }).SetRealTime();
}

void MenuPendingPrizesPanel::ShowNext() {
    PlayerStats& player = PlayerStats::instance();
    ++_currentIndex;
    ClearPrizeRoot();
    ShowObject(okButton.Get(), false);
    std::vector<PrizeValue>& queue = player.pendingPrizes;
    const int n = int(queue.size());
    if (_currentIndex >= n) {
        // Only the first step past the end builds the summary. With three prizes left, index 3
        // shows it, and the next call, at index 4, falls through to empty the queue and close.
        if (_currentIndex == n && n >= 2 && summaryTemplate && prizeRoot) {
            GameObject& summary = GameObject::Instantiate(*summaryTemplate, prizeRoot.Get());
            static_cast<RectTransform&>(summary.transform()).Stretch();
            summary.SetActive(true);
            // The summary holds its own copy: the queue is emptied when it is confirmed.
            if (PendingPrizesSummary* grid = summary.GetComponent<PendingPrizesSummary>()) grid->Populate(queue);
            ShowObject(okButton.Get(), true);
            ShowObject(tapToOpenLabel.Get(), false);
            ShowObject(tapToGetLabel.Get(), false);
            return;
        }
        queue.clear();
        player.Save(false);
        Hide();
        return;
    }
    // The card keeps a copy of its prize: a one-time prize leaves the queue below while the card still shows it.
    const PrizeValue prize = queue[std::size_t(_currentIndex)];
    if (cardTemplate && prizeRoot) {
        GameObject& object = GameObject::Instantiate(*cardTemplate, prizeRoot.Get());
        static_cast<RectTransform&>(object.transform()).Stretch();
        object.SetActive(true);
        ShowObject(tapToOpenLabel.Get(), prize.type == PrizeType::Chest);
        ShowObject(tapToContinueLabel.Get(), prize.type == PrizeType::UnlockCar);
        ShowObject(tapToGetLabel.Get(), prize.type != PrizeType::Chest && prize.type != PrizeType::UnlockCar);
        // Cleared before the card is populated, because that may call back at once to fade the
        // prompts in from this alpha.
        if (CanvasGroup* group = labelsCanvasGroup.Get()) group->alpha = 0.0f;
        if (PendingPrize* card = object.GetComponent<PendingPrize>()) {
            card->flashContainer = flashContainer;
            if (ButtonCommon* button = card->buttonCommon.Get()) {
                button->callback.Subscribe(card, &PendingPrize::OnButtonPressed);
            }
            Ref<MenuPendingPrizesPanel> self = *this;
            card->PopulateAndAnimate(
                prize,
                [self] {
                    if (auto* p = self.Get()) p->FadePrompts(1.0f);
                },
                [self] {
                    if (auto* p = self.Get()) p->FadePrompts(0.0f);
                },
                [self] {
                    if (auto* p = self.Get()) p->ShowNext();
                });
        }
    }
    // Removing the shown prize moves the next one into its place, so the index steps back too.
    // With a one-time A in front of B, the index goes from 0 to -1 and the next call shows B at 0.
    if (IsOneTimeShow(prize) && _currentIndex < int(queue.size())) {
        queue.erase(queue.begin() + _currentIndex);
        --_currentIndex;
        player.Save(false);
    }
    AnalyticsManager& analytics = AnalyticsManager::instance();
    if (prize.type == PrizeType::Chest) analytics.SendEvent(AnalyticsManager::Event::ftue_pack);
    if (prize.type == PrizeType::Car) analytics.SendEvent(AnalyticsManager::Event::ftue_new_car_obtained);
}

void MenuPendingPrizesPanel::OnPanelClicked() {
    ButtonCommon* ok = okButton.Get();
    // While the OK button shows, a tap elsewhere on the panel does nothing, so the summary cannot
    // be skipped by a stray tap.
    if (ok && ok->gameObject().ActiveSelf()) return;
    if (PendingPrize* card = CurrentCard()) {
        // The card's own button is pressed, with its click.
        if (ButtonCommon* button = card->buttonCommon.Get()) {
            button->OnPressed();
        } else {
            card->OnButtonPressed();
        }
        return;
    }
    ShowNext();
}

void MenuPendingPrizesPanel::Hide() {
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::ftue_end_prizes);
    // Puts back what was recorded instead of forcing it on: a menu that was hidden before Show
    // stays hidden.
    if (RectTransform* menu = menuContainer.Get()) menu->gameObject().SetActive(_menuContainerWasActive);
    if (GameObject* map = MapContainer()) map->SetActive(_wasMapContainerActive);
    if (Transform* p = panel.Get()) p->gameObject().SetActive(false);
    if (MenuBackgroundCamera* bg = backgroundCamera.Get())
        bg->EnableForegroundCameraAndBlur(_cameraEnabled, _blurEnabled);
    // The callback is moved out and the member cleared before the call, so a callback that calls
    // Show again keeps the new one stored there.
    std::function<void()> callback = std::move(_callback);
    _callback = nullptr;
    if (callback) callback();
}

}  // namespace sv
