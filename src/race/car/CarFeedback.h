#pragma once

namespace sv {

class JumpMeter;
class SkidMeter;

/// What the local car's feats show beyond the car itself: the race camera's shakes and the road's distance
/// meters. Each answers quietly when the race scene has no such piece (tools, tests of the car alone).
namespace carfeedback {

enum class Shake { Small, Medium, Big };

/// Starts a shake of the race camera; answers its ident for `StopShake`, kNoShake without a race camera.
constexpr int kNoShake = -1;
int ShakeCamera(Shake size, bool loop = false);
void StopShake(int ident);

SkidMeter* RoadSkidMeter();
JumpMeter* RoadJumpMeter();

}  // namespace carfeedback
}  // namespace sv
