/*
 * Parses shader text into render state, keyword groups, property defaults and stage sources, and
 * builds a GPU program for a combination of keywords when it is first asked for. Each
 * `multi_compile` group adds one choice, and the choices together form a single index into the
 * variant slots. Find loads shaders by name and keeps them in a library, while global properties
 * and keywords are statics shared by every shader. Programs belong to one context generation, so
 * UseCurrentContext has to run before a slot is filled. Version counters tell holders of earlier
 * lookups that keywords or variants have changed.
 */
#include "engine/render/Shader.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>
#include <unordered_map>

#include "engine/platform/Log.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Material.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/ShaderProgram.h"

namespace sv {
namespace {

// Hands out ids from 0 upwards in order of first use and takes none back, so an id is also the
// index of its name.
struct Names {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;

    // An unknown name is added, so even a mere query for one gives it an id.
    int Intern(std::string_view name) {
        auto it = ids.find(std::string(name));
        if (it != ids.end()) return it->second;
        int id = int(names.size());
        names.emplace_back(name);
        ids.emplace(std::string(name), id);
        return id;
    }
};

// Property and keyword ids come from separate tables and overlap in value: the same number means
// different things in each.
Names& PropertyNames() {
    static Names names;
    return names;
}
Names& KeywordNames() {
    static Names names;
    return names;
}

PropertySheet& GlobalSheet() {
    static PropertySheet sheet;
    return sheet;
}

// Indexed by keyword id. It grows only when a keyword is enabled, so an id past the end counts as
// off.
std::vector<bool>& GlobalKeywords() {
    static std::vector<bool> keywords;
    return keywords;
}
// Moves on when the global flags change, not on every call that sets them, so that repeated
// enabling costs no new lookups.
std::uint32_t gGlobalKeywordVersion = 1;
/// The keyword the engine chooses by the main picture (see `Shader::UntexturedKeyword`).
constexpr std::string_view kUntexturedKeyword = "_UNTEXTURED";
/// How a texture property's default "white" is kept among the defaults (see `Parse`).
constexpr int kWhiteDefaultCode = 0;
std::uint64_t gProgramsCompiled = 0;

// Holds one reference to each loaded shader. ReleaseUnused and WarmUp read a use count of 1 as
// "nobody but the library".
std::unordered_map<std::string, std::shared_ptr<Shader>>& Library() {
    static std::unordered_map<std::string, std::shared_ptr<Shader>> library;
    return library;
}

std::filesystem::path& SearchFolder() {
    static std::filesystem::path folder;
    return folder;
}

// Strips the carriage return too, so files with Windows line ends parse the same.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

/// Leaves `text` ending with its last line that holds more than spaces.
void DropTrailingBlankLines(std::string& text) {
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    text.erase(last == std::string::npos ? 0 : last + 1);
    if (!text.empty()) text += '\n';
}

std::vector<std::string> Words(std::string_view s) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
        if (i > start) words.emplace_back(s.substr(start, i - start));
    }
    return words;
}

// True when both words are equal apart from case. The cast matters because std::tolower is
// undefined for negative char values.
bool Lower(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

BlendFactor ParseBlend(const std::string& word, std::string_view shader) {
    static const std::pair<const char*, BlendFactor> table[] = {
        {"Zero", BlendFactor::Zero},         {"One", BlendFactor::One},
        {"SrcColor", BlendFactor::SrcColor}, {"OneMinusSrcColor", BlendFactor::OneMinusSrcColor},
        {"SrcAlpha", BlendFactor::SrcAlpha}, {"OneMinusSrcAlpha", BlendFactor::OneMinusSrcAlpha},
        {"DstColor", BlendFactor::DstColor}, {"OneMinusDstColor", BlendFactor::OneMinusDstColor},
        {"DstAlpha", BlendFactor::DstAlpha}, {"OneMinusDstAlpha", BlendFactor::OneMinusDstAlpha},
    };
    for (auto& [name, factor] : table) {
        if (Lower(word, name)) return factor;
    }
    throw ShaderError(fmt::format("shader {}: unknown blend factor '{}'", shader, word));
}

CompareFunction ParseCompare(const std::string& word, std::string_view shader) {
    static const std::pair<const char*, CompareFunction> table[] = {
        {"Never", CompareFunction::Never},         {"Less", CompareFunction::Less},
        {"Equal", CompareFunction::Equal},         {"LEqual", CompareFunction::LessEqual},
        {"Greater", CompareFunction::Greater},     {"NotEqual", CompareFunction::NotEqual},
        {"GEqual", CompareFunction::GreaterEqual}, {"Always", CompareFunction::Always},
    };
    for (auto& [name, f] : table) {
        if (Lower(word, name)) return f;
    }
    throw ShaderError(fmt::format("shader {}: unknown depth test '{}'", shader, word));
}

// The whole word has to be a number: "1.5" passes, "1.5f" is refused because the parse stops
// before the f. std::from_chars takes no notice of the locale, so the decimal sign is a point on
// every system.
float ParseFloat(const std::string& word, std::string_view shader) {
    float value = 0.0f;
    auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size()) {
        throw ShaderError(fmt::format("shader {}: '{}' is not a number", shader, word));
    }
    return value;
}

}  // namespace

