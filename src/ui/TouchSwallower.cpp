/*
 * Blocks touches by adding up requests, the anonymous ones in a counter and the owned ones as
 * object ids in a list. Changing the requests refreshes whether the graphic is a raycast target,
 * and the graphic asks again at the moment of a hit.
 */
#include "ui/TouchSwallower.h"

#include <algorithm>

#include "engine/scene/Event.h"
#include "engine/scene/GameObject.h"

namespace sv {

bool NonDrawingGraphic::Raycast(glm::vec2 localPoint) const {
    if (TouchSwallower* s = swallower.Get(); s && !s->IsBlocking()) return false;
    return Graphic::Raycast(localPoint);
}

void TouchSwallower::Awake() {
    _touchSwallower = Ref<NonDrawingGraphic>(GetComponent<NonDrawingGraphic>());
    if (NonDrawingGraphic* g = _touchSwallower.Get()) g->swallower = Ref<TouchSwallower>(this);
    // Requests made before Awake are counted but have no graphic to act on yet; this call applies
    // them.
    UpdateTouchSwallowerState();
}

void TouchSwallower::Update() {
    if (ForgetDeadOwners()) UpdateTouchSwallowerState();
}

void TouchSwallower::DisableTouches() {
    _counter += 1;
    UpdateTouchSwallowerState();
}

void TouchSwallower::EnableTouches() {
    _counter -= 1;
    UpdateTouchSwallowerState();
}

void TouchSwallower::DisableTouches(const Object& owner) {
    _holders.push_back(owner.Id());
    UpdateTouchSwallowerState();
}

void TouchSwallower::EnableTouches(const Object& owner) {
    // Erases a single entry, so an owner that asked twice and released once still blocks.
    auto it = std::find(_holders.begin(), _holders.end(), owner.Id());
    if (it != _holders.end()) _holders.erase(it);
    UpdateTouchSwallowerState();
}

bool TouchSwallower::ForgetDeadOwners() const {
    // Called from the const Counter, which is why _holders is mutable. An owner counts as gone
    // once its destruction has begun, even if it can still be found.
    return std::erase_if(_holders, [](ObjectId id) {
               Object* o = Object::Find(id);
               return !o || sv::IsBeingDestroyed(*o);
           }) > 0;
}

int TouchSwallower::Counter() const {
    ForgetDeadOwners();
    return _counter + static_cast<int>(_holders.size());
}

void TouchSwallower::UpdateTouchSwallowerState() {
    if (NonDrawingGraphic* g = _touchSwallower.Get()) g->raycastTarget = Counter() > 0;
}

}  // namespace sv
