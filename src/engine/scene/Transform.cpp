/*
 * Poses are stored as local values, and world values are derived on demand. A write takes the next
 * stamp from a shared counter and marks just the transform written; a read of the world matrix
 * compares the greatest stamp from itself up to the root with the one its cache was made at.
 * Counts of watched and noticed transforms, kept along each parent chain, let a write skip
 * subtrees that nobody follows. Reparenting must therefore move these counts, the child lists and
 * the stamps together. Tree versions track changes of structure separately from poses.
 */
#include "engine/scene/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Quaternions.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace sv {

// Takes over the local pose and the rectangle flag. Parent, children, stamps, watch marks and
// counts start at their defaults, because the copy is in no child list yet and copied counts would
// not match any ancestor's.
Transform::Transform(const Transform& other)
    : Component(other),
      _isRect(other._isRect),
      _localPosition(other._localPosition),
      _localRotation(other._localRotation),
      _localScale(other._localScale) {}

// One new version is shared by the whole chain up to the root. The counter is raised before use,
// so the first version handed out is 1 and 0 keeps meaning "nothing changed yet".
void Transform::MarkTreeChanged() {
    const std::uint64_t version = ++_treeVersions;
    for (Transform* t = this; t; t = t->_parent) t->_treeVersion = version;
}

void Transform::MarkDirty() {
    _poseStamp = ++_poseStamps;
    TellWatched();
}

void Transform::TellWatched() {
    // The world matrices below need no marking: each is checked against the stamps above it when read. A car's
    // deep tree moves several times a frame while most of it is read only when drawn, and a spinning wheel's
    // children are not even looked at.
    if (_watchedInTree == 0 && _noticedInTree == 0) return;
    // Counted once per marked transform reached: a write to an unmarked parent with two marked
    // children moves the count on by 2. Readers should compare counts for equality and not take
    // the difference as a number of writes.
    if (_poseNoticed) ++_noticedPoseChanges;
    if (_poseWatched && onWatchedPoseChanged) onWatchedPoseChanged(*this);
    for (Transform* child : _children) {
        if (child->_watchedInTree > 0 || child->_noticedInTree > 0) child->TellWatched();
    }
}

// With own stamp 5, parent 9 and root 3 the version is 9. Stamps come from one counter for all
// transforms, so the next write anywhere on this chain gives a stamp above 9 and the maximum must
// grow.
std::uint64_t Transform::PoseVersion() const {
    std::uint64_t version = _poseStamp;
    for (const Transform* p = _parent; p; p = p->_parent) version = std::max(version, p->_poseStamp);
    return version;
}

void Transform::SetPoseWatched(bool watched, void* record) {
    // The record is replaced even if the transform is watched already; the early return below then
    // keeps it from being counted twice in its ancestors.
    _poseWatchRecord = watched ? record : nullptr;
    if (watched == _poseWatched) return;
    _poseWatched = watched;
    AddWatchedInTree(watched ? 1 : -1);
}

void Transform::AddWatchedInTree(int delta) {
    if (delta == 0) return;
    for (Transform* t = this; t; t = t->_parent) t->_watchedInTree += delta;
}

void Transform::NoticePoseChanges() {
    if (_poseNoticed) return;
    _poseNoticed = true;
    AddNoticedInTree(1);
}

void Transform::AddNoticedInTree(int delta) {
    if (delta == 0) return;
    for (Transform* t = this; t; t = t->_parent) t->_noticedInTree += delta;
}

void Transform::SetLocalPosition(glm::vec3 p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(glm::quat r) {
    // Kept at unit length: the matrix conversion assumes it, and repeated products would otherwise
    // drift away from it.
    _localRotation = glm::normalize(r);
    MarkDirty();
}
void Transform::SetLocalScale(glm::vec3 s) {
    _localScale = s;
    MarkDirty();
}
glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

const glm::mat4& Transform::LocalToWorld() const {
    const std::uint64_t version = PoseVersion();
    // A new transform has version 0 while its cache holds the largest 64-bit value, so the first
    // read builds the matrix. The recursion into the parent refreshes stale ancestors on the way,
    // and siblings read later reuse them.
    if (version != _worldVersion) {
        // Applied to a point from right to left: scale, then rotation, then translation.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        _localToWorld = _parent ? _parent->LocalToWorld() * local : local;
        _worldVersion = version;
    }
    return _localToWorld;
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
    glm::quat r = _localRotation;
    for (const Transform* p = _parent; p; p = p->_parent) r = p->_localRotation * r;
    return r;
}

// Multiplies the scales axis by axis and ignores rotations between the levels, so under a rotated,
// unevenly scaled parent it is an approximation of what the matrix does.
glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s *= p->_localScale;
    return s;
}

