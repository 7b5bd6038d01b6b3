/*
 * Draws the player's eye to one element while the menu tutorial is on, with a ring that pulses
 * over a target and a scaler that makes its own object breathe. The ring's place and visibility
 * are worked out again each frame from the stored target, while the pulse is a looping sequence
 * made on enable and killed on disable.
 */
#include "menu/MenuTutorialMarker.h"

#include "data/progress/PlayerStats.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"

namespace sv {

namespace {

bool TutorialOn() {
    return PlayerStats::instance().IsTutorialMenuEnabled();
}

}  // namespace

glm::vec3 MenuTutorialMarker::LocalCentre(const RectTransform& rect) {
    const glm::vec2 size = rect.Size();
    const glm::vec2 pivot = rect.Pivot();
    // With a size of 200 by 100 and a pivot of (0, 1), the top left corner, this gives (100, -50):
    // half the width right and half the height down.
    return {(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f};
}

void MenuTutorialMarker::Awake() {
    if (Image* image = gameObject().GetComponent<Image>()) _image = Ref<Image>(image);
}

void MenuTutorialMarker::Start() {
    Recenter(_centerHere.Get());
}

void MenuTutorialMarker::Update() {
    Recenter(_centerHere.Get());
}

void MenuTutorialMarker::Recenter(RectTransform* recenterHere) {
    // Stored first, even when null, because Update passes this same target back in on every frame.
    _centerHere = Ref<RectTransform>(recenterHere);
    Image* image = _image.Get();
    if (!recenterHere) {
        if (image) image->SetEnabled(false);
        return;
    }
    if (!image) return;
    // The target's own flag, not its parents': a target inside a hidden list still counts as shown.
    image->SetEnabled(TutorialOn() && recenterHere->gameObject().ActiveSelf());
    const glm::vec3 world = recenterHere->TransformPoint(LocalCentre(*recenterHere));
    transform().SetPosition(world);
}

void MenuTutorialMarker::OnEnable() {
    Image* image = _image.Get();
    const bool on = TutorialOn();
    if (image) image->SetEnabled(on);
    if (!on || !image) return;
    Ref<Image> ring(image);
    Ref<Transform> self(&transform());
    _sequence = Sequence::Create(*this);
    // Opens each pulse at full alpha and scale 1, so a ring disabled halfway through a pulse does
    // not resume faded or enlarged. Growth and fade then run side by side for kPulseSeconds.
    _sequence->AppendCallback([ring, self] {
        if (Image* i = ring.Get()) i->color.w = 1.0f;
        if (Transform* t = self.Get()) t->SetLocalScale(glm::vec3(1.0f));
    });
    _sequence->Append(Tween::Scale(self, _scale, kPulseSeconds));
    _sequence->Join(Tween::Alpha(ring, 0.0f, kPulseSeconds));
    _sequence->SetLoops(-1, LoopType::Restart);
    _sequence->SetEase(Ease::OutCubic);
    _sequence->SetRealTime();
}

void MenuTutorialMarker::OnDisable() {
    if (_sequence) _sequence->Kill();
    _sequence.reset();
}

void MenuTutorialScaler::OnEnable() {
    // Read only on enable: a scaler enabled before the tutorial begins stays still until it is
    // enabled again.
    if (!TutorialOn()) return;
    Ref<Transform> self(&transform());
    _sequence = Sequence::Create(*this);
    _sequence->Append(Tween::Scale(self, scale, kBreathSeconds));
    // Returns to 1 before the loop restarts, so there is no jump; one breath takes 0.35 + 0.35 =
    // 0.7 seconds.
    _sequence->Append(Tween::Scale(self, 1.0f, kBreathSeconds));
    _sequence->SetLoops(-1, LoopType::Restart);
    _sequence->SetRealTime();
}

void MenuTutorialScaler::OnDisable() {
    if (_sequence) _sequence->Kill();
    _sequence.reset();
}

}  // namespace sv
