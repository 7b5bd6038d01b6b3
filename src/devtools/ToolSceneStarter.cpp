/*
 * A scene's data is prepared in a fixed order, languages, default preferences, catalogue and then
 * progress, before its content is switched on. Start does the loading, and Update waits for the
 * progress to be ready and activates the content.
 */
#include "devtools/ToolSceneStarter.h"

#include "app/assets/AssetBundleManager.h"
#include "data/catalogue/InventoryData.h"
#include "data/progress/PlayerStats.h"
#include "data/save/PlayerPrefsHelper.h"
#include "engine/assets/AssetBundle.h"
#include "engine/scene/GameObject.h"
#include "ui/Localization.h"
#include "ui/LocalizationUtil.h"

namespace sv {

bool ToolSceneStarter::IsProgressReady() {
    return PlayerStats::instance().isInitialized();
}

namespace {

/// The texts of every language, from the common bundle, as the splash loads them on a normal start.
void LoadLanguages() {
    // Texts that are already loaded are kept; without a bundle manager or the bundle, none are
    // loaded.
    if (Localization::IsLoaded()) return;
    AssetBundleManager* bundles = AssetBundleManager::instance.Get();
    std::shared_ptr<AssetBundle> common =
        bundles ? bundles->LoadBundle(AssetBundleManager::GetCommonBundleName(), AssetBundleManager::GROUPCOMMON)
                : nullptr;
    if (common) Localization::LoadBundle(*common);
}

}  // namespace

void ToolSceneStarter::Start() {
    LoadLanguages();
    if (Localization::IsLoaded()) Localization::SetActiveLanguage(LocalizationUtil::GetCurrentLanguage());
    PlayerPrefsHelper::SetDefaultValuesIfNotExists();
    InventoryData::instance();
    // Progress that is already loaded is left as it is, not read again.
    if (!IsProgressReady()) PlayerStats::instance().Load();
}

void ToolSceneStarter::Update() {
    GameObject* shown = content.Get();
    // The content's own active flag doubles as the mark that the work is done.
    if (!shown || shown->ActiveSelf() || !IsProgressReady()) return;
    // Set before the activation, because components under the content may read the progress as
    // they wake.
    PlayerStats::instance().isGameTutorialComplete = true;
    shown->SetActive(true);
}

}  // namespace sv
