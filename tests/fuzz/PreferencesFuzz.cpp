// libFuzzer entry: any bytes as the preferences file. Every typed read of every stored key must answer (its value
// or the fallback), and what is set and saved must read back after the file is read again.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("sorvanta-fuzz-prefs-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    sv::PlayerPrefs::UseFile(file);
    // The keys the file itself names, read as every type, plus one it does not hold.
    nlohmann::json parsed = nlohmann::json::parse(data, data + size, nullptr, false);
    std::vector<std::string> keys = {"absent"};
    if (parsed.is_object()) {
        for (const auto& item : parsed.items()) keys.push_back(item.key());
    }
    for (const std::string& key : keys) {
        sv::PlayerPrefs::HasKey(key);
        sv::PlayerPrefs::GetInt(key, 7);
        sv::PlayerPrefs::GetFloat(key, 0.5f);
        sv::PlayerPrefs::GetString(key, "fallback");
    }
    sv::PlayerPrefs::SetString("fuzz.text", "Grüße");
    sv::PlayerPrefs::SetInt("fuzz.int", -12);
    sv::PlayerPrefs::Save();
    sv::PlayerPrefs::UseFile(file);
    if (sv::PlayerPrefs::GetString("fuzz.text") != "Grüße" || sv::PlayerPrefs::GetInt("fuzz.int") != -12) std::abort();
    return 0;
}
