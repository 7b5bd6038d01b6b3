#pragma once

namespace sv {

class SceneManager;

/// Registers the "Garage" scene: the showroom set with the car viewer, its orbit and snapshot cameras, and the
/// full-screen showroom screen that it shows when it runs by itself.
void RegisterGarageScene(SceneManager& scenes);

}  // namespace sv
