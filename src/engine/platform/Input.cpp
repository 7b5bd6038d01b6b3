/*
 * Answers key queries per frame by stamping each reported change with the number of the frame that
 * is to see it, then comparing that stamp with the current frame. Nothing has to be cleared as
 * frames pass, because an old stamp simply stops matching. The table has no lock, so reports and
 * queries belong on one thread.
 */
#include "engine/platform/Input.h"

#include <array>

#include "engine/scene/Engine.h"

namespace sv {
namespace {

struct KeyState {
    bool held = false;
    std::uint64_t downFrame = 0;  ///< The frame that sees the latest press; 0 is never.
    std::uint64_t upFrame = 0;
};

constexpr std::size_t kKeyCount = static_cast<std::size_t>(Key::Count);
std::array<KeyState, kKeyCount> gKeys;

std::uint64_t CurrentFrame() {
    return Engine::HasCurrent() ? Time::FrameCount() : 0;
}

const KeyState* Find(Key key) {
    auto index = static_cast<std::size_t>(key);
    if (key == Key::None || index >= kKeyCount) return nullptr;
    return &gKeys[index];
}

}  // namespace

bool Input::GetKeyDown(Key key) {
    const KeyState* k = Find(key);
    return k && k->downFrame != 0 && k->downFrame == CurrentFrame();
}

bool Input::GetKeyUp(Key key) {
    const KeyState* k = Find(key);
    return k && k->upFrame != 0 && k->upFrame == CurrentFrame();
}

bool Input::GetKey(Key key) {
    const KeyState* k = Find(key);
    if (!k) return false;
    // A press released again before the frame ran still counts as held in that frame.
    return k->held || GetKeyDown(key);
}

bool Input::AnyKey() {
    for (std::size_t i = 1; i < kKeyCount; ++i) {
        if (GetKey(static_cast<Key>(i))) return true;
    }
    return false;
}

bool Input::AnyKeyDown() {
    for (std::size_t i = 1; i < kKeyCount; ++i) {
        if (GetKeyDown(static_cast<Key>(i))) return true;
    }
    return false;
}

void Input::SetKey(Key key, bool down) {
    auto index = static_cast<std::size_t>(key);
    if (key == Key::None || index >= kKeyCount) return;
    KeyState& k = gKeys[index];
    // A press reported during frame 41 is stamped 42, so GetKeyDown is true in frame 42 alone.
    std::uint64_t next = CurrentFrame() + 1;
    // A repeated down for a key already held leaves the stamp as it was, so key repeat is not a
    // new press.
    if (down && !k.held) k.downFrame = next;
    if (!down && k.held) k.upFrame = next;
    k.held = down;
}

void Input::Reset() {
    gKeys = {};
}

}  // namespace sv