// A ShaderError from Parse leaves the constructor, so a shader that exists has both of its stages.
Shader::Shader(std::string_view shaderName, std::string_view source) {
    name = std::string(shaderName);
    Parse(source);
}

Shader::~Shader() = default;

std::shared_ptr<Shader> Shader::FromSource(std::string_view shaderName, std::string_view source) {
    return std::make_shared<Shader>(shaderName, source);
}

void Shader::Parse(std::string_view source) {
    enum class Section { Header, Common, Vertex, Fragment } section = Section::Header;
    std::string* target = &_common;
    std::string vertexFrom;
    std::size_t pos = 0;
    int lineNumber = 0;
    // The last round leaves `pos` at size() + 1, which ends the loop. A text that ends in a
    // newline gives one more, empty line, which DropTrailingBlankLines takes away again.
    while (pos <= source.size()) {
        std::size_t end = source.find('\n', pos);
        if (end == std::string_view::npos) end = source.size();
        std::string_view line = source.substr(pos, end - pos);
        pos = end + 1;
        ++lineNumber;
        std::string_view trimmed = Trim(line);
        if (trimmed.starts_with("#pragma")) {
            std::vector<std::string> w = Words(trimmed.substr(7));
            if (w.empty()) throw ShaderError(fmt::format("shader {}: empty #pragma on line {}", name, lineNumber));
            const std::string& d = w[0];
            // Counts the values after the directive's own name, which is w[0]: need(2) wants three
            // words.
            auto need = [&](std::size_t n) {
                if (w.size() < n + 1) {
                    throw ShaderError(fmt::format("shader {}: '{}' needs {} values (line {})", name, d, n, lineNumber));
                }
            };
            if (d == "vertex") {
                section = Section::Vertex;
                target = &_vertex;
                // Only noted here, since a later line may still add vertex code; it is acted on
                // once all lines are read.
                if (w.size() > 1) vertexFrom = w[1];
                continue;
            }
            if (d == "fragment") {
                section = Section::Fragment;
                target = &_fragment;
                continue;
            }
            if (d == "common") {
                section = Section::Common;
                target = &_common;
                continue;
            }
            if (section != Section::Header) {
                // Other pragmas inside code belong to the GLSL compiler.
                target->append(line).append("\n");
                continue;
            }
            if (d == "tag") {
                need(2);
                _tags.emplace_back(w[1], w[2]);
            } else if (d == "queue") {
                need(1);
                _queue = int(ParseFloat(w[1], name));
            } else if (d == "multi_compile") {
                need(1);
                std::vector<std::string> group(w.begin() + 1, w.end());
                std::vector<int> ids;
                // The entry "_" stands for "no keyword" and gets -1, which no lookup matches. The
                // names and the ids are pushed in step, as VariantDefines reads one list and
                // GroupChoice the other by the same positions.
                for (auto& k : group) ids.push_back(k == "_" ? -1 : KeywordToID(k));
                _groups.push_back(std::move(group));
                _groupIds.push_back(std::move(ids));
            } else if (d == "blend") {
                need(1);
                if (Lower(w[1], "off")) {
                    _state.blend = false;
                    // One and Zero make the source replace what is there, and clear the factors an
                    // earlier blend line may have set.
                    _state.srcColor = _state.srcAlpha = BlendFactor::One;
                    _state.dstColor = _state.dstAlpha = BlendFactor::Zero;
                } else {
                    need(2);
                    _state.blend = true;
                    _state.srcColor = ParseBlend(w[1], name);
                    _state.dstColor = ParseBlend(w[2], name);
                    // Alpha gets factors of its own only when four are given; `blend SrcAlpha One`
                    // uses the same two for colour and alpha.
                    _state.srcAlpha = w.size() >= 5 ? ParseBlend(w[3], name) : _state.srcColor;
                    _state.dstAlpha = w.size() >= 5 ? ParseBlend(w[4], name) : _state.dstColor;
                }
            } else if (d == "zwrite") {
                need(1);
                _state.zWrite = Lower(w[1], "on");
            } else if (d == "ztest") {
                need(1);
                _state.zTest = ParseCompare(w[1], name);
            } else if (d == "cull") {
                need(1);
                if (Lower(w[1], "off")) {
                    _state.cull = CullMode::Off;
                } else if (Lower(w[1], "front")) {
                    _state.cull = CullMode::Front;
                } else if (Lower(w[1], "back")) {
                    _state.cull = CullMode::Back;
                } else {
                    throw ShaderError(fmt::format("shader {}: unknown cull mode '{}'", name, w[1]));
                }
            } else if (d == "offset") {
                need(2);
                _state.offsetFactor = ParseFloat(w[1], name);
                _state.offsetUnits = ParseFloat(w[2], name);
            } else if (d == "colormask") {
                need(1);
                _state.colorWrite = !Lower(w[1], "0");
            } else if (d == "property") {
                need(2);
                int id = PropertyToID(w[1]);
                if (w[2] == "white" || w[2] == "black" || w[2] == "bump" || w[2] == "grey") {
                    // Texture defaults are resolved when binding; remember the choice as a float code.
                    float code = w[2] == "white" ? 0.0f : w[2] == "black" ? 1.0f : w[2] == "bump" ? 2.0f : 3.0f;
                    // The code for white equals kWhiteDefaultCode, which the check on the main
                    // picture after the loop relies on.
                    _defaults.SetFloat(id, code);
                } else if (w.size() == 3) {
                    _defaults.SetFloat(id, ParseFloat(w[2], name));
                } else {
                    // Two to four numbers make a vector and those not given stay zero: "0.5 1"
                    // becomes (0.5, 1, 0, 0).
                    glm::vec4 v(0.0f);
                    for (std::size_t i = 2; i < w.size() && i < 6; ++i) v[int(i - 2)] = ParseFloat(w[i], name);
                    _defaults.SetVector(id, v);
                }
            } else {
                throw ShaderError(fmt::format("shader {}: unknown directive '{}' on line {}", name, d, lineNumber));
            }
            continue;
        }
        if (section == Section::Header) {
            // The shader's description stays out of its stages: see `gpu::StageSource`.
            if (!trimmed.empty() && !trimmed.starts_with("//")) _common.append(line).append("\n");
        } else {
            target->append(line).append("\n");
        }
    }
    // Nor are the blank lines before the next section: two shaders of the same vertex code give it the same text.
    for (std::string* text : {&_common, &_vertex, &_fragment}) DropTrailingBlankLines(*text);
    // Has to come before the check for empty stages, since a shader that takes its vertex stage
    // has none until now.
    if (!vertexFrom.empty()) TakeVertexStage(vertexFrom);
    // A picture that defaults to black or a bump map is no white to leave out.
    const int untextured = KeywordToID(kUntexturedKeyword);
    // Null when the shader gives the property no default, which counts as white below.
    const PropertyValue* mainDefault = _defaults.Find(PropertyToID("_MainTex"));
    for (const std::vector<int>& ids : _groupIds) {
        // Only a shader that lists the keyword in one of its groups has a variant for it to
        // choose.
        if (std::find(ids.begin(), ids.end(), untextured) == ids.end()) continue;
        if (!mainDefault || int(mainDefault->vector.x) == kWhiteDefaultCode) _untexturedKeyword = untextured;
    }
    if (Trim(_vertex).empty() || Trim(_fragment).empty()) {
        throw ShaderError(
            fmt::format("shader {}: needs both a '#pragma vertex' and a '#pragma fragment' section", name));
    }
}

