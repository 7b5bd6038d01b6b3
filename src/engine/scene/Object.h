#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>

namespace sv {

/// A generation-checked slot number. Index 0 is never used, so a default id is empty.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsEmpty() const { return index == 0; }
    std::uint64_t Key() const { return (std::uint64_t(generation) << 32) | index; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

/// Thrown when an empty or stale reference is used. The frame loop logs it and abandons that one callback.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Base of everything that a checked reference can point at: scene objects, components and shared assets.
/// Each object owns one slot of the registry; a slot's generation grows when its object is freed, so every
/// reference to it reads as empty from then on.
class Object {
public:
    Object();
    /// Copying takes a fresh slot, or the one reserved for this copy while a clone is being made.
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const { return _id; }

    std::string name;

    /// Looks an id up; nullptr when its object is gone.
    static Object* Find(ObjectId id);
    /// Has the processor start loading the slot of `id` for a look-up soon after, so that a loop looking many ids
    /// up in turn, on slots that are mostly out of the caches, waits for them together rather than one by one.
    static void PrefetchSlot(ObjectId id);

private:
    ObjectId _id;
};

/// While a clone is made, maps the ids inside the original tree to the ids reserved for the copy.
class CloneRemap {
public:
    explicit CloneRemap(const std::unordered_map<std::uint64_t, ObjectId>& map);
    ~CloneRemap();
    CloneRemap(const CloneRemap&) = delete;
    CloneRemap& operator=(const CloneRemap&) = delete;

    /// The copy's id when one is active and `id` lies in the copied tree; else `id`.
    static ObjectId Map(ObjectId id);
    static bool IsActive();
    /// Reserves a slot that a later copy-constructed object takes over (see Object(const Object&)).
    static ObjectId Reserve();

private:
    const std::unordered_map<std::uint64_t, ObjectId>* _previous;
};

/// A checked, non-owning reference. Reads as empty once its object is freed; using an empty one throws.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) : _id(object ? object->Id() : ObjectId{}) {}
    Ref(const T& object) : _id(object.Id()) {}
    Ref(const Ref& other) : _id(CloneRemap::Map(other._id)) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : _id(CloneRemap::Map(other.Id())) {}
    Ref& operator=(const Ref& other) = default;

    /// The object, or nullptr when it is gone.
    T* Get() const { return static_cast<T*>(Object::Find(_id)); }
    T* operator->() const { return &Checked(); }
    T& operator*() const { return Checked(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return _id; }
    void Reset() { _id = {}; }

    /// A reference to a derived type when the object is one; else empty.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a._id == b._id; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) throw MissingReferenceError("reference to a destroyed or missing object");
        return *p;
    }

    ObjectId _id;
};

}  // namespace sv
