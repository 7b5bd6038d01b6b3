/*
 * Starts the game's first load: the session count goes up before the start event is sent, and a
 * routine then loads the texts, picks the language and calls the loader. The language is set
 * before LoadFirstScene, so the scenes that follow find it in place.
 */
#include "app/boot/Splash.h"

#include "app/analytics/AnalyticsManager.h"
#include "app/assets/AssetBundleManager.h"
#include "app/boot/SceneLoader.h"
#include "engine/assets/AssetBundle.h"
#include "ui/Localization.h"
#include "ui/LocalizationUtil.h"

namespace sv {

void Splash::Start() {
    AnalyticsManager::SetSessions(AnalyticsManager::GetSessions() + 1);
    AnalyticsManager::instance().SendEvent(AnalyticsManager::Event::start_app);
    StartRoutine(BeginFirstLoad());
}

void Splash::LoadLanguages() {
    if (Localization::IsLoaded()) return;
    AssetBundleManager* bundles = AssetBundleManager::instance.Get();
    std::shared_ptr<AssetBundle> common =
        bundles ? bundles->LoadBundle(AssetBundleManager::GetCommonBundleName(), AssetBundleManager::GROUPCOMMON)
                : nullptr;
    if (!common) return;
    // A common bundle without any locales is not handed to Localization, which then stays
    // unloaded, and BeginFirstLoad skips the choice of language.
    bool hasLocales = false;
    for (const std::string& name : common->AssetNames()) hasLocales = hasLocales || name.starts_with("locales/");
    if (hasLocales) Localization::LoadBundle(*common);
}

Routine Splash::BeginFirstLoad() {
    co_await NextFrame{};
    LoadLanguages();
    if (Localization::IsLoaded()) Localization::SetActiveLanguage(LocalizationUtil::GetCurrentLanguage());
    if (SceneLoader* loader = SceneLoader::instance.Get()) loader->LoadFirstScene();
}

}  // namespace sv
