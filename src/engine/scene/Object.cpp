#include "engine/scene/Object.h"

#include <vector>

namespace sv {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    bool reserved = false;
};

// Objects live on the main thread only; the registry is therefore unsynchronised.
std::vector<Slot>& Slots() {
    static std::vector<Slot> slots(1);
    return slots;
}
std::vector<std::uint32_t>& FreeList() {
    static std::vector<std::uint32_t> freeList;
    return freeList;
}
const std::unordered_map<std::uint64_t, ObjectId>* gRemap = nullptr;

ObjectId Allocate() {
    auto& slots = Slots();
    auto& freeList = FreeList();
    std::uint32_t index;
    if (!freeList.empty()) {
        index = freeList.back();
        freeList.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    return {index, slots[index].generation};
}

void Bind(ObjectId id, Object* object) {
    Slot& slot = Slots()[id.index];
    slot.object = object;
    slot.reserved = false;
}

}  // namespace

Object::Object() : _id(Allocate()) {
    Bind(_id, this);
}

Object::Object(const Object& other) : name(other.name) {
    ObjectId mapped = CloneRemap::Map(other._id);
    if (mapped != other._id && Slots()[mapped.index].reserved &&
        Slots()[mapped.index].generation == mapped.generation) {
        _id = mapped;
    } else {
        _id = Allocate();
    }
    Bind(_id, this);
}

Object::~Object() {
    Slot& slot = Slots()[_id.index];
    slot.object = nullptr;
    ++slot.generation;
    FreeList().push_back(_id.index);
}

Object* Object::Find(ObjectId id) {
    if (id.index == 0) return nullptr;
    auto& slots = Slots();
    if (id.index >= slots.size()) return nullptr;
    const Slot& slot = slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

CloneRemap::CloneRemap(const std::unordered_map<std::uint64_t, ObjectId>& map) : _previous(gRemap) {
    gRemap = &map;
}

CloneRemap::~CloneRemap() {
    gRemap = _previous;
}

ObjectId CloneRemap::Map(ObjectId id) {
    if (!gRemap || id.IsEmpty()) return id;
    auto it = gRemap->find(id.Key());
    return it == gRemap->end() ? id : it->second;
}

bool CloneRemap::IsActive() {
    return gRemap != nullptr;
}

ObjectId CloneRemap::Reserve() {
    ObjectId id = Allocate();
    Slots()[id.index].reserved = true;
    return id;
}

}  // namespace sv
