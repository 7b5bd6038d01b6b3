#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderState.h"
#include "engine/scene/Object.h"

namespace sv {

class Texture;
namespace gpu {
struct Program;
}

/// A shader source that cannot be read: a bad directive, a missing stage or file.
class ShaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A GLSL ES 3.00 program with keyword variants, each compiled when it is first drawn or warmed (on the software
/// rasteriser a variant costs some 20 ms to link and about a megabyte), so that a shader of 32 variants costs only
/// those a scene uses. `WarmUp` compiles, while a scene loads, the variants it can reach, so that none compiles
/// mid-race.
///
/// Source format: GLSL with directives, then `#pragma vertex` and `#pragma fragment` sections (and optionally a
/// `#pragma common` section that both stages get; `#pragma vertex Standard` in place of a vertex section takes that
/// shader's vertex stage, text and all). Before the sections:
///   #pragma tag RenderType Opaque        tags, for replacement by tag
///   #pragma queue 2000                   default render queue
///   #pragma multi_compile _ FOG_OFF      a keyword group; "_" is "none of them"; variants are the product
///   #pragma multi_compile FOG_OFF        a group of one: always defined
///   #pragma blend SrcAlpha OneMinusSrcAlpha | #pragma blend off
///   #pragma zwrite on|off   #pragma ztest LEqual|Always|...   #pragma cull back|front|off   #pragma offset f u
///   #pragma property _Color 1 1 1 1      a default for a value no material sets (textures: white black bump)
/// A group `_ _UNTEXTURED` is the engine's to choose, draw by draw: a shader whose main picture ("_MainTex")
/// defaults to white draws under `_UNTEXTURED` wherever that picture is the default (none is set, nor bound by a
/// property block or the globals), so that such a variant skips a sample of white that would change no pixel.
/// Every stage starts with the engine prelude: the per-camera block (sv_MatrixVP, sun, fog, ...), sv_ObjectToWorld,
/// the vertex inputs sv_Position, sv_Normal, sv_Tangent, sv_UV0, sv_UV1, sv_Color and lighting and fog helpers.
class Shader : public Object {
public:
    Shader(std::string_view name, std::string_view source);
    ~Shader() override;
    Shader(const Shader&) = delete;
    Shader& operator=(const Shader&) = delete;

    static std::shared_ptr<Shader> FromSource(std::string_view name, std::string_view source);
    /// Loads "<name>.shader" from the shader folder once and keeps it; nullptr and an error when missing.
    static std::shared_ptr<Shader> Find(std::string_view name);
    /// The folder Find reads from; defaults to share/sorvanta/shaders next to the executable's folder.
    static void SetSearchPath(const std::filesystem::path& folder);
    static std::filesystem::path SearchPath();
    /// The engine's own copy shader: samples "_MainTex".
    static std::shared_ptr<Shader> Blit();
    /// Forgets the loaded shaders (users keep theirs); the render module does this when it shuts down.
    static void ReleaseLibrary();
    /// Forgets the loaded shaders that nothing else holds, and with them their compiled variants (on the software
    /// rasteriser about a megabyte each); Find compiles them again when they are next asked for. Returns how many
    /// went. Meant for a change of scenes, once what went has let go.
    static int ReleaseUnused();
    /// Forgets, in every loaded shader with the keyword group that holds `keyword`, the compiled variants of another
    /// choice in that group than the global keywords make now, unless a live material makes that choice by its own
    /// keywords. Meant for a group whose choice holds for a scene's life (the point lights the lit shaders shade), at
    /// the warm-up of a new scene: the variants of the other choices would only wait, each holding its program, until
    /// a later scene selects them and links them again, from the driver's disk cache. Returns how many went.
    static int ReleaseOtherChoicesOf(std::string_view keyword);
    /// Drops every global value.
    static void ClearGlobals();

    std::string_view GetTag(std::string_view tag) const;
    int RenderQueue() const { return _queue; }
    const RenderState& DefaultState() const { return _state; }
    const std::vector<std::vector<std::string>>& KeywordGroups() const { return _groups; }
    int VariantCount() const;
    /// Compiles every variant not compiled yet in the current context (for checks of a whole shader).
    void Compile();
    /// How many variants are compiled in the current context.
    int CompiledVariantCount() const;
    /// False once the context its variants were compiled in has gone (they compile again on demand).
    bool IsCurrent() const;
    /// Compiles the variant that these material keywords (sorted ids) pick under the global keywords as they stand
    /// now, unless it is compiled already. Returns true when it made one ready, by linking it or by taking the
    /// program linked already from the same text (which `ProgramsCompiled` does not count).
    bool Warm(const std::vector<int>& materialKeywords);

    /// Compiles what the live materials draw with under the global keywords as they stand now, with the keyword
    /// sets each says it may switch to, the engine's copy shader and the one-variant shaders something holds (a
    /// camera's replacement, an effect's pass). Meant for the end of a scene's load, after its first frame. Returns the
    /// programs compiled.
    static int WarmUp();
    /// Programs linked since the process started: a scene that was warmed links none while it runs.
    static std::uint64_t ProgramsCompiled();

    // Property names are interned once; the draw loop works with the ids.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);
    static int KeywordToID(std::string_view keyword);

    // Values every material sees unless it or a property block has its own.
    static void SetGlobalFloat(std::string_view name, float value);
    static void SetGlobalVector(std::string_view name, glm::vec4 value);
    static void SetGlobalColor(std::string_view name, glm::vec4 value) { SetGlobalVector(name, value); }
    static void SetGlobalMatrix(std::string_view name, const glm::mat4& value);
    static void SetGlobalTexture(std::string_view name, std::shared_ptr<Texture> texture);
    static float GetGlobalFloat(std::string_view name);
    static glm::vec4 GetGlobalVector(std::string_view name);
    static const PropertySheet& Globals();

    // Global keywords: a material's variant takes them unless it sets a keyword of the same group itself.
    static void EnableKeyword(std::string_view keyword);
    static void DisableKeyword(std::string_view keyword);
    static bool IsKeywordEnabled(std::string_view keyword);
    static bool IsKeywordEnabled(int keywordId);
    static std::uint32_t GlobalKeywordVersion();

    /// The global values and keywords as they stand, for a pass that records its draws rather than making them
    /// (`DrawCodePrefill`) to put back after it, so that what its cameras set is not seen by the draws made after.
    struct GlobalState {
        PropertySheet values;
        std::vector<bool> keywords;
    };
    static GlobalState SaveGlobals();
    static void RestoreGlobals(GlobalState state);

    /// The variant for the given material keywords (sorted keyword ids); compiles it when it is not yet compiled in
    /// the current context.
    gpu::Program& Variant(const std::vector<int>& materialKeywords);
    /// The text the driver compiles a stage of that variant from (see `gpu::StageSource`).
    std::string StageText(bool vertex, const std::vector<int>& materialKeywords) const;
    /// Default of a property no one sets, or nullptr.
    const PropertyValue* PropertyDefault(int id) const { return _defaults.Find(id); }
    std::uint32_t Version() const { return _version; }
    /// The id of `_UNTEXTURED` when this shader has that keyword and its main picture defaults to white, else -1.
    int UntexturedKeyword() const { return _untexturedKeyword; }

private:
    void Parse(std::string_view source);
    /// Makes the vertex stage that of the shader `from` (found in the library).
    void TakeVertexStage(const std::string& from);
    int VariantIndex(const std::vector<int>& materialKeywords) const;
    /// The entry of group `group` that these material keywords pick under the global keywords as they stand now.
    int GroupChoice(std::size_t group, const std::vector<int>& materialKeywords) const;
    /// ReleaseOtherChoicesOf for this shader; the keyword's id.
    int ReleaseOtherChoices(int keywordId);
    /// Drops the programs of a context that has gone and makes room for every variant in the current one.
    void UseCurrentContext();
    gpu::Program& CompiledVariant(int index);
    /// The "#define NAME 1" lines of a variant's keywords.
    std::string VariantDefines(int index) const;

    std::vector<std::pair<std::string, std::string>> _tags;
    std::vector<std::vector<std::string>> _groups;
    std::vector<std::vector<int>> _groupIds;  ///< Keyword ids of each group; -1 for "_".
    RenderState _state;
    int _queue = 2000;
    PropertySheet _defaults;
    std::string _common;
    std::string _vertex;
    std::string _fragment;
    /// One slot a variant, empty until compiled; shared with the variants of other shaders of the same text.
    std::vector<std::shared_ptr<gpu::Program>> _variants;
    std::uint32_t _generation = 0;
    std::uint32_t _version = 1;
    int _untexturedKeyword = -1;
};

}  // namespace sv
