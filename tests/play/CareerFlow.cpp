#include "CareerFlow.h"

#include <gtest/gtest.h>

#include "Journey.h"
#include "app/boot/SceneLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "menu/MenuManager.h"
#include "menu/prizes/MenuPendingPrizesPanel.h"
#include "racehud/hud/HUDManager.h"
#include "racehud/results/TricksResume.h"
#include "ui/ButtonCommon.h"

namespace sv {

bool LoadingShows() {
    return SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_LOADING) != nullptr;
}

bool MenuShows() {
    Scene* menu = SceneManager::Current().GetSceneByName(SceneLoader::SCENE_NAME_MENU);
    return menu && menu->isLoaded && !LoadingShows() && MenuManager::instance.Get();
}

HUDManager* Hud() {
    return HUDManager::Current();
}

MenuPendingPrizesPanel* PrizePanel() {
    MenuManager* menu = MenuManager::instance.Get();
    return menu ? menu->pendingPrizesPanel.Get() : nullptr;
}

void ContinueToNextScene(Journey& journey) {
    ASSERT_TRUE(journey.WaitFor(
        [&] {
            if (LoadingShows()) return true;
            HUDManager* hud = Hud();
            GameObject* next = hud ? hud->continueButton.Get() : nullptr;
            if (next && next->ActiveInHierarchy() && journey.WhyNotTappable(next->Path()).empty()) {
                journey.Tap(next->Path());
            }
            TricksResume* tricks = hud ? hud->tricksResume.Get() : nullptr;
            ButtonCommon* money = tricks ? tricks->_continueButton.Get() : nullptr;
            if (money && money->gameObject().ActiveInHierarchy() &&
                journey.WhyNotTappable(money->gameObject().Path()).empty()) {
                journey.Tap(money->gameObject().Path());
            }
            return LoadingShows();
        },
        60.0, "the results to lead on"));
}

}  // namespace sv
