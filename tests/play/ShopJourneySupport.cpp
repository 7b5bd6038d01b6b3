/*
 * Moves a journey into the shop showcase, scrolls a named card towards the middle of the view and
 * takes pictures at three screen shapes. Entry comes first, as scrolling needs a live ShopContext
 * and the card's object. The two bool helpers report failure by returning false and leave
 * asserting to the caller.
 */
#include "ShopJourney.h"

#include "Journey.h"
#include "app/boot/SceneLoader.h"
#include "content/shop/ShopShowcaseScene.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "shop/ShopContext.h"
#include "shop/ShopScroll.h"

namespace sv {

namespace {

// Each of the two waits gets this limit separately, so a first load may take up to 180 seconds
// before failing.
constexpr double kFirstLoadSeconds = 90.0;

}  // namespace

bool EnterShopShowcase(Journey& journey) {
    if (!journey.WaitForScene(SceneLoader::SCENE_NAME_GAME, kFirstLoadSeconds)) return false;
    if (!journey.WaitFor([] { return !LoadingShows(); }, kFirstLoadSeconds, "the loading screen to leave"))
        return false;
    if (!PlayerStats::instance().isInitialized()) return false;
    SceneManager::Current().LoadSceneAsync(kShopShowcaseScene);
    if (!journey.WaitForScene(kShopShowcaseScene, 10.0)) return false;
    journey.Seconds(0.5);
    return true;
}

void ShotsAtEveryShape(Journey& journey, const std::string& label) {
    const glm::ivec2 original = journey.ScreenSize();
    const std::pair<const char*, glm::ivec2> shapes[] = {
        {"4x3", {960, 720}}, {"16x9", {1280, 720}}, {"20x9", {1600, 720}}};
    for (const auto& [name, size] : shapes) {
        journey.Resize(size);
        journey.Frames(3);
        journey.Shot(label + "-" + name);
    }
    // Callers touch fixed pixel positions afterwards, so the size found on entry has to return.
    journey.Resize(original);
    journey.Frames(2);
}

}  // namespace sv

namespace sv {

bool ScrollShopTo(Journey& journey, const std::string& card) {
    ShopContext* context = ShopContext::instance.Get();
    ShopScroll* scroll = context ? context->shopScroll.Get() : nullptr;
    GameObject* go = GameObject::Find(card);
    if (!scroll || !go) return false;
    RectTransform& content = *scroll->scrollContent;
    const float height = content.Size().y;
    const float view = scroll->scrollViewport->Size().y;
    // The card's centre, measured down from the content's top, brought to the middle of the view.
    const glm::vec3 local = content.InverseTransformPoint(go->transform().Position());
    const float fromTop = content.LocalRect().y + height - local.y;
    const float range = height - view;
    // Position 1 is the top and 0 the bottom: height 2000, view 600 and fromTop 1000 give 1 - 700
    // / 1400 = 0.5. Cards near either end clamp and stay off centre, yet the result is still true;
    // content shorter than the view stays at the top.
    const float p = range > 0.0f ? std::clamp(1.0f - (fromTop - view * 0.5f) / range, 0.0f, 1.0f) : 1.0f;
    // Leftover inertia would otherwise carry the content away from the position set next.
    scroll->scroll->StopMovement();
    scroll->scroll->SetNormalizedPosition({0.0f, p});
    journey.Frames(3);
    return true;
}

}  // namespace sv
