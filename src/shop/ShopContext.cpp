/*
 * Publishes the scene's shop component through a static reference and forwards prize and video
 * requests to services outside the shop. The first component to awake holds the reference and owns
 * the shortfall windows until it is destroyed. The static calls cope with a missing context,
 * presenter or video service by returning null or false, or by answering the callback at once.
 */
#include "shop/ShopContext.h"

#include "app/services/ads/VideoRewardManager.h"
#include "shop/ShopContent.h"
#include "shop/ShortfallWindows.h"
#include "ui/window/WindowManager.h"

namespace sv {

Ref<ShopContext> ShopContext::instance;

void ShopContext::Awake() {
    if (instance.Get() && instance.Get() != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    instance = Ref<ShopContext>(this);
    InstallShortfallWindows();
}

void ShopContext::Start() {
    // The shop fills its cards on the scene's first frame, ready before the panel is first shown.
    if (ShopContent* content = shopContent.Get()) content->Initialize();
}

void ShopContext::OnDestroy() {
    // A duplicate that Awake turned away must not clear the live instance or uninstall its
    // windows.
    if (instance.Get() != this) return;
    instance = {};
    UninstallShortfallWindows();
}

WindowManager* ShopContext::Windows() {
    ShopContext* context = instance.Get();
    return context ? context->windowManager.Get() : nullptr;
}

void ShopContext::ShowPendingPrizes(std::function<void()> done) {
    if (presentPendingPrizes) {
        presentPendingPrizes(std::move(done));
        return;
    }
    if (done) done();
}

bool ShopContext::IsVideoAvailable(std::string_view placement) {
    VideoRewardManager* videos = VideoRewardManager::instance.Get();
    return videos && videos->IsVideoRequestAvailable(std::string(placement));
}

void ShopContext::PlayVideo(std::string_view placement, std::function<void(bool watched)> done) {
    VideoRewardManager* videos = VideoRewardManager::instance.Get();
    if (!videos || !videos->IsVideoRequestAvailable(std::string(placement))) {
        if (done) done(false);
        return;
    }
    videos->RequestAndPlayVideo(true, std::string(placement), [done](bool watched) {
        if (done) done(watched);
    });
}

}  // namespace sv