void Shader::TakeVertexStage(const std::string& from) {
    // The driver generates a stage's code once for all the programs whose stage has the same text: a shader that
    // takes another's vertex stage shares its code under the same keywords, where a copy of it would drift apart.
    // One step only, so that two shaders cannot take each other's.
    static bool taking = false;
    // If A takes from B and B from A, loading A parses B while the flag is set. B throws here,
    // Find logs it and returns null, and A then fails as well instead of recursing without end.
    if (taking) throw ShaderError(fmt::format("shader {}: takes its vertex stage from one that takes its own", name));
    if (!Trim(_vertex).empty()) {
        throw ShaderError(fmt::format("shader {}: takes the vertex stage of {} but has one of its own", name, from));
    }
    // Clears the flag on every way out, exceptions included; left set, it would make each later
    // shader that takes a vertex stage fail.
    struct Taking {
        Taking() { taking = true; }
        ~Taking() { taking = false; }
        Taking(const Taking&) = delete;
        Taking& operator=(const Taking&) = delete;
    };
    std::shared_ptr<Shader> source;
    {
        Taking guard;
        source = Find(from);
    }
    if (!source) {
        throw ShaderError(fmt::format("shader {}: takes the vertex stage of {}, which does not load", name, from));
    }
    // Only the stage's text is taken. It is compiled with this shader's own common code and
    // keyword groups, so these must supply whatever the vertex code uses.
    _vertex = source->_vertex;
}

