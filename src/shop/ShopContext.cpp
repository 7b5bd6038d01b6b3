#include "shop/ShopContext.h"

#include "shop/ShortfallWindows.h"
#include "ui/LoadingAndTouchSwallower.h"
#include "ui/TouchSwallower.h"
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

void ShopContext::OnDestroy() {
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
    return isVideoAvailable && isVideoAvailable(placement);
}

void ShopContext::PlayVideo(std::string_view placement, std::function<void(bool watched)> done) {
    if (!playVideo || !IsVideoAvailable(placement)) {
        if (done) done(false);
        return;
    }
    playVideo(placement, std::move(done));
}

void ShopContext::BlockTouches() {
    if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->DisableTouches();
}

void ShopContext::UnblockTouches() {
    if (TouchSwallower* blocker = LoadingAndTouchSwallower::SharedBlocker()) blocker->EnableTouches();
}

}  // namespace sv
