#pragma once

namespace sv {

class CarCamera;
class Transform;

/// Builds the race camera rig under `parent` (nullptr: a scene root), inactive until the caller activates it:
/// the rig, its horizon pivot, the child camera with the race's listener, and the three travel paths "IntroSide"
/// (rebuilt for every race), "IntroStatic" (the waiting view before a cup's later races) and "RevStart" (the
/// countdown view, ending behind the player's car by the first tick).
CarCamera& BuildCarCameraRig(Transform* parent);

}  // namespace sv
