/*
 * Presents the finishing place on a canvas in the world, with a jingle and a burst of squares. The
 * finish event stores the camera and calls RunAnimation, which fills the labels and starts the
 * mask's opening and the jingle side by side; when the mask is done, OnInFinished starts Burst.
 * LateUpdate meanwhile keeps the canvas placed between the camera and the finish section's axes.
 * The side stored in _cameraOnLeft is shared by all of these and selects the container, offset,
 * tilt and squares.
 */
#include "racehud/results/ResultWorldCanvas.h"

#include <algorithm>

#include "app/audio/AudioManager.h"
#include "core/EventManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/math/Quaternions.h"
#include "engine/render/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "race/GameManager.h"
#include "racehud/hud/HUDPosition.h"
#include "track/RoadSection.h"
#include "track/RoadTrack.h"
#include "track/TrackData.h"
#include "ui/Label.h"
#include "ui/UIMaterials.h"
#include "ui/mask/GraphicMaskAnimator.h"

namespace sv {

void ResultWorldCanvas::Awake() {
    // Null if the object has a plain transform; LateUpdate then works with a half height of 0.
    _rectTransform = dynamic_cast<RectTransform*>(&transform());
    if (GraphicMaskAnimatorInOutWrapper* w = _masksWrapper.Get()) w->gameObject().SetActive(false);
}

void ResultWorldCanvas::OnEnable() {
    EventManager::Subscribe(&EventManager::onRoadColliderFinishEnter, this,
                            &ResultWorldCanvas::OnRoadColliderFinishEnter);
}

void ResultWorldCanvas::OnDisable() {
    EventManager::Unsubscribe(&EventManager::onRoadColliderFinishEnter, this,
                              &ResultWorldCanvas::OnRoadColliderFinishEnter);
}

void ResultWorldCanvas::OnRoadColliderFinishEnter(bool cameraOnLeft, int position, Camera* camera) {
    _camera = camera;
    RunAnimation(cameraOnLeft, position);
}

const std::shared_ptr<AudioClip>& ResultWorldCanvas::JingleFor(int position) const {
    // Places 1 to 3 have a clip each and the rest share the last: position 6 clamps to 4 and takes
    // index 3.
    return _sfx[static_cast<std::size_t>(std::clamp(position, 1, 4) - 1)];
}

void ResultWorldCanvas::RunAnimation(bool cameraOnLeft, int position) {
    _cameraOnLeft = cameraOnLeft;
    // Both sides get the text, since LateUpdate alone decides which container is visible.
    for (Label* l : {_leftLabel.Get(), _rightLabel.Get()}) {
        if (l) l->SetText(std::to_string(position));
    }
    for (Label* l : {_leftSuffixLabel.Get(), _rightSuffixLabel.Get()}) {
        if (l) l->SetText(HUDPosition::GetSuffixWithPosition(position));
    }
    GraphicMaskAnimatorInOutWrapper* wrapper = _masksWrapper.Get();
    if (wrapper) {
        wrapper->gameObject().SetActive(true);
        if (GraphicMaskAnimator* in = wrapper->inAnimator.Get()) {
            // Subscribed before the start so that even an animation that ends at once is noticed.
            // OnInFinished unsubscribes again, which gives one burst per run.
            in->callbackOnFinish.Subscribe(this, &ResultWorldCanvas::OnInFinished);
            in->StartAnimator();
        }
    }
    StartRoutine(Jingle(JingleFor(position)));
}

void ResultWorldCanvas::OnInFinished(GraphicMaskAnimator* animator) {
    if (animator) animator->callbackOnFinish.Unsubscribe(this, &ResultWorldCanvas::OnInFinished);
    StartRoutine(Burst());
}

// The clip is taken by value, so the routine holds its own share of it across the wait.
Routine ResultWorldCanvas::Jingle(std::shared_ptr<AudioClip> clip) {
    AudioManager* audio = AudioManager::instance.Get();
    if (!audio) co_return;
    audio->EndRaceTrack();
    AudioManager::PlayOneShot(clip, audio->gameSource.Get(), AudioManager::AudioGroup::None);
    // Waits in real time because the length of a sound does not follow the game's time scale.
    // Without a clip the wait is 0 and the music follows directly.
    co_await WaitRealSeconds{clip ? clip->Length() : 0.0f};
    AudioManager::PlayGameMusic(AudioManager::GameMusicStep::PostTrack);
}

RoadSection* ResultWorldCanvas::FinishSection() {
    // Only a found section is cached. After a failed search the next call goes through the
    // children again.
    if (RoadSection* cached = _finishSectionCache.Get()) return cached;
    GameManager* game = GameManager::Current();
    RoadTrack* track = game ? game->roadTrack.Get() : nullptr;
    Transform* container = track ? track->sectionsContainer.Get() : nullptr;
    if (!container) return nullptr;
    for (Transform* child : container->Children()) {
        RoadSection* section = child->gameObject().GetComponent<RoadSection>();
        if (section && section->value.data && section->value.data->type == RoadSectionData::SectionType::Finish) {
            _finishSectionCache = section;
            return section;
        }
    }
    return nullptr;
}

void ResultWorldCanvas::LateUpdate() {
    if (RectTransform* left = _leftContainer.Get()) left->gameObject().SetActive(_cameraOnLeft);
    if (RectTransform* right = _rightContainer.Get()) right->gameObject().SetActive(!_cameraOnLeft);
    Camera* camera = _camera.Get();
    // Until a finish event has supplied a camera there is no search and the canvas stays where it
    // is.
    RoadSection* finish = camera ? FinishSection() : nullptr;
    if (!finish) return;
    const Transform& f = finish->transform();
    glm::vec3 c = camera->transform().Position();
    // Half the canvas height in world units: a height of 200 at a scale of 0.01 gives 1. Raising a
    // centred canvas by this much rests its lower edge at the finish section's height.
    float halfHeight = _rectTransform ? _rectTransform->Size().y * 0.5f * transform().LossyScale().y : 0.0f;
    float side = _cameraOnLeft ? _rightOffset : -_rightOffset;
    // Follows the camera in x and z but not in height, then shifts along the section's own axes,
    // so the offsets hold whichever way the road points.
    transform().SetPosition(glm::vec3(c.x, f.Position().y + halfHeight, c.z) + f.Forward() * _forwardOffset +
                            f.Right() * side);
    float yaw = QuatToEuler(f.Rotation()).y;
    // The canvas stands a quarter turn from the section's heading: a yaw of 30 gives 120. The tilt
    // changes sign with the side.
    transform().SetRotation(EulerToQuat({_cameraOnLeft ? kTiltDegrees : -kTiltDegrees, yaw + 90.0f, 0.0f}));
}

Routine ResultWorldCanvas::Burst() {
    co_await WaitSeconds{kBurstStartSeconds};
    RectTransform* squares = (_cameraOnLeft ? _leftSquaresContainer : _rightSquaresContainer).Get();
    RectTransform* effects = _effectsContainer.Get();
    const UIMaterials& materials = UIMaterials::Current();
    // Held as references because the loop spans many frames; a square that is gone by its turn is
    // skipped, together with its step of waiting.
    std::vector<Ref<Transform>> children;
    if (squares) {
        for (Transform* child : squares->Children()) children.emplace_back(*child);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        Transform* child = children[i].Get();
        if (!child) continue;
        if (Image* image = child->gameObject().GetComponent<Image>())
            image->SetMaterial(materials.materialUIAdditiveWhite);
        // Join runs the shrinking alongside the turn instead of after it.
        Sequence::Create(*child)
            .Append(
                Tween::LocalRotation(*child, glm::vec3(0.0f, 0.0f, 360.0f), kSquareSeconds, RotateMode::FastBeyond360)
                    .SetRelative()
                    .SetEase(Ease::OutCubic))
            .Join(Tween::Scale(*child, 0.0f, kSquareSeconds).SetEase(Ease::InCubic));
        // The effect hangs under its own container, not under the square, whose shrinking scale it
        // would otherwise inherit.
        if (effects) {
            GameObject& effect =
                GameObject::CreateWith<RectTransform>("effect0" + std::to_string(i), &effects->transform());
            effect.transform().SetPositionAndRotation(child->Position(), child->Rotation());
            effect.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
            Image& image = effect.AddComponent<Image>();
            image.raycastTarget = false;
            image.SetSprite(_squareEffect);
            if (_squareEffect) static_cast<RectTransform&>(effect.transform()).SetSizeDelta(image.PreferredSize());
            image.SetMaterial(materials.materialUIAdditiveBase);
            // The tween's functions outlive this pass of the loop, so they capture a reference by
            // value and not the local variable.
            Ref<Image> ref = image;
            Tween::Scale(effect.transform(), glm::vec3(kEffectScale, kEffectScale, 1.0f), kEffectSeconds)
                .SetEase(Ease::OutCubic);
            Tween::To<float>(
                image, [ref] { return ref->color.w; }, [ref](float a) { ref->SetAlpha(a); }, 0.0f, kEffectSeconds)
                .SetEase(Ease::OutCubic);
        }
        co_await WaitSeconds{kBurstStepSeconds};
    }
    // Reached after the last square's step, so the whole canvas fades only once every square has
    // had its turn to start.
    if (CanvasGroup* group = _canvasGroup.Get()) {
        Ref<CanvasGroup> ref = *group;
        Tween::To<float>(
            *group, [ref] { return ref->alpha; }, [ref](float a) { ref->alpha = a; }, 0.0f, kFadeSeconds);
    }
}

}  // namespace sv
