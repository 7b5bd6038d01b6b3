/*
 * Holds the one shared slot through which callers reach the current settings store, and the
 * lookups of the in-memory store that fills it by default.
 */
#include "visuals/RenderPreferences.h"

namespace sv {

namespace {
std::shared_ptr<RenderPreferences>& Slot() {
    // Built on the first call, so the slot is ready even for code that runs during static
    // initialisation.
    static std::shared_ptr<RenderPreferences> current = std::make_shared<MemoryRenderPreferences>();
    return current;
}
}  // namespace

RenderPreferences& RenderPreferences::Current() {
    // The reference does not own the store: SetCurrent may destroy it, so fetch it again instead
    // of keeping it.
    return *Slot();
}

void RenderPreferences::SetCurrent(std::shared_ptr<RenderPreferences> store) {
    Slot() = store ? std::move(store) : std::make_shared<MemoryRenderPreferences>();
}

std::optional<int> MemoryRenderPreferences::GetInt(std::string_view key) const {
    auto it = _ints.find(key);
    if (it == _ints.end()) return std::nullopt;
    return it->second;
}

std::optional<float> MemoryRenderPreferences::GetFloat(std::string_view key) const {
    auto it = _floats.find(key);
    if (it == _floats.end()) return std::nullopt;
    return it->second;
}

// Ints and floats sit in separate maps, so one key can have a value in both; both go, and an
// unknown key does nothing.
void MemoryRenderPreferences::DeleteKey(std::string_view key) {
    if (auto it = _ints.find(key); it != _ints.end()) _ints.erase(it);
    if (auto it = _floats.find(key); it != _floats.end()) _floats.erase(it);
}

}  // namespace sv
