#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace sv {

/// Typed text between the platform and the focused text field. The platform layer starts and stops its text entry
/// (the on-screen keyboard, or SDL's text input) when asked through `platformStart`/`platformStop`, and hands every
/// piece of typed text to `Type`; the focused field takes it with `Consume` once a frame.
class TextInput {
public:
    /// Set by the platform layer; called when a field takes or leaves the focus.
    static inline std::function<void()> platformStart;
    static inline std::function<void()> platformStop;

    /// A field takes the text entry (`owner` names it, so that only it stops it again).
    static void Begin(const void* owner);
    static void End(const void* owner);
    static bool IsActive() { return Owner() != nullptr; }
    static const void* Owner();

    /// Text typed on the platform (UTF-8); kept while a field has the focus, dropped otherwise.
    static void Type(std::string_view utf8);
    /// The text typed since the last call.
    static std::string Consume();
};

}  // namespace sv
