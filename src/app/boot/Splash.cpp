#include "app/boot/Splash.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/boot/SceneLoader.h"

namespace sv {

void Splash::Start() {
    AnalyticsManager::SetSessions(AnalyticsManager::GetSessions() + 1);
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::start_app);
    StartRoutine(BeginFirstLoad());
}

Routine Splash::BeginFirstLoad() {
    co_await NextFrame{};
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadFirstScene();
}

}  // namespace sv
