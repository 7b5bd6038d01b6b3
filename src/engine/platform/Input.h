#pragma once

#include <cstdint>

namespace sv {

/// Keys that the game reads. The platform layer maps its own key codes onto these.
enum class Key : std::uint16_t {
    None,
    Escape,  ///< Also the device back key.
    Return,
    Space,
    Backspace,
    Tab,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

/// The keyboard as the frame sees it. The platform layer (or a test) reports key changes between frames with
/// `SetKey`; a change reported before a frame is what that frame reads, so a press and a release that both arrive
/// before one frame still count as a press in it.
class Input {
public:
    /// Pressed in the current frame (went down since the previous frame).
    static bool GetKeyDown(Key key);
    /// Released in the current frame.
    static bool GetKeyUp(Key key);
    /// Held in the current frame, including a press that was released again before the frame ran.
    static bool GetKey(Key key);
    /// Any key held or pressed in the current frame.
    static bool AnyKey();
    /// Any key pressed in the current frame.
    static bool AnyKeyDown();

    /// Reports that a key went down or up; it counts from the next frame on.
    static void SetKey(Key key, bool down);
    /// Forgets every key, for a fresh engine or test.
    static void Reset();
};

}  // namespace sv