// The product of the group sizes: groups of 2 and 3 entries give 6 variants, and a shader without
// groups has 1.
int Shader::VariantCount() const {
    int count = 1;
    for (auto& g : _groups) count *= int(g.size());
    return count;
}

// Generation 0 means the shader has not been used with a context yet.
bool Shader::IsCurrent() const {
    return _generation != 0 && _generation == gpu::Device::CurrentGeneration();
}

int Shader::CompiledVariantCount() const {
    if (!IsCurrent()) return 0;
    return int(
        std::count_if(_variants.begin(), _variants.end(), [](const auto& program) { return program != nullptr; }));
}

void Shader::UseCurrentContext() {
    if (IsCurrent()) return;
    gpu::Device::Get();
    // Programs of a context that has gone are only forgotten: their names mean nothing in the new one.
    _variants.clear();
    // Every slot starts empty, one for each index that VariantIndex can give, so the callers index
    // without a range check.
    _variants.resize(std::size_t(VariantCount()));
    _generation = gpu::Device::CurrentGeneration();
    // Makes holders of a program from the earlier context look theirs up again.
    ++_version;
}

// Needs UseCurrentContext first, which sizes the slots. The reference is good while the slot is
// kept: a new context or ReleaseOtherChoices may end it.
gpu::Program& Shader::CompiledVariant(int index) {
    std::shared_ptr<gpu::Program>& slot = _variants[std::size_t(index)];
    if (!slot) {
        bool linked = false;
        slot = gpu::ShareProgram(*this, VariantDefines(index), _common, _vertex, _fragment, linked);
        // A program that was shared rather than linked here does not count, so the total is of
        // real links.
        if (linked) ++gProgramsCompiled;
    }
    return *slot;
}

// Undoes VariantIndex by peeling off one group at a time, the first group changing fastest. With
// groups of 2 and 3, index 5 gives 5 % 2 = 1 for the first, leaves 2, and gives 2 % 3 = 2 for the
// second.
std::string Shader::VariantDefines(int index) const {
    std::string defines;
    int rest = index;
    for (const auto& group : _groups) {
        int choice = rest % int(group.size());
        rest /= int(group.size());
        if (group[std::size_t(choice)] != "_") defines += "#define " + group[std::size_t(choice)] + " 1\n";
    }
    return defines;
}

