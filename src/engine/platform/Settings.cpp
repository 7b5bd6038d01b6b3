/*
 * Loads JSON settings and looks values up by dotted path. Load reads the defaults, merges the
 * override into them and wraps the result; the typed getters in the header then go through Find.
 * One global instance, replaced by SetCurrent, serves the running game.
 */
#include "engine/platform/Settings.h"

#include <fstream>
#include <sstream>

namespace sv {
namespace {
Settings gCurrent;

// `byte` counts from 1, so the loop stops before the faulty character: byte 3 of "{", newline, "x"
// gives 2:1.
std::string LineAndColumn(const std::string& text, std::size_t byte) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < text.size() && i + 1 < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}
}  // namespace

nlohmann::json Settings::ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw SettingsError(path.string() + ": cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    try {
        nlohmann::json root = nlohmann::json::parse(text);
        if (!root.is_object()) throw SettingsError(path.string() + ":1:1: the settings must be a JSON object");
        return root;
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        // Drops the library's bracketed exception id in front of the message.
        std::size_t cut = what.find("parse error");
        throw SettingsError(path.string() + ":" + LineAndColumn(text, e.byte) + ": " +
                            (cut == std::string::npos ? what : what.substr(cut)));
    }
}

Settings Settings::Load(const std::filesystem::path& defaults, const std::filesystem::path& override) {
    nlohmann::json root = ReadFile(defaults);
    std::error_code ec;
    // A merge patch merges objects recursively, replaces arrays whole, and removes a key whose
    // override is null.
    if (!override.empty() && std::filesystem::exists(override, ec)) root.merge_patch(ReadFile(override));
    return Settings(std::move(root));
}

const nlohmann::json* Settings::Find(std::string_view dottedPath) const {
    const nlohmann::json* node = &_root;
    // Each pass takes one key: "backend.host" looks up "backend", then "host" inside it. An empty
    // path gives the root.
    while (!dottedPath.empty()) {
        std::size_t dot = dottedPath.find('.');
        std::string key(dottedPath.substr(0, dot));
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        dottedPath = dot == std::string_view::npos ? std::string_view{} : dottedPath.substr(dot + 1);
    }
    return node;
}

const Settings& Settings::Current() {
    return gCurrent;
}

void Settings::SetCurrent(Settings settings) {
    gCurrent = std::move(settings);
}

}  // namespace sv
