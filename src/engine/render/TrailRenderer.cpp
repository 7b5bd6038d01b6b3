/*
 * Keeps a list of the places a moving object has passed and turns them into a ribbon mesh on
 * request. Enabled trails sit in a shared registry; `RecordAll` walks it, and `Record` drops
 * expired points, then moves or adds the newest. `PrepareMesh` reads those points and the time of
 * the last recording, so recording has to come first for the ribbon to reach the object's present
 * place. Points are stored in world space, which is why both bounds are the same.
 */
#include "engine/render/TrailRenderer.h"

#include <algorithm>

#include "engine/render/CameraView.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace sv {
namespace {

// Holds plain pointers, so a trail has to take itself out before it dies.
std::vector<TrailRenderer*>& Registry() {
    static std::vector<TrailRenderer*> registry;
    return registry;
}

}  // namespace

TrailRenderer::TrailRenderer() : _mesh(std::make_shared<Mesh>()) {
    _mesh->name = "Trail";
    _mesh->MarkDynamic();
    // Given now rather than when it wakes, so that a template that never wakes still draws in the load's warm-up.
    sharedMaterials.push_back(detail::DefaultRibbonMaterial());
}

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other),
      time(other.time),
      minVertexDistance(other.minVertexDistance),
      widthMultiplier(other.widthMultiplier),
      widthCurve(other.widthCurve),
      colorGradient(other.colorGradient),
      emitting(other.emitting),
      _mesh(std::make_shared<Mesh>()) {
    // A copy starts without a trail of its own.
    _mesh->name = "Trail";
    _mesh->MarkDynamic();
}

// Resolves to this class's own `OnDisable`. If the trail was disabled before, its index is already
// -1 and the registry is left alone.
TrailRenderer::~TrailRenderer() {
    OnDisable();
}

void TrailRenderer::OnEnable() {
    Renderer::OnEnable();
    if (_registryIndex >= 0) return;
    _registryIndex = int(Registry().size());
    Registry().push_back(this);
}

void TrailRenderer::OnDisable() {
    Renderer::OnDisable();
    if (_registryIndex < 0) return;
    auto& r = Registry();
    // The last trail takes the freed slot and learns its new index, so removal needs no search but
    // does not keep the order. When this trail is itself the last, it is handed its own index
    // back, so the reset to -1 must come after.
    TrailRenderer* last = r.back();
    r[std::size_t(_registryIndex)] = last;
    last->_registryIndex = _registryIndex;
    r.pop_back();
    _registryIndex = -1;
}

void TrailRenderer::Clear() {
    _points.clear();
}

void TrailRenderer::Record(double now) {
    _now = now;
    const double life = std::max(0.0f, time);
    // Points are oldest first, so the first one young enough ends the expired run. With a life of
    // 0.5 at time 10, a point born at 9.4 goes and one born at 9.6 stays.
    auto expired = std::find_if(_points.begin(), _points.end(), [&](const Point& p) { return now - p.born <= life; });
    _points.erase(_points.begin(), expired);
    if (!emitting) return;
    const glm::vec3 position = transform().Position();
    if (_points.size() < 2) {
        _points.push_back({position, now});
        return;
    }
    // The last point follows the object until it is far enough from the one before to stay behind.
    Point& head = _points.back();
    const Point& previous = _points[_points.size() - 2];
    // With a minimum of 0.1 and the object 0.06 from the previous point, the head moves along and
    // its birth time is renewed; at 0.12 the head stays where it was last put and a new one starts
    // at the object.
    if (glm::length(position - previous.position) >= minVertexDistance) {
        _points.push_back({position, now});
    } else {
        head = {position, now};
    }
}

void TrailRenderer::RecordAll() {
    if (!Engine::HasCurrent()) return;
    const double now = Time::TimeSinceStart();
    auto& r = Registry();
    for (std::size_t i = 0; i < r.size(); ++i) r[i]->Record(now);
}

Bounds TrailRenderer::LocalBounds() const {
    if (_points.empty()) return Bounds(transform().Position(), glm::vec3(0.0f));
    Bounds b(_points[0].position, glm::vec3(0.0f));
    for (const Point& p : _points) b.Encapsulate(p.position);
    float widest = widthMultiplier;
    // A curve key above 1 makes the ribbon wider than the multiplier: 0.5 with a key of 2 pads the
    // box by 1.
    for (const Curve::Key& k : widthCurve.keys) widest = std::max(widest, k.value * widthMultiplier);
    b.Expand(widest);
    return b;
}

Bounds TrailRenderer::WorldBounds() const {
    return LocalBounds();
}

Mesh* TrailRenderer::PrepareMesh(const CameraView& view) {
    // One point spans no ribbon, and a `time` of zero would divide by zero below.
    if (_points.size() < 2 || time <= 0.0f) return nullptr;
    // Newest first: 0 at the object, 1 where points expire.
    _scratchPoints.clear();
    _scratchAlong.clear();
    float total = 0.0f;
    for (std::size_t i = _points.size(); i-- > 0;) {
        const Point& p = _points[i];
        if (!_scratchPoints.empty()) total += glm::length(p.position - _scratchPoints.back());
        _scratchPoints.push_back(p.position);
        // Age as a share of the lifetime: a point born 0.2 seconds before the last recording gives
        // 0.4 when `time` is 0.5.
        _scratchAlong.push_back(std::clamp(float(_now - p.born) / time, 0.0f, 1.0f));
    }
    detail::BuildRibbon(*_mesh, _scratchPoints, _scratchAlong, widthCurve, widthMultiplier, colorGradient,
                        view.position, nullptr, false, total);
    return _mesh.get();
}

Mesh* TrailRenderer::PrepareWarmUpMesh(const CameraView& view) {
    if (_points.size() >= 2 && time > 0.0f) return PrepareMesh(view);
    // A ribbon of one unit behind the object, for a trail that has not moved yet.
    const glm::vec3 at = transform().Position();
    _scratchPoints.assign({at, at - transform().Forward()});
    _scratchAlong.assign({0.0f, 1.0f});
    detail::BuildRibbon(*_mesh, _scratchPoints, _scratchAlong, widthCurve, widthMultiplier, colorGradient,
                        view.position, nullptr, false, 1.0f);
    return _mesh.get();
}

}  // namespace sv
