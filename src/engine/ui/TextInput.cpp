/*
 * Collects typed text for one owner at a time, and starts or stops the platform's text entry as
 * ownership is taken or given up.
 */
#include "engine/ui/TextInput.h"

namespace sv {
namespace {
const void* gOwner = nullptr;
std::string gPending;
}  // namespace

const void* TextInput::Owner() {
    return gOwner;
}

void TextInput::Begin(const void* owner) {
    // Passing from one field straight to another does not start the platform's entry again.
    const bool wasActive = gOwner != nullptr;
    gOwner = owner;
    gPending.clear();
    if (!wasActive && platformStart) platformStart();
}

void TextInput::End(const void* owner) {
    // A field that has already lost the entry to another must not stop it.
    if (gOwner != owner) return;
    gOwner = nullptr;
    gPending.clear();
    if (platformStop) platformStop();
}

void TextInput::Type(std::string_view utf8) {
    if (gOwner) gPending += utf8;
}

std::string TextInput::Consume() {
    std::string out;
    out.swap(gPending);
    return out;
}

}  // namespace sv
