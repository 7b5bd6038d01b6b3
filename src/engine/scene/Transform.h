#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace sv {

/// Position, rotation and scale of a scene object, and its place in the hierarchy. Left-handed: +x right, +y up,
/// +z forward. Rotations are quaternions; Euler angles are degrees applied z, then x, then y.
class Transform : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);

    glm::vec3 LocalPosition() const { return _localPosition; }
    glm::quat LocalRotation() const { return _localRotation; }
    glm::vec3 LocalScale() const { return _localScale; }
    void SetLocalPosition(glm::vec3 p);
    void SetLocalRotation(glm::quat r);
    void SetLocalScale(glm::vec3 s);
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 LossyScale() const;
    void SetPosition(glm::vec3 p);
    void SetRotation(glm::quat r);
    void SetPositionAndRotation(glm::vec3 p, glm::quat r);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    glm::vec3 TransformPoint(glm::vec3 p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }
    glm::vec3 InverseTransformPoint(glm::vec3 p) const { return glm::vec3(WorldToLocal() * glm::vec4(p, 1.0f)); }
    glm::vec3 TransformDirection(glm::vec3 d) const { return Rotation() * d; }
    glm::vec3 InverseTransformDirection(glm::vec3 d) const { return glm::inverse(Rotation()) * d; }
    glm::vec3 TransformVector(glm::vec3 v) const { return glm::vec3(LocalToWorld() * glm::vec4(v, 0.0f)); }

    void Translate(glm::vec3 delta, bool worldSpace = false);
    void Rotate(glm::vec3 eulerDegrees, bool worldSpace = false);
    void LookAt(glm::vec3 target, glm::vec3 up = {0, 1, 0});

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    Transform& Root();
    /// Keeps the world pose by default; `false` keeps the local one. Works across scenes; nullptr detaches to the
    /// root of the object's own scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const { return *_children.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& Children() const { return _children; }
    /// Whether this is an interface rectangle (a RectTransform): the layout pass asks it of every rectangle each
    /// frame, and a flag costs far less than a dynamic cast.
    bool IsRect() const { return _isRect; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Finds a descendant by a slash-separated path of names, e.g. "Body/Lights/Brake"; nullptr if none.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Grows with every change of the world pose of this transform or an ancestor; equal values mean no write.
    /// Costs a walk up to the root: a move stamps only the transform written, not the tree below it.
    std::uint64_t PoseVersion() const;
    /// Asks for what reading the world matrix reads of this transform (its stamp, parent and cached matrix) to be
    /// loaded ahead of the read; changes nothing.
    void PrefetchPose() const {
        __builtin_prefetch(&_poseStamp);
        __builtin_prefetch(&_worldVersion);
        __builtin_prefetch(&_localToWorld[3]);
    }

    /// Changes whenever a transform at or below this one takes a new parent, leaves it or moves among its siblings,
    /// or a new object is made below it: while it stands still, every rectangle below still sits where its
    /// parent's rectangle last placed it. Never 0 once anything changed.
    std::uint64_t TreeVersion() const { return _treeVersion; }

    /// Told after any transform takes a new parent; modules that cache the hierarchy (physics) keep in step.
    static inline void (*onParentChanged)(Transform& moved) = nullptr;
    /// A module that caches this transform's world pose (physics) marks it, and is told whenever it changes. The
    /// module may leave a record of its own with the mark, handed back untouched by PoseWatchRecord(), so that a
    /// change finds what the module keeps for this transform without a search; unwatching clears it.
    void SetPoseWatched(bool watched, void* record = nullptr);
    void* PoseWatchRecord() const { return _poseWatchRecord; }
    static inline void (*onWatchedPoseChanged)(Transform& changed) = nullptr;
    /// Marks this transform as one whose pose changes are counted: from now on every change of its PoseVersion (a
    /// write at or above it, a new parent) moves NoticedPoseChanges() on. A cache that read the pose versions of
    /// marked transforms at one count knows them unchanged while the count stands, without reading them again. The
    /// mark stays for the transform's life.
    void NoticePoseChanges();
    /// Pose changes of marked transforms so far.
    static std::uint64_t NoticedPoseChanges() { return _noticedPoseChanges; }

protected:
    bool _isRect = false;

private:
    friend class GameObject;
    friend class Engine;
    /// This transform's own pose or parent changed: stamps it, and tells the watched transforms at or below it.
    void MarkDirty();
    void TellWatched();
    /// Counts `delta` more watched transforms at or below this one, here and in every ancestor.
    void AddWatchedInTree(int delta);
    /// The same for the transforms whose pose changes are counted.
    void AddNoticedInTree(int delta);
    void DetachFromParent();
    /// Gives this transform and every one above it a new tree version.
    void MarkTreeChanged();

    // What reading and writing a pose touches comes first and together, in as few cache lines as it fits: a frame's
    // first look at a transform mostly finds it out of the caches, which drawing the frame before has emptied.
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    Transform* _parent = nullptr;  ///< Non-owning; the hierarchy keeps these consistent.
    // Beside the local pose and the parent: a write reads no more than these, and reading a world matrix walks up
    // the parents' stamps.
    std::uint64_t _poseStamp = 0;  ///< When its own pose or parent last changed.
    int _watchedInTree = 0;        ///< Watched transforms at or below this one, which a change must still reach.
    int _noticedInTree = 0;        ///< Marked transforms (NoticePoseChanges) at or below this one, likewise.
    bool _poseWatched = false;
    bool _poseNoticed = false;
    /// The pose version the cached world matrix was made at. Stamps only grow, so a write at or above this
    /// transform since then gives a greater version, and the matrix is made again when next read.
    mutable std::uint64_t _worldVersion = kNeverMade;
    mutable glm::mat4 _localToWorld{1.0f};
    void* _poseWatchRecord = nullptr;
    static inline std::uint64_t _poseStamps = 0;  ///< Pose stamps handed out so far.
    static inline std::uint64_t _noticedPoseChanges = 0;
    static constexpr std::uint64_t kNeverMade = ~std::uint64_t{0};
    std::vector<Transform*> _children;  ///< Non-owning; objects are owned by the engine's object store.
    std::uint64_t _treeVersion = 0;
    static inline std::uint64_t _treeVersions = 0;  ///< Tree versions handed out so far.
};

}  // namespace sv
