#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderState.h"
#include "engine/scene/Object.h"

namespace sv {

class Shader;
class Texture;
namespace gpu {
struct Program;
}

/// A shader with its values, keywords, render queue and fixed-function state. Shared as an asset through
/// std::shared_ptr; copy one (std::make_shared<Material>(*other)) to change values for a single user.
class Material : public Object {
public:
    explicit Material(std::shared_ptr<Shader> shader);
    /// A copy with the same shader, values, keywords, queue and state.
    Material(const Material& other);
    Material& operator=(const Material&) = delete;
    ~Material() override;

    const std::shared_ptr<Shader>& GetShader() const { return _shader; }
    /// Changes the shader; the state and queue follow the new shader's defaults, values and keywords stay.
    void SetShader(std::shared_ptr<Shader> shader);

    /// The queue in use: the one set here, else the shader's.
    int RenderQueue() const;
    /// -1 goes back to the shader's queue.
    void SetRenderQueue(int queue) { _queue = queue; }

    /// Blend, depth and cull state; starts as the shader's.
    RenderState state;

    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value);
    void SetInt(std::string_view name, int value) { SetFloat(name, float(value)); }
    void SetVector(std::string_view name, glm::vec4 value);
    void SetVector(int id, glm::vec4 value);
    void SetColor(std::string_view name, glm::vec4 value) { SetVector(name, value); }
    void SetColor(int id, glm::vec4 value) { SetVector(id, value); }
    void SetMatrix(std::string_view name, const glm::mat4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    /// Tiling and offset of a texture, read by shaders as "<name>_ST" (scale xy, offset zw).
    void SetTextureScale(std::string_view name, glm::vec2 scale);
    void SetTextureOffset(std::string_view name, glm::vec2 offset);

    /// The material's own value, else the shader's default, else zero (white for colours named _Color).
    float GetFloat(std::string_view name) const;
    glm::vec4 GetVector(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name) const { return GetVector(name); }
    glm::mat4 GetMatrix(std::string_view name) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasProperty(std::string_view name) const;

    /// The main colour and texture ("_Color", "_MainTex").
    glm::vec4 Color() const { return GetColor("_Color"); }
    void SetColor(glm::vec4 value) { SetColor("_Color", value); }
    std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

    void EnableKeyword(std::string_view keyword);
    void DisableKeyword(std::string_view keyword);
    bool IsKeywordEnabled(std::string_view keyword) const;
    const std::vector<int>& Keywords() const { return _keywords; }
    /// Whether a draw of this material, under `block` if it has one, takes its shader's `_UNTEXTURED` variant: the
    /// shader has one and the main picture bound would be its white default (see `Shader::UntexturedKeyword`).
    bool DrawsUntextured(const PropertySheet* block = nullptr) const;
    /// The keywords (sorted ids) a draw under `block` picks its variant with: the material's own, with
    /// `_UNTEXTURED` where it draws untextured. A camera's replacement shader takes these too.
    const std::vector<int>& DrawKeywords(const PropertySheet* block = nullptr) const {
        return DrawsUntextured(block) ? _untexturedKeywords : _keywords;
    }
    /// The other sets of its own keywords that this material switches between while it is drawn (an effect turned
    /// on and off); warming compiles their variants beside the one of its current keywords.
    void SetKeywordSetsToWarm(const std::vector<std::vector<std::string>>& sets);

    /// Compiles the variants of its current keywords and of its sets to warm, each with `_UNTEXTURED` where it
    /// draws untextured, under the global keywords and values as they stand now. Returns how many it compiled.
    int Warm();
    /// Warm() on every material alive, inactive templates' included.
    static int WarmAll();
    /// The keyword sets the live materials of `shader` draw or warm with: each one's draw keywords and its sets to
    /// warm, as `Warm` takes them.
    static std::vector<std::vector<int>> KeywordSetsOf(const Shader& shader);

    /// Copies the values (not the shader, state or keywords) of another material.
    void CopyPropertiesFrom(const Material& other);

    const PropertySheet& Properties() const { return _properties; }
    /// The compiled variant a draw under `block` takes: for its draw keywords and the global keywords (cached, for
    /// each of the two choices of `_UNTEXTURED`, until either changes).
    gpu::Program& Program(const PropertySheet* block = nullptr);

private:
    /// After a change of the keywords or the shader: forgets the programs found and the keywords drawn untextured.
    void KeywordsChanged();
    /// The sets to warm, each with `_UNTEXTURED` where the material draws untextured.
    std::vector<std::vector<int>> SetsToWarm() const;

    struct CachedProgram {
        gpu::Program* program = nullptr;
        std::uint32_t globalKeywords = 0;
        std::uint32_t shaderVersion = 0;
    };

    std::shared_ptr<Shader> _shader;
    PropertySheet _properties;
    std::vector<int> _keywords;                        ///< Sorted keyword ids.
    std::vector<std::vector<int>> _keywordSetsToWarm;  ///< Each sorted.
    std::size_t _liveIndex = 0;                        ///< Place in the list of live materials.
    std::vector<int> _untexturedKeywords;              ///< `_keywords` and the shader's `_UNTEXTURED`, sorted.
    int _queue = -1;
    CachedProgram _cached[2];  ///< The programs drawn with a picture and without one.
};

}  // namespace sv
