/*
 * Queues raw pointer changes and, once per PointerEvents call, replays them in order as events on
 * UI objects. Each press, release or wheel step is resolved by RaycastTop, which collects the
 * graphics hit and picks the one drawn last; Deliver then climbs from that object to the nearest
 * one with a live handler. Moves only update the pointer's state, and FlushDrags turns them into a
 * single drag event at the end or just before a release.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace sv {
namespace {
// The instance constructed last, which Current returns; the destructor clears it only when it
// still points to the one being destroyed.
EventSystem* gCurrent = nullptr;

struct Candidate {
    Graphic* graphic;
    int sortingOrder;
    int drawIndex;
};

// Walks a canvas tree in draw order, keeping what can be hit at `point`.
void Collect(Transform& t, glm::vec2 point, int sortingOrder, int& drawIndex, bool blocked,
             std::vector<Candidate>& out) {
    GameObject& go = t.gameObject();
    if (!go.ActiveInHierarchy() || go.IsBeingDestroyed()) return;
    if (auto* group = go.GetComponent<CanvasGroup>(); group && group->IsActiveAndEnabled()) {
        // The flag is passed by value, so it covers this object and everything below it but not
        // its siblings. A group further down cannot lift it.
        if (!group->blocksRaycasts) blocked = true;
    }
    if (auto* mask = go.GetComponent<RectMask2D>(); mask && mask->IsActiveAndEnabled()) {
        if (!mask->ScreenRect().Contains(point)) return;  // Clipped children cannot be hit either.
    }
    if (auto* mask = go.GetComponent<Mask>(); mask && mask->IsActiveAndEnabled()) {
        // Without an enabled graphic to give it a shape, the mask does not restrict hits.
        if (Graphic* shape = go.GetComponent<Graphic>(); shape && shape->IsEnabled()) {
            glm::vec3 local = shape->transform().InverseTransformPoint(glm::vec3(point, 0.0f));
            if (!shape->Raycast(glm::vec2(local))) return;
        }
    }
    if (auto* nested = go.GetComponent<Canvas>(); nested && nested->overrideSorting && nested->IsActiveAndEnabled()) {
        // Replaces the order for this subtree only; siblings keep the value of the enclosing
        // canvas.
        sortingOrder = nested->sortingOrder;
    }
    for (Graphic* g : go.GetComponents<Graphic>()) {
        // Counted by reference through the whole canvas, and also for graphics that cannot be hit,
        // so that a larger index means drawn later: children after their parent, later siblings
        // after earlier ones.
        ++drawIndex;
        if (blocked || !g->raycastTarget || !g->IsActiveAndEnabled()) continue;
        glm::vec3 local = g->transform().InverseTransformPoint(glm::vec3(point, 0.0f));
        if (g->Raycast(glm::vec2(local))) out.push_back({g, sortingOrder, drawIndex});
    }
    for (Transform* child : t.Children()) Collect(*child, point, sortingOrder, drawIndex, blocked, out);
}

// Declared ahead because Deliver calls it before its definition.
template <class Handler>
GameObject* HandlerObject(GameObject* target);

/// Calls `f` on every live handler of the object nearest to `target` (itself or an ancestor) that has one, in
/// component order; returns whether there was one.
template <class Handler, class F>
bool Deliver(GameObject* target, F&& f) {
    GameObject* object = HandlerObject<Handler>(target);
    if (!object) return false;
    // Weak references are gathered first and the calls made afterwards, so a handler that adds or
    // removes components does not disturb the loop over them.
    std::vector<Ref<Component>> handlers;
    for (auto& c : object->Components()) {
        if (c->IsBeingDestroyed() || !c->IsActiveAndEnabled()) continue;
        if (dynamic_cast<Handler*>(c.get())) handlers.emplace_back(c.get());
    }
    // A handler may destroy or disable the others.
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        if (!c || c->IsBeingDestroyed() || !c->IsActiveAndEnabled()) continue;
        f(*dynamic_cast<Handler*>(c));
    }
    return true;
}

template <class Handler>
GameObject* HandlerObject(GameObject* target) {
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->Parent()) {
        for (auto& c : t->gameObject().Components()) {
            // Disabled components do not count, so an object whose only handler is disabled lets
            // the event pass on to its ancestors.
            if (c->IsBeingDestroyed() || !c->IsActiveAndEnabled()) continue;
            if (dynamic_cast<Handler*>(c.get())) return &t->gameObject();
        }
    }
    return nullptr;
}
}  // namespace

EventSystem* EventSystem::Current() {
    return gCurrent;
}

EventSystem::EventSystem() {
    gCurrent = this;
}

EventSystem::~EventSystem() {
    if (gCurrent == this) gCurrent = nullptr;
}

void EventSystem::PointerDown(int pointerId, glm::vec2 position) {
    _changes.push_back({Change::Down, pointerId, position});
}
void EventSystem::PointerMove(int pointerId, glm::vec2 position) {
    _changes.push_back({Change::Move, pointerId, position});
}
void EventSystem::PointerUp(int pointerId, glm::vec2 position) {
    _changes.push_back({Change::Up, pointerId, position});
}
void EventSystem::Scroll(glm::vec2 position, float steps) {
    // The wheel belongs to no pointer; Process handles it before looking up an id, so -1 never
    // gets an entry in _pointers.
    _changes.push_back({Change::Wheel, -1, position, steps});
}

GameObject* EventSystem::RaycastTop(glm::vec2 point) const {
    std::vector<Candidate> hits;
    for (Canvas* canvas : Canvas::RootCanvases()) {
        // The point is in screen pixels, which do not match the units of a canvas placed in the
        // world.
        if (canvas->renderMode == CanvasRenderMode::WorldSpace) continue;
        int drawIndex = 0;
        Collect(canvas->transform(), point, canvas->sortingOrder, drawIndex, false, hits);
    }
    if (hits.empty()) return nullptr;
    // Sorting order decides before draw index: a graphic with order 1 and index 2 beats one with
    // order 0 and index 9.
    auto top = std::max_element(hits.begin(), hits.end(), [](const Candidate& a, const Candidate& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.drawIndex < b.drawIndex;
    });
    return &top->graphic->gameObject();
}

// Finds the state of a pointer or adds it on first use. The reference holds only until another id
// is added, since that may move the vector's elements.
EventSystem::Pointer& EventSystem::Get(int pointerId) {
    for (auto& p : _pointers) {
        if (p.data.pointerId == pointerId) return p;
    }
    _pointers.push_back({});
    _pointers.back().data.pointerId = pointerId;
    return _pointers.back();
}

int EventSystem::TouchCount() const {
    return static_cast<int>(std::count_if(_pointers.begin(), _pointers.end(), [](const Pointer& p) { return p.down; }));
}

std::vector<PointerEventData> EventSystem::ActivePointers() const {
    std::vector<PointerEventData> out;
    for (auto& p : _pointers) {
        if (p.down) out.push_back(p.data);
    }
    return out;
}

void EventSystem::PointerEvents() {
    std::vector<Change> changes;
    // Changes that handlers queue while this batch runs land in the emptied _changes and wait for
    // the next call.
    changes.swap(_changes);
    for (const Change& c : changes) Process(c);
    FlushDrags();
}

void EventSystem::Process(const Change& change) {
    if (change.kind == Change::Wheel) {
        PointerEventData e;
        e.pointerId = change.pointerId;
        e.position = change.position;
        e.scrollDelta = change.steps;
        GameObject* target = RaycastTop(change.position);
        Deliver<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(e); });
        return;
    }
    Pointer& p = Get(change.pointerId);
    PointerEventData& e = p.data;
    switch (change.kind) {
        case Change::Down: {
            // Starts from a blank event, so no drag flag or target of this pointer's previous
            // press is left over.
            e = PointerEventData{};
            e.pointerId = change.pointerId;
            e.position = change.position;
            e.pressPosition = change.position;
            p.down = true;
            p.moved = false;
            p.lastDragPosition = change.position;
            GameObject* target = RaycastTop(change.position);
            e.hovered = Ref<GameObject>(target);
            // The press goes to the down handler; a click later needs a click handler on the same object.
            GameObject* pressObject = HandlerObject<IPointerDownHandler>(target);
            GameObject* clickObject = HandlerObject<IPointerClickHandler>(target);
            // Falls back to the click object so that something with only a click handler can still
            // be clicked. If a child takes the press and its parent the click, the child is stored
            // and the comparison on release finds no click.
            e.pointerPress = Ref<GameObject>(pressObject ? pressObject : clickObject);
            e.pointerDrag = Ref<GameObject>(HandlerObject<IDragHandler>(target));
            Deliver<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
            break;
        }
        case Change::Move: {
            e.position = change.position;
            if (!p.down) break;
            p.moved = true;
            break;
        }
        case Change::Up: {
            e.position = change.position;
            // A release without a press, such as a second one in a row, delivers nothing.
            if (!p.down) break;
            // Pending movement is settled first: a press, a move past the threshold and a release
            // within one batch must become a drag, if there is a drag handler, before the click
            // test reads the dragging flag.
            FlushDrags();
            p.down = false;
            GameObject* pressed = e.pointerPress.Get();
            if (pressed) {
                Deliver<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            }
            GameObject* target = RaycastTop(change.position);
            GameObject* clickObject = HandlerObject<IPointerClickHandler>(target);
            // A click needs the pressed object to be alive still and to be the click target under
            // the release point. Where nothing handles drags, dragging stays false, so a long
            // movement within the same object still clicks.
            if (pressed && clickObject == pressed && !e.dragging) {
                Deliver<IPointerClickHandler>(clickObject, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
            }
            if (e.dragging) {
                if (GameObject* dragged = e.pointerDrag.Get()) {
                    Deliver<IEndDragHandler>(dragged, [&](IEndDragHandler& h) { h.OnEndDrag(e); });
                }
            }
            // Cleared only after OnEndDrag, so the up and end handlers can still see that this was
            // a drag.
            e.dragging = false;
            break;
        }
        case Change::Wheel: break;
    }
}

void EventSystem::FlushDrags() {
    for (Pointer& p : _pointers) {
        if (!p.down || !p.moved) continue;
        p.moved = false;
        PointerEventData& e = p.data;
        // With a threshold of 10, a press at (100, 100) moved to (106, 108) has gone exactly 10
        // pixels and starts the drag.
        if (!e.dragging && glm::length(e.position - e.pressPosition) >= dragThreshold) {
            GameObject* dragged = e.pointerDrag.Get();
            if (dragged) {
                e.dragging = true;
                // OnBeginDrag gets the movement since the press, and the first OnDrag below gets
                // the same delta again, because lastDragPosition advances only there. In the
                // example both see (6, 8).
                e.delta = e.position - p.lastDragPosition;
                Deliver<IBeginDragHandler>(dragged, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
            }
        }
        if (e.dragging) {
            e.delta = e.position - p.lastDragPosition;
            p.lastDragPosition = e.position;
            // Looked up anew, as OnBeginDrag may have destroyed the object.
            if (GameObject* dragged = e.pointerDrag.Get()) {
                Deliver<IDragHandler>(dragged, [&](IDragHandler& h) { h.OnDrag(e); });
            }
        }
    }
}

}  // namespace sv