std::string Shader::StageText(bool vertex, const std::vector<int>& materialKeywords) const {
    return gpu::StageSource(vertex, VariantDefines(VariantIndex(materialKeywords)), _common,
                            vertex ? _vertex : _fragment);
}

// Fills every slot, so the cost multiplies with each group; Warm does the same for one set of
// keywords.
void Shader::Compile() {
    UseCurrentContext();
    for (int index = 0; index < VariantCount(); ++index) CompiledVariant(index);
}

// True when the slot was empty before, even if the program then came from another shader; false
// means there was nothing to do.
bool Shader::Warm(const std::vector<int>& materialKeywords) {
    UseCurrentContext();
    const int index = VariantIndex(materialKeywords);
    if (_variants[std::size_t(index)]) return false;
    CompiledVariant(index);
    return true;
}

// The keywords must be sorted by id, as the binary search depends on it. For a group "_ A B" with
// A enabled globally, a material with B gets 2 and one with neither gets 1. If several entries
// match, the earliest in the group wins.
int Shader::GroupChoice(std::size_t group, const std::vector<int>& materialKeywords) const {
    // The material's own keyword of a group wins; then a global one; else the group's first entry.
    const std::vector<int>& ids = _groupIds[group];
    for (std::size_t k = 0; k < ids.size(); ++k) {
        if (ids[k] >= 0 && std::binary_search(materialKeywords.begin(), materialKeywords.end(), ids[k])) return int(k);
    }
    for (std::size_t k = 0; k < ids.size(); ++k) {
        if (ids[k] >= 0 && IsKeywordEnabled(ids[k])) return int(k);
    }
    return 0;
}

// Packs the choices into one number, each group's stride being the product of the sizes before it.
// Choices 1 and 2 in groups of 2 and 3 give 1 * 1 + 2 * 2 = 5.
int Shader::VariantIndex(const std::vector<int>& materialKeywords) const {
    int index = 0;
    int stride = 1;
    for (std::size_t group = 0; group < _groupIds.size(); ++group) {
        index += GroupChoice(group, materialKeywords) * stride;
        stride *= int(_groupIds[group].size());
    }
    return index;
}

// Drops the programs whose entry in the keyword's group is picked neither by a material's keywords
// nor by an empty set under the current global keywords. Set those globals before calling, since
// GroupChoice reads them. Returns the number of slots emptied, and 0 when no group has the
// keyword.
int Shader::ReleaseOtherChoices(int keywordId) {
    if (!IsCurrent()) return 0;
    int stride = 1;
    for (std::size_t group = 0; group < _groupIds.size(); ++group) {
        const std::vector<int>& ids = _groupIds[group];
        const int size = int(ids.size());
        if (std::find(ids.begin(), ids.end(), keywordId) == ids.end()) {
            // Groups passed over still count towards the stride, or the division below would read
            // the wrong group's choice.
            stride *= size;
            continue;
        }
        std::vector<bool> kept(ids.size(), false);
        // An empty set stands for a draw that brings no keywords of its own.
        kept[std::size_t(GroupChoice(group, {}))] = true;
        for (const std::vector<int>& set : Material::KeywordSetsOf(*this)) {
            kept[std::size_t(GroupChoice(group, set))] = true;
        }
        int released = 0;
        for (std::size_t index = 0; index < _variants.size(); ++index) {
            // Recovers this group's choice from the index: with a stride of 2 and a size of 3,
            // index 5 gives 5 / 2 = 2, and 2 % 3 = 2.
            if (!_variants[index] || kept[std::size_t((int(index) / stride) % size)]) continue;
            // Lets go of this shader's hold only; a program that another holder shares lives on.
            _variants[index].reset();
            ++released;
        }
        // Materials pointing at a variant that went look theirs up again.
        if (released > 0) ++_version;
        return released;
    }
    return 0;
}

// Reaches the shaders in the library; one made with FromSource and held elsewhere keeps its
// programs.
int Shader::ReleaseOtherChoicesOf(std::string_view keyword) {
    const int id = KeywordToID(keyword);
    int released = 0;
    for (const auto& [key, shader] : Library()) released += shader->ReleaseOtherChoices(id);
    return released;
}

