#include "engine/scene/Object.h"

#include "engine/scene/ObjectCensus.h"

#include <array>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace sv {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
    bool reserved = false;
};

// Slots live in chunks that never move, so that a look-up never reads memory that a growing table has freed,
// even when an object is made on a worker thread (a texture built off the main thread) while the main thread
// reads another slot. Allocation and freeing take the lock; look-ups do not. The registry is never destroyed,
// so objects held by static caches may still be freed at exit.
constexpr std::uint32_t kChunkBits = 12;
constexpr std::uint32_t kChunkSize = 1u << kChunkBits;
constexpr std::uint32_t kMaxChunks = 4096;

struct Registry {
    std::mutex mutex;
    std::array<std::atomic<Slot*>, kMaxChunks> chunks{};
    std::uint32_t size = 1;  ///< Index 0 is never used.
    std::vector<std::uint32_t> freeList;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

Slot* SlotAt(std::uint32_t index) {
    Slot* chunk = TheRegistry().chunks[index >> kChunkBits].load(std::memory_order_acquire);
    return chunk ? &chunk[index & (kChunkSize - 1)] : nullptr;
}

const std::unordered_map<std::uint64_t, ObjectId>* gRemap = nullptr;

ObjectId Allocate(bool reserved) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::uint32_t index;
    if (!r.freeList.empty()) {
        index = r.freeList.back();
        r.freeList.pop_back();
    } else {
        index = r.size++;
        std::uint32_t chunk = index >> kChunkBits;
        if (chunk >= kMaxChunks) throw std::length_error("too many live objects");
        if (!r.chunks[chunk].load(std::memory_order_relaxed)) {
            r.chunks[chunk].store(new Slot[kChunkSize], std::memory_order_release);
        }
    }
    Slot* slot = SlotAt(index);
    slot->reserved = reserved;
    return {index, slot->generation};
}

void Bind(ObjectId id, Object* object) {
    std::lock_guard lock(TheRegistry().mutex);
    Slot* slot = SlotAt(id.index);
    slot->object = object;
    slot->reserved = false;
}

bool IsReserved(ObjectId id) {
    std::lock_guard lock(TheRegistry().mutex);
    Slot* slot = SlotAt(id.index);
    return slot && slot->reserved && slot->generation == id.generation;
}

}  // namespace

Object::Object() : _id(Allocate(false)) {
    Bind(_id, this);
}

Object::Object(const Object& other) : name(other.name) {
    ObjectId mapped = CloneRemap::Map(other._id);
    _id = mapped != other._id && IsReserved(mapped) ? mapped : Allocate(false);
    Bind(_id, this);
}

Object::~Object() {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    Slot* slot = SlotAt(_id.index);
    slot->object = nullptr;
    ++slot->generation;
    r.freeList.push_back(_id.index);
}

Object* Object::Find(ObjectId id) {
    if (id.index == 0 || (id.index >> kChunkBits) >= kMaxChunks) return nullptr;
    const Slot* slot = SlotAt(id.index);
    if (!slot) return nullptr;
    return slot->generation == id.generation ? slot->object : nullptr;
}

void Object::PrefetchSlot(ObjectId id) {
    if (id.index == 0 || (id.index >> kChunkBits) >= kMaxChunks) return;
    if (const Slot* slot = SlotAt(id.index)) __builtin_prefetch(slot);
}

std::size_t CountLiveObjects(const std::function<bool(const Object&)>& filter) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    std::size_t count = 0;
    for (std::uint32_t index = 1; index < r.size; ++index) {
        const Slot* slot = SlotAt(index);
        if (slot && slot->object && (!filter || filter(*slot->object))) ++count;
    }
    return count;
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
    return Allocate(true);
}

}  // namespace sv
