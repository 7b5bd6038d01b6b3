/*
 * Asks for a rating in a window whose car picture is animated by the global window events, not by
 * the window itself. The picture starts transparent, slides and fades in when this window opens,
 * and fades out when it closes. Either button records that the player was asked, and only OK goes
 * on to the review.
 */
#include "menu/WindowRateUs.h"

#include "app/services/platform/PlatformServices.h"
#include "core/EventManager.h"
#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "ui/window/Window.h"

namespace sv {

void WindowRateUs::Awake() {
    if (Image* picture = _carPicture.Get()) picture->color.w = 0.0f;
    EventManager::Subscribe(&EventManager::onWindowWillOpen, this, &WindowRateUs::OnWindowWillOpen);
    EventManager::Subscribe(&EventManager::onWindowWillClose, this, &WindowRateUs::OnWindowWillClose);
}

void WindowRateUs::OnDestroy() {
    // Must mirror the two subscriptions in Awake, which pass a raw `this` that is about to become
    // invalid.
    EventManager::Unsubscribe(&EventManager::onWindowWillOpen, this, &WindowRateUs::OnWindowWillOpen);
    EventManager::Unsubscribe(&EventManager::onWindowWillClose, this, &WindowRateUs::OnWindowWillClose);
    if (_slide) _slide->Kill();
}

void WindowRateUs::OnWindowWillOpen(Window* window, float delay) {
    Image* picture = _carPicture.Get();
    // The event is raised for other windows too, so only the one holding this content may start
    // the slide.
    if (!picture || !window || window != GetWindow()) return;
    Transform& t = picture->transform();
    const glm::vec3 rest = t.LocalPosition();
    const auto* rect = dynamic_cast<const RectTransform*>(&t);
    const float width = rect ? rect->Size().x : 0.0f;
    // The picture starts a tenth of its width to the left of its resting place: 40 units for a
    // width of 400. Without a RectTransform the width is 0 and it only fades in.
    t.SetLocalPosition(rest + glm::vec3(-kSlideShare * width, 0.0f, 0.0f));
    if (_slide) _slide->Kill();
    Ref<Image> ref(picture);
    _slide = Sequence::Create(*this);
    // With an opening delay of 0.2 the picture waits 0.55 seconds. The fade then ends after 0.5
    // seconds and the joined slide after 1.0.
    _slide->AppendInterval(delay + kSlideDelay);
    _slide->Append(Tween::Alpha(ref, 1.0f, kAppearSeconds));
    _slide->Join(Tween::LocalPosition(Ref<Transform>(&t), rest, kSlideSeconds).SetEase(Ease::OutCubic));
    _slide->SetRealTime();
}

void WindowRateUs::OnWindowWillClose(Window* window) {
    Image* picture = _carPicture.Get();
    if (!picture || !window || window != GetWindow()) return;
    Tween::Alpha(Ref<Image>(picture), 0.0f, kFadeOutSeconds).SetRealTime();
}

void WindowRateUs::CloseWindow() {
    if (Window* window = GetWindow()) window->Close({}, true);
}

void WindowRateUs::OnCancelPressed() {
    // Set on refusal as well, so the flag means that the player answered, not that a review was
    // given.
    PlayerStats::instance().hasPromptedReview = true;
    CloseWindow();
}

void WindowRateUs::OnOKPressed() {
    PlayerStats::instance().hasPromptedReview = true;
    CloseWindow();
    ReviewManager::instance().StartReview();
}

}  // namespace sv
