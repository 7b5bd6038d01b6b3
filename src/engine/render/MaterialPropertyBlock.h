#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace sv {

class Texture;

enum class PropertyType : std::uint8_t { Float, Vector, Matrix, Texture, VectorArray };

/// One named value of a material, a property block or the globals.
struct PropertyValue {
    PropertyType type = PropertyType::Float;
    glm::vec4 vector{0.0f};  ///< Floats live in x; colours and vectors use all four.
    glm::mat4 matrix{1.0f};
    std::shared_ptr<Texture> texture;
    std::vector<glm::vec4> vectors;  ///< A uniform array of vectors; the shader takes as many as it declares.
};

/// Named values keyed by property id (Shader::PropertyToID). Bumps a version on every change so that the draw
/// loop can skip uploading what it uploaded last time; a float or vector set to the value it holds is no change.
class PropertySheet {
public:
    void SetFloat(int id, float value);
    void SetVector(int id, glm::vec4 value);
    void SetMatrix(int id, const glm::mat4& value);
    void SetTexture(int id, std::shared_ptr<Texture> texture);
    void SetVectorArray(int id, std::span<const glm::vec4> values);
    void Remove(int id);
    void Clear();

    const PropertyValue* Find(int id) const;
    bool IsEmpty() const { return _entries.empty(); }
    std::uint32_t Version() const { return _version; }
    std::size_t Count() const { return _entries.size(); }

private:
    PropertyValue& Slot(int id);
    void SetVectorOf(int id, PropertyType type, glm::vec4 value);

    std::vector<std::pair<int, PropertyValue>> _entries;  ///< Sorted by id.
    std::uint32_t _version = 1;
};

/// Per-renderer overrides: values here win over the material's (and the globals'), without copying the material.
class MaterialPropertyBlock {
public:
    void SetFloat(std::string_view name, float value);
    void SetFloat(int id, float value) { _sheet.SetFloat(id, value); }
    void SetVector(std::string_view name, glm::vec4 value);
    void SetVector(int id, glm::vec4 value) { _sheet.SetVector(id, value); }
    void SetColor(std::string_view name, glm::vec4 value) { SetVector(name, value); }
    void SetColor(int id, glm::vec4 value) { _sheet.SetVector(id, value); }
    void SetMatrix(std::string_view name, const glm::mat4& value);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    void SetTexture(int id, std::shared_ptr<Texture> texture) { _sheet.SetTexture(id, std::move(texture)); }
    void SetVectorArray(int id, std::span<const glm::vec4> values) { _sheet.SetVectorArray(id, values); }

    float GetFloat(std::string_view name) const;
    glm::vec4 GetVector(std::string_view name) const;
    glm::vec4 GetColor(std::string_view name) const { return GetVector(name); }
    bool HasProperty(std::string_view name) const;
    /// Whether the block sets `id` to exactly `value`: a caller about to write the same again can leave the block
    /// alone, where copying it in and out would have the next draw upload it anew.
    bool HoldsVector(int id, glm::vec4 value) const {
        const PropertyValue* held = _sheet.Find(id);
        return held && held->type == PropertyType::Vector && held->vector == value;
    }

    void Clear() { _sheet.Clear(); }
    bool IsEmpty() const { return _sheet.IsEmpty(); }
    const PropertySheet& Sheet() const { return _sheet; }

private:
    PropertySheet _sheet;
};

}  // namespace sv
