#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace sv {

class TouchSwallower;

/// A UI graphic that draws nothing: only a target for pointer raycasts.
class NonDrawingGraphic : public Graphic {
public:
    /// While set, a hit also needs the blocker to still hold a live request (owners may have gone this frame).
    Ref<TouchSwallower> swallower;

    bool Raycast(glm::vec2 localPoint) const override;

protected:
    void PopulateMesh(UIMesh& /*mesh*/) override {}
};

/// The counted blocker of touches: an invisible full-screen graphic that catches every touch while at least one
/// block request is outstanding. Callers that raise the block lower it exactly once.
///
/// A request may name its owner (`DisableTouches(*this)`): such a request also ends when the owner is destroyed, so
/// a window, card or animator batch that goes away in the middle of its animation cannot leave touches blocked.
class TouchSwallower : public Component {
public:
    /// One more anonymous block request.
    void DisableTouches();
    /// One anonymous request less; the count may go below 0, and touches then pass until it is above 0 again.
    void EnableTouches();
    /// One more request held by `owner`, released by EnableTouches(owner) or by the owner's destruction.
    void DisableTouches(const Object& owner);
    /// Releases one request of `owner`; nothing when it holds none.
    void EnableTouches(const Object& owner);
    /// The graphic catches touches exactly while requests are outstanding.
    void UpdateTouchSwallowerState();

    /// Outstanding requests: the anonymous count plus the live owners' requests.
    int Counter() const;
    bool IsBlocking() const { return Counter() > 0; }

    void Awake() override;
    void Update() override;

private:
    /// Drops the requests of owners that are gone; true when one was dropped.
    bool ForgetDeadOwners() const;

    Ref<NonDrawingGraphic> _touchSwallower;
    int _counter = 0;
    mutable std::vector<ObjectId> _holders;  ///< One entry per owned request.
};

}  // namespace sv
