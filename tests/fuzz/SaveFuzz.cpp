// libFuzzer entry: any bytes as a stored save. The cipher must refuse or decipher a stored text and give back any
// text it enciphered; the progress record must load any text (refusing what is not a record) and load its own
// save text back to the same text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/progress/PlayerStats.h"
#include "data/save/StringCipher.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Settings.h"

namespace {

/// The game's own key material, so that the corpus holds real stored saves.
const sv::StringCipher& Cipher() {
    static const sv::StringCipher cipher = [] {
        sv::Settings::SetCurrent(sv::Settings::Load(sv::Paths::AssetFolder() / "settings.json", {}));
        return sv::StringCipher::FromSettings();
    }();
    return cipher;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string stored;
    try {
        stored = Cipher().Decrypt(text);
    } catch (const sv::CipherError&) {
    }
    // Enciphering replaces invalid UTF-8, so the round trip is checked on what the first pass made of it.
    std::string clear = sv::StringCipher::Utf16LeToUtf8(sv::StringCipher::Utf8ToUtf16Le(text));
    if (Cipher().Decrypt(Cipher().Encrypt(clear)) != clear) std::abort();

    // A stored save is loaded as its clear text; other bytes are tried as a clear text too.
    for (const std::string* candidate : {&stored, &text}) {
        if (candidate->empty()) continue;
        sv::PlayerStats record;
        record.OnLoad(*candidate);
        std::string saved = record.ToJson();
        sv::PlayerStats again;
        again.OnLoad(saved);
        if (again.ToJson() != saved) std::abort();
    }
    return 0;
}