gpu::Program& Shader::Variant(const std::vector<int>& materialKeywords) {
    UseCurrentContext();
    return CompiledVariant(VariantIndex(materialKeywords));
}

// Compiles ahead what the materials, the blit and certain library shaders will need, and returns
// how many slots were filled. Without a device it does nothing, so it can be called in a run
// without graphics.
int Shader::WarmUp() {
    if (!gpu::Device::Available()) return 0;
    int compiled = Material::WarmAll();
    // Any blit without a material of its own draws with the engine's copy.
    if (Blit()->Warm({})) ++compiled;
    // Bound by reference on purpose: a copy of the pointer would raise the use count tested below
    // and make every shader look held.
    for (const auto& [key, shader] : Library()) {
        // Held beside the library and drawn one way only: a camera's replacement or an effect's own pass.
        if (shader.use_count() > 1 && shader->VariantCount() == 1 && shader->Warm({})) ++compiled;
    }
    return compiled;
}

std::uint64_t Shader::ProgramsCompiled() {
    return gProgramsCompiled;
}

// The first tag of that name wins, and a missing one gives an empty view. The view points into the
// shader and must not outlive it.
std::string_view Shader::GetTag(std::string_view tag) const {
    for (auto& [key, value] : _tags) {
        if (key == tag) return value;
    }
    return {};
}

// ---- library ----

std::filesystem::path Shader::SearchPath() {
    // Worked out on the first call only, unless SetSearchPath has already given a folder.
    if (SearchFolder().empty()) {
        char* base = SDL_GetBasePath();
        std::filesystem::path bin = base ? std::filesystem::path(base) : std::filesystem::current_path();
        // SDL leaves the string to the caller to free, and it has been copied into `bin` by now.
        SDL_free(base);
        // SDL's path ends in a separator, so the first parent_path only removes that:
        // "/opt/app/bin/" becomes "/opt/app/bin", and the parent taken below is "/opt/app".
        if (bin.filename().empty()) bin = bin.parent_path();
        SearchFolder() = bin.parent_path() / "share" / "sorvanta" / "shaders";
    }
    return SearchFolder();
}

// Affects later loads only, as Find returns a shader already in the library without looking at the
// folder.
void Shader::SetSearchPath(const std::filesystem::path& folder) {
    SearchFolder() = folder;
}

// Shaders still held elsewhere live on, but the next Find of the same name loads a second,
// separate object from its file.
void Shader::ReleaseLibrary() {
    Library().clear();
}

int Shader::ReleaseUnused() {
    // A count of 1 is the library's own reference, so erasing the entry destroys the shader and
    // lets go of its programs.
    return int(std::erase_if(Library(), [](const auto& entry) { return entry.second.use_count() == 1; }));
}

// Clears the global values; the global keywords stay as they are.
void Shader::ClearGlobals() {
    GlobalSheet().Clear();
}

