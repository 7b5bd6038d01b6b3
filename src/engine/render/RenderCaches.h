// Internal to the drawing code: the engine's shared drawing assets, dropped when the render module shuts down so
// that none outlives the engine (they are objects, and the object registry goes with the engine).
#pragma once

#include <memory>

namespace sv {

class Material;
class Shader;

namespace detail {

std::shared_ptr<Material>& CopyMaterialSlot();
std::shared_ptr<Material>& DefaultParticleMaterialSlot();
std::shared_ptr<Material>& DefaultRibbonMaterialSlot();
std::shared_ptr<Shader>& BlitShaderSlot();
/// Drops all of the above, the shader library, the global values, pooled textures and the pipeline's own.
void ReleaseRenderCaches();

}  // namespace detail
}  // namespace sv
