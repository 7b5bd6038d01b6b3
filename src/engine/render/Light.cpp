/*
 * Keeps the list of enabled lights in the order they were enabled, each light storing its own
 * index so that removal needs no search.
 */
#include "engine/render/Light.h"

namespace sv {
namespace {

std::vector<Light*>& Registry() {
    static std::vector<Light*> registry;
    return registry;
}

}  // namespace

// The registry index is not copied, so a copy is not listed until its own OnEnable runs.
Light::Light(const Light& other)
    : Component(other),
      type(other.type),
      color(other.color),
      intensity(other.intensity),
      range(other.range),
      shadows(other.shadows),
      cullingMask(other.cullingMask) {}

Light::~Light() {
    Unregister();
}

const std::vector<Light*>& Light::All() {
    return Registry();
}

void Light::OnEnable() {
    if (_registryIndex >= 0) return;
    _registryIndex = int(Registry().size());
    Registry().push_back(this);
}

void Light::OnDisable() {
    Unregister();
}

void Light::Unregister() {
    if (_registryIndex < 0) return;
    auto& r = Registry();
    // Keep the order of the others: the first directional light is the default sun.
    r.erase(r.begin() + _registryIndex);
    // The lights after the gap moved down by one, so their stored indices must follow.
    for (std::size_t i = std::size_t(_registryIndex); i < r.size(); ++i) r[i]->_registryIndex = int(i);
    _registryIndex = -1;
}

}  // namespace sv