// Returns null, with an error logged, when the file is missing or does not parse. Failures are not
// remembered, so each later call reads the disk and logs again.
std::shared_ptr<Shader> Shader::Find(std::string_view shaderName) {
    auto it = Library().find(std::string(shaderName));
    if (it != Library().end()) return it->second;
    std::filesystem::path path = SearchPath() / (std::string(shaderName) + ".shader");
    std::ifstream in(path);
    if (!in) {
        Log::Error("shader {} not found at {}", shaderName, path.string());
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    std::shared_ptr<Shader> shader;
    try {
        shader = FromSource(shaderName, text.str());
    } catch (const ShaderError& e) {
        Log::Error("{}", e.what());
        return nullptr;
    }
    // Added only after a successful parse, so the library holds no null entries and the loops over
    // it need no check.
    Library().emplace(std::string(shaderName), shader);
    return shader;
}

// Made on first use from the text below and kept in a slot of its own, so ReleaseLibrary and
// ReleaseUnused do not touch it and no file is needed.
std::shared_ptr<Shader> Shader::Blit() {
    std::shared_ptr<Shader>& blit = detail::BlitShaderSlot();
    if (!blit) {
        blit = FromSource("Blit", R"GLSL(
#pragma ztest Always
#pragma zwrite off
#pragma cull off
#pragma vertex
out vec2 vUV;
void main() { gl_Position = SvFullScreenVertex(vUV); }
#pragma fragment
uniform sampler2D _MainTex;
in vec2 vUV;
void main() { sv_Target = texture(_MainTex, vUV); }
)GLSL");
    }
    return blit;
}

// ---- names and globals ----

int Shader::PropertyToID(std::string_view propertyName) {
    return PropertyNames().Intern(propertyName);
}

// Throws std::out_of_range for an id that was never handed out. The reference is good until a new
// property name is added, as the list of names may then move.
const std::string& Shader::PropertyName(int id) {
    return PropertyNames().names.at(std::size_t(id));
}

int Shader::KeywordToID(std::string_view keyword) {
    return KeywordNames().Intern(keyword);
}

void Shader::SetGlobalFloat(std::string_view n, float value) {
    GlobalSheet().SetFloat(PropertyToID(n), value);
}
void Shader::SetGlobalVector(std::string_view n, glm::vec4 value) {
    GlobalSheet().SetVector(PropertyToID(n), value);
}
void Shader::SetGlobalMatrix(std::string_view n, const glm::mat4& value) {
    GlobalSheet().SetMatrix(PropertyToID(n), value);
}
void Shader::SetGlobalTexture(std::string_view n, std::shared_ptr<Texture> texture) {
    GlobalSheet().SetTexture(PropertyToID(n), std::move(texture));
}
// Floats are kept in the x of a property's vector. A name that was never set reads as 0, like one
// set to 0.
float Shader::GetGlobalFloat(std::string_view n) {
    const PropertyValue* v = GlobalSheet().Find(PropertyToID(n));
    return v ? v->vector.x : 0.0f;
}
glm::vec4 Shader::GetGlobalVector(std::string_view n) {
    const PropertyValue* v = GlobalSheet().Find(PropertyToID(n));
    return v ? v->vector : glm::vec4(0.0f);
}
const PropertySheet& Shader::Globals() {
    return GlobalSheet();
}

void Shader::EnableKeyword(std::string_view keyword) {
    int id = KeywordToID(keyword);
    auto& set = GlobalKeywords();
    // New entries in between start as off, so growing the list changes no other keyword.
    if (std::size_t(id) >= set.size()) set.resize(std::size_t(id) + 1, false);
    if (!set[std::size_t(id)]) {
        set[std::size_t(id)] = true;
        ++gGlobalKeywordVersion;
    }
}

void Shader::DisableKeyword(std::string_view keyword) {
    int id = KeywordToID(keyword);
    auto& set = GlobalKeywords();
    // An id past the end was never enabled, so there is nothing to clear and the version stays.
    if (std::size_t(id) < set.size() && set[std::size_t(id)]) {
        set[std::size_t(id)] = false;
        ++gGlobalKeywordVersion;
    }
}

bool Shader::IsKeywordEnabled(std::string_view keyword) {
    return IsKeywordEnabled(KeywordToID(keyword));
}

// A negative id, as "_" has in a group, is never enabled.
bool Shader::IsKeywordEnabled(int keywordId) {
    auto& set = GlobalKeywords();
    return keywordId >= 0 && std::size_t(keywordId) < set.size() && set[std::size_t(keywordId)];
}

std::uint32_t Shader::GlobalKeywordVersion() {
    return gGlobalKeywordVersion;
}

// Copies both the values and the keyword flags, so changes made afterwards do not reach the saved
// state.
Shader::GlobalState Shader::SaveGlobals() {
    return {GlobalSheet(), GlobalKeywords()};
}

void Shader::RestoreGlobals(GlobalState state) {
    // A sheet's version is drawn from one counter for every sheet, so the saved one names exactly the saved values:
    // a program that uploaded them before keeps them, one that uploaded others since uploads these again.
    GlobalSheet() = std::move(state.values);
    // Lists of different length compare as unequal, so a list that has grown since the save also
    // moves the version on.
    if (GlobalKeywords() != state.keywords) {
        GlobalKeywords() = std::move(state.keywords);
        // Goes forward instead of back to the number at the time of saving, so that choices cached
        // in between are seen as out of date.
        ++gGlobalKeywordVersion;
    }
}

}  // namespace sv
