/*
 * Holds a shader with the property values, keywords, fixed state and queue to draw it with, and
 * finds the shader variant that fits them. Program serves the draws from two cached variants, one
 * for draws with a picture in _MainTex and one for those without; KeywordsChanged empties both
 * when the keywords or the shader change. Live materials stand in one list, which the static
 * functions walk to warm variants or gather keyword sets. Keyword lists must stay sorted and free
 * of duplicates, because they are searched by halving.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include "engine/render/Shader.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture.h"

namespace sv {
namespace {

/// Every material alive, for warming: materials are made and freed on the main thread only. Never destroyed, so
/// that a material held in a static still finds it when it goes at exit.
std::vector<Material*>& LiveMaterials() {
    static auto* live = new std::vector<Material*>();
    return *live;
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {
    // Thrown before the material is listed. The destructor does not run for a constructor that
    // throws, so listing it earlier would leave a dangling pointer.
    if (!_shader) throw std::invalid_argument("a material needs a shader");
    name = _shader->name;
    state = _shader->DefaultState();
    _liveIndex = LiveMaterials().size();
    LiveMaterials().push_back(this);
    KeywordsChanged();
}

Material::Material(const Material& other)
    : Object(other),
      state(other.state),
      _shader(other._shader),
      _properties(other._properties),
      _keywords(other._keywords),
      _keywordSetsToWarm(other._keywordSetsToWarm),
      _liveIndex(LiveMaterials().size()),
      _untexturedKeywords(other._untexturedKeywords),
      _queue(other._queue) {
    // _liveIndex was taken as the list's size before this push, which is the slot the push fills.
    LiveMaterials().push_back(this);
}

Material::~Material() {
    std::vector<Material*>& live = LiveMaterials();
    // Removes without shifting: the last entry moves into the freed slot and learns its new index.
    // When A goes from A, B, C, the list becomes C, B. If this material is itself the last, it is
    // written onto itself and then popped.
    live[_liveIndex] = live.back();
    live[_liveIndex]->_liveIndex = _liveIndex;
    live.pop_back();
}

// Property values and enabled keywords survive the change, while the state and any queue override
// give way to the new shader's defaults. A null shader is ignored, so the material keeps the one
// it has.
void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (!shader) return;
    _shader = std::move(shader);
    state = _shader->DefaultState();
    _queue = -1;
    KeywordsChanged();
}

int Material::RenderQueue() const {
    // A negative _queue means that the material has no override.
    return _queue >= 0 ? _queue : _shader->RenderQueue();
}

void Material::SetFloat(std::string_view n, float value) {
    _properties.SetFloat(Shader::PropertyToID(n), value);
}
void Material::SetFloat(int id, float value) {
    _properties.SetFloat(id, value);
}
void Material::SetVector(std::string_view n, glm::vec4 value) {
    _properties.SetVector(Shader::PropertyToID(n), value);
}
void Material::SetVector(int id, glm::vec4 value) {
    _properties.SetVector(id, value);
}
void Material::SetMatrix(std::string_view n, const glm::mat4& value) {
    _properties.SetMatrix(Shader::PropertyToID(n), value);
}
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture> texture) {
    _properties.SetTexture(Shader::PropertyToID(n), std::move(texture));
}
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
    _properties.SetTexture(id, std::move(texture));
}

void Material::SetTextureScale(std::string_view n, glm::vec2 scale) {
    // The _ST vector holds the scale in xy and the offset in zw, so each of the two setters must
    // carry the other half over. Setting a scale of 2, 2 with nothing stored writes 2, 2, 0, 0.
    int id = Shader::PropertyToID(std::string(n) + "_ST");
    const PropertyValue* v = _properties.Find(id);
    glm::vec4 st = v ? v->vector : glm::vec4(1.0f, 1.0f, 0.0f, 0.0f);
    _properties.SetVector(id, glm::vec4(scale, st.z, st.w));
}

void Material::SetTextureOffset(std::string_view n, glm::vec2 offset) {
    int id = Shader::PropertyToID(std::string(n) + "_ST");
    const PropertyValue* v = _properties.Find(id);
    glm::vec4 st = v ? v->vector : glm::vec4(1.0f, 1.0f, 0.0f, 0.0f);
    _properties.SetVector(id, glm::vec4(st.x, st.y, offset));
}

float Material::GetFloat(std::string_view n) const {
    // Shares the fallbacks of GetVector: the material's value, then the shader's default, then 1
    // for _Color and 0 for other names.
    return GetVector(n).x;
}

glm::vec4 Material::GetVector(std::string_view n) const {
    int id = Shader::PropertyToID(n);
    if (const PropertyValue* v = _properties.Find(id)) return v->vector;
    if (const PropertyValue* d = _shader->PropertyDefault(id)) return d->vector;
    if (n == "_Color") return glm::vec4(1.0f);
    return glm::vec4(0.0f);
}

glm::mat4 Material::GetMatrix(std::string_view n) const {
    const PropertyValue* v = _properties.Find(Shader::PropertyToID(n));
    // A missing value and a value of another type both give the identity matrix.
    return v && v->type == PropertyType::Matrix ? v->matrix : glm::mat4(1.0f);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view n) const {
    // Looks only at the material's own values, not at the shader's defaults or the globals, so a
    // null result does not prove that a draw has no picture.
    const PropertyValue* v = _properties.Find(Shader::PropertyToID(n));
    return v ? v->texture : nullptr;
}

bool Material::HasProperty(std::string_view n) const {
    int id = Shader::PropertyToID(n);
    return _properties.Find(id) || _shader->PropertyDefault(id);
}

void Material::EnableKeyword(std::string_view keyword) {
    int id = Shader::KeywordToID(keyword);
    // Finds the place that keeps the ids sorted. An id already there returns early, which spares
    // the cached programs.
    auto it = std::lower_bound(_keywords.begin(), _keywords.end(), id);
    if (it != _keywords.end() && *it == id) return;
    _keywords.insert(it, id);
    KeywordsChanged();
}

void Material::DisableKeyword(std::string_view keyword) {
    int id = Shader::KeywordToID(keyword);
    auto it = std::lower_bound(_keywords.begin(), _keywords.end(), id);
    if (it == _keywords.end() || *it != id) return;
    _keywords.erase(it);
    KeywordsChanged();
}

void Material::KeywordsChanged() {
    for (CachedProgram& cached : _cached) cached.program = nullptr;
    // The second list is _keywords plus the shader's untextured keyword, built here so that a draw
    // need not build it. Keywords 2 and 7 with an untextured id of 5 give 2, 5, 7. A negative id
    // means the shader has no such keyword, and the lists stay equal.
    _untexturedKeywords = _keywords;
    const int untextured = _shader->UntexturedKeyword();
    if (untextured < 0) return;
    auto it = std::lower_bound(_untexturedKeywords.begin(), _untexturedKeywords.end(), untextured);
    if (it == _untexturedKeywords.end() || *it != untextured) _untexturedKeywords.insert(it, untextured);
}

bool Material::DrawsUntextured(const PropertySheet* block) const {
    if (_shader->UntexturedKeyword() < 0) return false;
    static const int mainTex = Shader::PropertyToID("_MainTex");
    // The picture the draw binds (see `gpu::ApplyProperties`): the block's value, else the material's, else the
    // global one; where that holds no picture, or one a 2D sampler cannot take, the shader's white default.
    const PropertyValue* value = block ? block->Find(mainTex) : nullptr;
    // The search moves on only when there is no entry at all. A block entry that holds a null
    // texture still wins over the material's picture and makes the draw untextured.
    if (!value) value = _properties.Find(mainTex);
    if (!value) value = Shader::Globals().Find(mainTex);
    return !value || !value->texture || value->texture->Dimension() != TextureDimension::Tex2D;
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
    return std::binary_search(_keywords.begin(), _keywords.end(), Shader::KeywordToID(keyword));
}

void Material::SetKeywordSetsToWarm(const std::vector<std::vector<std::string>>& sets) {
    _keywordSetsToWarm.clear();
    for (const std::vector<std::string>& set : sets) {
        std::vector<int> ids;
        for (const std::string& keyword : set) ids.push_back(Shader::KeywordToID(keyword));
        // SetsToWarm searches these sets by halving, so they must be sorted; repeats are dropped
        // so that each id stands once.
        std::sort(ids.begin(), ids.end());
        ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
        _keywordSetsToWarm.push_back(std::move(ids));
    }
}

std::vector<std::vector<int>> Material::SetsToWarm() const {
    std::vector<std::vector<int>> sets = _keywordSetsToWarm;
    const int untextured = _shader->UntexturedKeyword();
    // No property block is given here, so the choice follows the material's own picture or the
    // global one.
    if (!DrawsUntextured()) return sets;
    for (std::vector<int>& set : sets) {
        auto it = std::lower_bound(set.begin(), set.end(), untextured);
        if (it == set.end() || *it != untextured) set.insert(it, untextured);
    }
    return sets;
}

int Material::Warm() {
    int compiled = _shader->Warm(DrawKeywords()) ? 1 : 0;
    for (const std::vector<int>& set : SetsToWarm()) compiled += _shader->Warm(set) ? 1 : 0;
    return compiled;
}

int Material::WarmAll() {
    int compiled = 0;
    // Warming makes no materials, so the list holds still while it is walked.
    for (Material* material : LiveMaterials()) compiled += material->Warm();
    return compiled;
}

std::vector<std::vector<int>> Material::KeywordSetsOf(const Shader& shader) {
    std::vector<std::vector<int>> sets;
    for (const Material* material : LiveMaterials()) {
        if (material->_shader.get() != &shader) continue;
        // Sets are not merged, so the result can hold the same set several times when materials
        // share keywords.
        sets.push_back(material->DrawKeywords());
        for (std::vector<int>& set : material->SetsToWarm()) sets.push_back(std::move(set));
    }
    return sets;
}

void Material::CopyPropertiesFrom(const Material& other) {
    // Replaces the whole sheet, so values that only this material had are lost; shader, keywords,
    // state and queue stay. The cached programs can stay too, since Program looks for the picture
    // at each draw.
    _properties = other._properties;
}

gpu::Program& Material::Program(const PropertySheet* block) {
    // Whether the draw takes a picture is found at every draw, so that it follows a picture set or cleared on the
    // material, a property block's or the globals', with no change for any of them to report.
    const bool untextured = DrawsUntextured(block);
    // Two slots let a material alternate between draws with and without a picture, as differing
    // blocks can cause, without looking the variant up each time.
    CachedProgram& cached = _cached[untextured ? 1 : 0];
    // The shader's version changes when a new context drops its programs, the one we point at among them.
    if (!cached.program || !_shader->IsCurrent() || cached.globalKeywords != Shader::GlobalKeywordVersion() ||
        cached.shaderVersion != _shader->Version()) {
        cached.program = &_shader->Variant(untextured ? _untexturedKeywords : _keywords);
        cached.globalKeywords = Shader::GlobalKeywordVersion();
        cached.shaderVersion = _shader->Version();
    }
    return *cached.program;
}

}  // namespace sv
