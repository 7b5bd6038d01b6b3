#pragma once

#include <string>

namespace sv {

/// Identities of this installation kept in the preference store, each a random GUID in its standard lower-case
/// text form. The player's backend identity and the owner mark of the local save are both made here.
class InstallId {
public:
    /// A new random GUID (version 4): 32 lower-case hexadecimal digits in groups 8-4-4-4-12.
    static std::string NewGuid();
    /// The identity stored under `key`, or a new one, stored there at once; `created` (may be null) tells which.
    static std::string GetOrCreate(const char* key, bool* created = nullptr);
};

}  // namespace sv
