/*
 * Holds the game's translated texts in one process-wide store, filled from JSON given as text, a
 * folder or an asset bundle. Both bulk loaders pass their files to LoadLanguage, which checks a
 * file and merges it into the store; lookups then go by language code and key. A generation
 * counter tells callers that keep looked-up texts when the loaded data has changed, while an event
 * announces a change of the active language.
 */
#include "ui/Localization.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetBundle.h"
#include "engine/platform/Log.h"

namespace sv {
namespace {

struct Store {
    std::vector<LanguageInfo> languages;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> texts;  ///< By code, then key.
    std::string active;
    std::uint64_t generation = 1;
};

Store& TheStore() {
    static Store store;
    return store;
}

}  // namespace

Event<>& Localization::onLanguageChanged() {
    static Event<> event;
    return event;
}

bool Localization::LoadLanguage(std::string_view text, std::string_view source) {
    // With exceptions turned off, malformed input comes back as a discarded value, which the next
    // check catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("[Localization] {} is not valid JSON", source);
        return false;
    }
    const nlohmann::json* lang = j.contains("language") ? &j["language"] : nullptr;
    const nlohmann::json* texts = j.contains("texts") ? &j["texts"] : nullptr;
    if (!lang || !lang->is_object() || !lang->contains("code") || !(*lang)["code"].is_string() ||
        !lang->contains("name") || !(*lang)["name"].is_string() || !texts || !texts->is_object()) {
        Log::Error("[Localization] {} needs \"language\": {{\"code\", \"name\"}} and a \"texts\" object", source);
        return false;
    }
    // Texts are gathered here first, so a file rejected halfway through leaves the store
    // untouched.
    std::unordered_map<std::string, std::string> map;
    for (auto it = texts->begin(); it != texts->end(); ++it) {
        if (!it.value().is_string()) {
            Log::Error("[Localization] {}: the text of \"{}\" is not a string", source, it.key());
            return false;
        }
        map[it.key()] = it.value().get<std::string>();
    }
    Store& s = TheStore();
    LanguageInfo info{(*lang)["code"].get<std::string>(), (*lang)["name"].get<std::string>()};
    auto existing = std::find_if(s.languages.begin(), s.languages.end(),
                                 [&](const LanguageInfo& l) { return l.code == info.code; });
    if (existing == s.languages.end()) {
        s.languages.push_back(info);
    } else {
        *existing = info;
    }
    // A language may be split over several files (one per area of the game); their texts add up, and a key
    // given twice keeps the file read last.
    auto& known = s.texts[info.code];
    for (auto& [key, value] : map) known[key] = std::move(value);
    ++s.generation;
    // The first language loaded becomes the active one, without raising onLanguageChanged.
    if (s.active.empty()) s.active = info.code;
    return true;
}

bool Localization::LoadFolder(const std::filesystem::path& folder) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting fixes which file is read last and so wins when a key
    // is repeated.
    std::sort(files.begin(), files.end());
    bool any = false;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream buffer;
        buffer << in.rdbuf();
        // The call stands before `any` so that short-circuiting cannot skip the remaining files
        // after a success.
        any = LoadLanguage(buffer.str(), file.string()) || any;
    }
    if (!any) Log::Error("[Localization] no locale could be read from {}", folder.string());
    return any;
}

bool Localization::LoadBundle(const AssetBundle& bundle) {
    bool any = false;
    for (const std::string& name : bundle.AssetNames()) {
        if (name.rfind("locales/", 0) != 0 || !name.ends_with(".json")) continue;
        if (auto text = bundle.ReadText(name)) any = LoadLanguage(*text, bundle.Name() + ":" + name) || any;
    }
    if (!any) Log::Error("[Localization] bundle {} holds no locale", bundle.Name());
    return any;
}

void Localization::Clear() {
    // The counter is carried over the reset: from 7 it goes to 8, not back to 1, so a generation
    // remembered earlier cannot match again. The active code is emptied too, so the next language
    // loaded becomes active.
    std::uint64_t generation = TheStore().generation;
    TheStore() = Store{};
    TheStore().generation = generation + 1;
}

std::uint64_t Localization::Generation() {
    return TheStore().generation;
}

bool Localization::IsLoaded() {
    return !TheStore().languages.empty();
}

const std::vector<LanguageInfo>& Localization::Languages() {
    return TheStore().languages;
}

// The pointer leads into the language vector; loading a new language can reallocate it, and Clear
// empties it, so do not keep the result across either.
const LanguageInfo* Localization::FindLanguage(std::string_view code) {
    for (const LanguageInfo& l : TheStore().languages) {
        if (l.code == code) return &l;
    }
    return nullptr;
}

const std::string& Localization::ActiveLanguage() {
    return TheStore().active;
}

bool Localization::SetActiveLanguage(std::string_view code) {
    if (!FindLanguage(code)) return false;
    TheStore().active = std::string(code);
    // Raised after the code is stored, so handlers already read the new language. It also fires
    // when the same code is set again, and the generation does not move.
    onLanguageChanged().Raise();
    return true;
}

// Null means an unknown language or key, while an empty translation is still returned. The pointer
// survives further loading, since map nodes stay in place, but a reloaded key changes the string
// behind it, and Clear ends its life.
const std::string* Localization::Text(std::string_view code, std::string_view key) {
    Store& s = TheStore();
    auto lang = s.texts.find(std::string(code));
    if (lang == s.texts.end()) return nullptr;
    auto it = lang->second.find(std::string(key));
    return it == lang->second.end() ? nullptr : &it->second;
}

const std::string* Localization::Text(std::string_view key) {
    return Text(TheStore().active, key);
}

std::vector<std::string> Localization::Keys(std::string_view code) {
    std::vector<std::string> keys;
    auto lang = TheStore().texts.find(std::string(code));
    if (lang == TheStore().texts.end()) return keys;
    for (const auto& [key, text] : lang->second) keys.push_back(key);
    // The hash map has no useful order, so sorting gives callers a repeatable list.
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::optional<std::string> Localization::DeviceLanguage() {
    // The variables are tried in POSIX order of precedence, and unset or empty ones are passed
    // over.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string v(value);
        // The neutral C locale names no language and ends the search, even if a later variable
        // does.
        if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return std::nullopt;
        // Cuts off territory, encoding and modifier: "de_DE.UTF-8" becomes "de", and a value
        // without a separator is kept whole. The result is not checked against the loaded
        // languages.
        std::size_t end = v.find_first_of("_.@-");
        std::string code = v.substr(0, end);
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (!code.empty()) return code;
    }
    return std::nullopt;
}

}  // namespace sv
