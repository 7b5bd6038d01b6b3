/*
 * Runs one endless tween sequence that moves a glow image between two marks and fades it on the
 * way. The `_sequence` handle is the only state: Start fills it, Stop and Kill empty it, and
 * whether it is active decides if Start and Stop do anything.
 */
#include "shop/ClaimGlow.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace sv {

void ClaimGlow::Start(Component& owner, const Ref<Image>& glow, const Ref<RectTransform>& from,
                      const Ref<RectTransform>& to, const Timing& timing) {
    if (_sequence.IsActive()) return;
    Image* image = glow.Get();
    if (!image || !from || !to) return;
    const glm::vec3 start = from->LocalPosition();
    const glm::vec3 end = to->LocalPosition();
    const float startAlpha = timing.startAlpha;
    Sequence sequence = Sequence::Create(owner);
    // Runs at the head of each loop to undo the last sweep's move, fade and hiding. The Ref is
    // looked up again because the image may be gone by then.
    sequence.AppendCallback([glow, start, startAlpha] {
        if (Image* g = glow.Get()) {
            g->gameObject().SetActive(true);
            static_cast<RectTransform&>(g->transform()).SetLocalPositionAnchored(start);
            g->SetAlpha(startAlpha);
        }
    });
    sequence.Append(
        Tween::LocalPosition(Ref<Transform>(&image->transform()), end, timing.sweepSeconds).SetEase(Ease::OutCubic));
    // Insert takes a time within the sequence, so the fade overlaps the move instead of following
    // it.
    sequence.Insert(timing.fadeAt, Tween::Alpha(glow, 0.0f, timing.fadeSeconds).SetEase(Ease::OutCubic));
    sequence.AppendCallback([glow] {
        if (Image* g = glow.Get()) g->gameObject().SetActive(false);
    });
    sequence.AppendInterval(timing.pauseSeconds);
    sequence.SetLoops(-1);
    sequence.SetRealTime(true);
    _sequence = sequence;
}

void ClaimGlow::Stop(const Ref<Image>& glow) {
    if (!_sequence.IsActive()) return;
    Kill();
    if (Image* g = glow.Get()) g->gameObject().SetActive(false);
}

void ClaimGlow::Kill() {
    _sequence.Kill();
    _sequence = {};
}

}  // namespace sv