void Transform::SetPosition(glm::vec3 p) {
    SetLocalPosition(_parent ? glm::vec3(_parent->WorldToLocal() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(glm::quat r) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * r : r);
}

void Transform::SetPositionAndRotation(glm::vec3 p, glm::quat r) {
    // The same locals as SetPosition then SetRotation, with one walk of the tree below.
    if (_parent) {
        _localPosition = glm::vec3(_parent->WorldToLocal() * glm::vec4(p, 1.0f));
        _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * r);
    } else {
        _localPosition = p;
        _localRotation = glm::normalize(r);
    }
    MarkDirty();
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(EulerToQuat(degrees));
}

// The local variant turns the delta by the world rotation but does not scale it: one unit forward
// is one world unit, whatever the scales of the object and its parents.
void Transform::Translate(glm::vec3 delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : Rotation() * delta));
}

void Transform::Rotate(glm::vec3 eulerDegrees, bool worldSpace) {
    glm::quat q = EulerToQuat(eulerDegrees);
    // Multiplying on the left turns about the world axes, on the right about the object's own
    // axes. The second case needs no walk through the parents.
    if (worldSpace) {
        SetRotation(q * Rotation());
    } else {
        SetLocalRotation(_localRotation * q);
    }
}

void Transform::LookAt(glm::vec3 target, glm::vec3 up) {
    SetRotation(LookRotation(target - Position(), up));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

// Undoes the link on both sides but takes no stamp; SetParent does that once the new parent is in
// place. The counts must be taken off before the parent pointer is cleared, since the walk starts
// at the old parent.
void Transform::DetachFromParent() {
    if (_parent) {
        _parent->AddWatchedInTree(-_watchedInTree);
        _parent->AddNoticedInTree(-_noticedInTree);
        std::erase(_parent->_children, this);
        _parent = nullptr;
    } else {
        SceneManager::Current().RemoveRoot(gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent) return;
    for (Transform* p = parent; p; p = p->_parent) {
        if (p == this) return;  // Never make an object its own ancestor.
    }
    // Only the objects that physics follows, at or below this one, have components that a contact reaches.
    if (_watchedInTree > 0) NoteActivityChanged();
    // Activity and world pose are read here because both depend on the ancestors that are about to
    // change.
    GameObject& go = gameObject();
    bool wasActive = go.ActiveInHierarchy();
    glm::vec3 worldPos = Position();
    glm::quat worldRot = Rotation();
    glm::vec3 worldScale = LossyScale();

    // The old chain gets its new version now, while the parent pointer still leads to it.
    if (_parent) _parent->MarkTreeChanged();
    DetachFromParent();
    _parent = parent;
    if (parent) {
        parent->_children.push_back(this);
        parent->AddWatchedInTree(_watchedInTree);
        parent->AddNoticedInTree(_noticedInTree);
        MarkTreeChanged();
        if (parent->gameObject().SceneHandle() != go.SceneHandle()) go.SetScene(parent->gameObject().SceneHandle());
    } else {
        SceneManager::Current().AddRoot(go);
    }
    if (worldPositionStays) {
        glm::quat parentRot = parent ? parent->Rotation() : glm::quat(1, 0, 0, 0);
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        _localRotation = glm::normalize(glm::inverse(parentRot) * worldRot);
        // Divides by the parent's size and then restores its sign: world 6 under parent -2 gives 6
        // / 2 * -1 = -3, and -3 * -2 is 6 again. The lower bound avoids a division by zero; a
        // parent scale of exactly 0 has sign 0 and yields a local scale of 0.
        _localScale = worldScale / glm::max(glm::abs(parentScale), glm::vec3(1e-12f)) * glm::sign(parentScale);
        _localPosition = parent ? glm::vec3(parent->WorldToLocal() * glm::vec4(worldPos, 1.0f)) : worldPos;
    }
    // Needed even if the local pose was kept, as the world pose now hangs on other ancestors. The
    // notifications follow last, so that listeners see the finished link and pose.
    MarkDirty();
    bool nowActive = go.ActiveInHierarchy();
    if (wasActive != nowActive) go.OnHierarchyActiveChanged(nowActive);
    if (onParentChanged) onParentChanged(*this);
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    std::vector<Transform*> roots;
    if (_parent) {
        list = &_parent->_children;
    } else {
        for (GameObject* go : SceneManager::Current().RootsOf(gameObject().SceneHandle())) {
            roots.push_back(&go->transform());
        }
        list = &roots;
    }
    auto it = std::find(list->begin(), list->end(), this);
    // A transform missing from its list answers 0, the same as the first sibling.
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        SceneManager::Current().SetRootIndex(gameObject(), index);
        return;
    }
    _parent->MarkTreeChanged();
    auto& list = _parent->_children;
    std::erase(list, this);
    // The index counts positions after removal: in A, B, C, moving A to 1 gives B, A, C. Negative
    // values go to the front and too large ones to the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    // Larger than any real child list; for a child, the clamp turns it into the end position.
    SetSiblingIndex(1 << 30);
}

// An empty path answers this transform itself, and a trailing slash is ignored. Among children of
// the same name the first wins, with no return to the others if the rest of the path fails below
// it.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->_children) {
            if (child->gameObject().name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

}  // namespace sv
