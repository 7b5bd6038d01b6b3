/*
 * Shows the finish banner on the victory event and hides it again after kShownSeconds, listening
 * only while enabled.
 */
#include "content/racehud/CrossLineBannerTrigger.h"

#include "core/EventManager.h"
#include "engine/scene/GameObject.h"

namespace sv {

void CrossLineBannerTrigger::OnEnable() {
    EventManager::Subscribe(&EventManager::onGameVictory, this, &CrossLineBannerTrigger::OnGameVictory);
}

void CrossLineBannerTrigger::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onGameVictory, this, &CrossLineBannerTrigger::OnGameVictory);
}

void CrossLineBannerTrigger::OnGameVictory() {
    GameObject* shown = banner.Get();
    if (!shown) return;
    shown->SetActive(true);
    Invoke(
        [this] {
            // Asked for again rather than captured as a pointer, since the banner may be gone by
            // then.
            if (GameObject* go = banner.Get()) go->SetActive(false);
        },
        kShownSeconds);
}

}  // namespace sv
