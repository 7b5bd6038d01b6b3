/*
 * Builds the tweens that move, turn, scale and shake a Transform. The first three kinds give
 * ToTarget a getter and a setter, and it returns an inactive handle for an empty target. Shakes
 * build a ShakeTween themselves and add it to the module. They put just the difference between the
 * last offset and the new one into the transform, so other movement of the same property is kept.
 */
#include "engine/math/Quaternions.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenModule.h"

namespace sv {
namespace {

Tween Rotate(Ref<Transform> target, glm::vec3 endDegrees, float seconds, RotateMode mode, bool local) {
    if (mode == RotateMode::FastBeyond360) {
        // The Euler numbers themselves are animated, so whole turns are kept.
        return Tween::ToTarget<glm::vec3>(
            target, [local](const Transform& t) { return local ? t.LocalEulerAngles() : t.EulerAngles(); },
            [local](Transform& t, glm::vec3 v) {
                if (local) {
                    t.SetLocalRotation(EulerToQuat(v));
                } else {
                    t.SetRotation(EulerToQuat(v));
                }
            },
            endDegrees, seconds);
    }
    // A quaternion holds an orientation and not a count of turns: an end of 360 degrees is the
    // same orientation as 0.
    return Tween::ToTarget<glm::quat>(
        target, [local](const Transform& t) { return local ? t.LocalRotation() : t.Rotation(); },
        [local](Transform& t, glm::quat q) {
            if (local) {
                t.SetLocalRotation(q);
            } else {
                t.SetRotation(q);
            }
        },
        EulerToQuat(endDegrees), seconds);
}

// `apply` takes the offset already in the transform and the one to replace it with. An empty
// target gives a handle with no tween behind it.
Tween Shake(Ref<Transform> target, float seconds, glm::vec3 strength, int vibrato, float randomness, bool fadeOut,
            std::function<void(Transform&, glm::vec3, glm::vec3)> apply) {
    Transform* t = target.Get();
    if (!t) return Tween();
    auto core = std::make_unique<tweening::ShakeTween>();
    // The lambda below dereferences `target` without a test and relies on this id, through which
    // LifetimesAlive sees that the transform is gone.
    core->lifetimes.push_back(t->Id());
    core->duration = std::max(0.0f, seconds);
    // Progress indexes evenly spaced shake points, so linear keeps the tempo even; OutQuad would
    // rush the first swings.
    core->ease = Ease::Linear;
    core->strength = strength;
    core->vibrato = vibrato;
    core->randomness = randomness;
    core->fadeOut = fadeOut;
    core->applyOffset = [target, apply = std::move(apply)](glm::vec3 previous, glm::vec3 current) {
        apply(*target.Get(), previous, current);
    };
    return Tween(TweenModule::Get().Add(std::move(core)));
}

}  // namespace

Tween Tween::Position(Ref<Transform> target, glm::vec3 end, float seconds) {
    return ToTarget<glm::vec3>(
        target, [](const Transform& t) { return t.Position(); }, [](Transform& t, glm::vec3 v) { t.SetPosition(v); },
        end, seconds);
}

Tween Tween::LocalPosition(Ref<Transform> target, glm::vec3 end, float seconds) {
    return ToTarget<glm::vec3>(
        target, [](const Transform& t) { return t.LocalPosition(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalPosition(v); }, end, seconds);
}

Tween Tween::Scale(Ref<Transform> target, glm::vec3 end, float seconds) {
    return ToTarget<glm::vec3>(
        target, [](const Transform& t) { return t.LocalScale(); },
        [](Transform& t, glm::vec3 v) { t.SetLocalScale(v); }, end, seconds);
}

Tween Tween::Rotation(Ref<Transform> target, glm::vec3 endDegrees, float seconds, RotateMode mode) {
    return Rotate(target, endDegrees, seconds, mode, false);
}

Tween Tween::LocalRotation(Ref<Transform> target, glm::vec3 endDegrees, float seconds, RotateMode mode) {
    return Rotate(target, endDegrees, seconds, mode, true);
}

// Example on one axis: was 0.2, now -0.1, so the position moves by -0.3, and a move made by other
// code since the last step stays.
Tween Tween::ShakePosition(Ref<Transform> target, float seconds, glm::vec3 strength, int vibrato, float randomness,
                           bool fadeOut) {
    return Shake(target, seconds, strength, vibrato, randomness, fadeOut,
                 [](Transform& t, glm::vec3 was, glm::vec3 now) { t.SetLocalPosition(t.LocalPosition() + now - was); });
}

Tween Tween::ShakeRotation(Ref<Transform> target, float seconds, glm::vec3 strength, int vibrato, float randomness,
                           bool fadeOut) {
    return Shake(target, seconds, strength, vibrato, randomness, fadeOut,
                 [](Transform& t, glm::vec3 was, glm::vec3 now) {
                     // Takes off the last twist, then puts on the new one. The order counts
                     // because quaternion products do not commute.
                     t.SetLocalRotation(t.LocalRotation() * glm::inverse(EulerToQuat(was)) * EulerToQuat(now));
                 });
}

// Strength is added to the scale, not multiplied: 0.2 on a scale of 1 stays within 0.8 to 1.2 on
// that axis.
Tween Tween::ShakeScale(Ref<Transform> target, float seconds, glm::vec3 strength, int vibrato, float randomness,
                        bool fadeOut) {
    return Shake(target, seconds, strength, vibrato, randomness, fadeOut,
                 [](Transform& t, glm::vec3 was, glm::vec3 now) { t.SetLocalScale(t.LocalScale() + now - was); });
}

}  // namespace sv
