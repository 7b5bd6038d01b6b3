/*
 * Stores values by property id in a vector sorted by id, which setters and lookups search by
 * halving. Writes that change a sheet go through one slot function, which finds or inserts the
 * entry and draws a new version from a counter shared by all sheets. Float and vector writes first
 * compare with the held value and may stop there. The block's methods taking a name turn it into
 * an id through `Shader` and pass the call to the block's own sheet.
 */
#include "engine/render/MaterialPropertyBlock.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace sv {
namespace {

// Versions are unique across all sheets, so that a version alone tells which values a program last uploaded.
std::uint32_t gNextVersion = 1;

}  // namespace

// The version moves before the caller writes, so call this only when a write follows. The
// reference holds until the next insertion or removal, which may shift the entries.
PropertyValue& PropertySheet::Slot(int id) {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const std::pair<int, PropertyValue>& e, int key) { return e.first < key; });
    // With ids 2, 5 and 9 held, id 7 lands on 9 and is inserted before it, which keeps the order
    // the searches rely on.
    if (it == _entries.end() || it->first != id) it = _entries.insert(it, {id, PropertyValue{}});
    _version = ++gNextVersion;
    return it->second;
}

void PropertySheet::SetFloat(int id, float value) {
    SetVectorOf(id, PropertyType::Float, glm::vec4(value, 0.0f, 0.0f, 0.0f));
}

void PropertySheet::SetVector(int id, glm::vec4 value) {
    SetVectorOf(id, PropertyType::Vector, value);
}

void PropertySheet::SetVectorOf(int id, PropertyType type, glm::vec4 value) {
    // A value set again as it stands (a fade at rest, a colour each frame) keeps the version, so that the draws
    // do not upload the sheet anew. Compared to the bit: a signed zero or another NaN is a change.
    const PropertyValue* held = Find(id);
    if (held && held->type == type && std::memcmp(&held->vector, &value, sizeof value) == 0) return;
    PropertyValue& v = Slot(id);
    v.type = type;
    v.vector = value;
}

// Takes a new version even for an equal matrix, as textures and arrays do.
void PropertySheet::SetMatrix(int id, const glm::mat4& value) {
    PropertyValue& v = Slot(id);
    v.type = PropertyType::Matrix;
    v.matrix = value;
}

void PropertySheet::SetTexture(int id, std::shared_ptr<Texture> texture) {
    PropertyValue& v = Slot(id);
    v.type = PropertyType::Texture;
    v.texture = std::move(texture);
}

void PropertySheet::SetVectorArray(int id, std::span<const glm::vec4> values) {
    PropertyValue& v = Slot(id);
    v.type = PropertyType::VectorArray;
    // Copies the values, so the caller's storage need not outlive the call.
    v.vectors.assign(values.begin(), values.end());
}

void PropertySheet::Remove(int id) {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const std::pair<int, PropertyValue>& e, int key) { return e.first < key; });
    if (it != _entries.end() && it->first == id) {
        _entries.erase(it);
        _version = ++gNextVersion;
    }
}

void PropertySheet::Clear() {
    // Clearing an empty sheet keeps its version.
    if (_entries.empty()) return;
    _entries.clear();
    _version = ++gNextVersion;
}

// Null when the id is absent; otherwise the pointer is good only until entries are added or
// removed.
const PropertyValue* PropertySheet::Find(int id) const {
    auto it = std::lower_bound(_entries.begin(), _entries.end(), id,
                               [](const std::pair<int, PropertyValue>& e, int key) { return e.first < key; });
    return it != _entries.end() && it->first == id ? &it->second : nullptr;
}

void MaterialPropertyBlock::SetFloat(std::string_view name, float value) {
    _sheet.SetFloat(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetVector(std::string_view name, glm::vec4 value) {
    _sheet.SetVector(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetMatrix(std::string_view name, const glm::mat4& value) {
    _sheet.SetMatrix(Shader::PropertyToID(name), value);
}
void MaterialPropertyBlock::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    _sheet.SetTexture(Shader::PropertyToID(name), std::move(texture));
}
float MaterialPropertyBlock::GetFloat(std::string_view name) const {
    const PropertyValue* v = _sheet.Find(Shader::PropertyToID(name));
    // A held vector (3, 4, 5, 6) reads as 3; an absent name reads as 0, which `HasProperty` tells
    // apart from a stored zero.
    return v ? v->vector.x : 0.0f;
}
glm::vec4 MaterialPropertyBlock::GetVector(std::string_view name) const {
    const PropertyValue* v = _sheet.Find(Shader::PropertyToID(name));
    return v ? v->vector : glm::vec4(0.0f);
}
bool MaterialPropertyBlock::HasProperty(std::string_view name) const {
    return _sheet.Find(Shader::PropertyToID(name)) != nullptr;
}

}  // namespace sv
