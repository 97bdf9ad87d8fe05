/*
 * Stores a material's properties as flat lists of named records and its keywords as strings, all
 * searched linearly. Property setters go through FindOrAdd and then Changed, which moves the
 * revision; getters go through FindRecord and fall back to a neutral value. FindKeyword turns a
 * name into an index into _shaderKeywords, and SetKeyword turns it back into a name for
 * _enabledKeywords, so an index means the same keyword only until the list is replaced.
 */
#include "engine/render/Material.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

// The pointer aims into the vector, so a later insertion can invalidate it. With duplicate names
// the first record wins, here and in FindOrAdd, so both reach the same one.
template <class Record>
const Record* FindRecord(const std::vector<Record>& records, std::string_view name) {
    for (const Record& record : records)
        if (record._name == name) return &record;
    return nullptr;
}

template <class Record>
Record& FindOrAdd(std::vector<Record>& records, std::string_view name) {
    for (Record& record : records)
        if (record._name == name) return record;
    // The new record starts with its type's defaults, and the setters assign its value through the
    // returned reference before anything else can grow the list.
    Record& added = records.emplace_back();
    added._name = std::string(name);
    return added;
}

}  // namespace

RenderQueueKind QueueKind(int renderQueue) {
    // 2449 is still opaque, 2450 to 2500 are alpha-tested and 2501 is transparent.
    if (renderQueue < RenderQueue::AlphaTest) return RenderQueueKind::Opaque;
    if (renderQueue <= RenderQueue::GeometryLast) return RenderQueueKind::AlphaTested;
    return RenderQueueKind::Transparent;
}

void MaterialFloat::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_name", _name);
    visitor.Field("_value", _value);
}
void MaterialColor::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_name", _name);
    visitor.Field("_value", _value);
}
void MaterialInt::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_name", _name);
    visitor.Field("_value", _value);
}
void MaterialTexture::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_name", _name);
    visitor.Field("_texture", _texture);
}

void Material::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_shader", _shader);
    visitor.Field("_shaderKeywords", _shaderKeywords);
    visitor.Field("_enabledKeywords", _enabledKeywords);
    visitor.Field("_renderQueue", _renderQueue);
    visitor.Field("_floats", _floats);
    visitor.Field("_colors", _colors);
    visitor.Field("_ints", _ints);
    visitor.Field("_textures", _textures);
}

void Material::SetShader(std::string shader) {
    _shader = std::move(shader);
    Changed();
}

bool Material::HasFloat(std::string_view name) const {
    return FindRecord(_floats, name) != nullptr;
}
float Material::GetFloat(std::string_view name) const {
    const MaterialFloat* found = FindRecord(_floats, name);
    return found ? found->_value : 0.0f;
}
void Material::SetFloat(std::string_view name, float value) {
    FindOrAdd(_floats, name)._value = value;
    Changed();
}

bool Material::HasColor(std::string_view name) const {
    return FindRecord(_colors, name) != nullptr;
}
Vector4 Material::GetColor(std::string_view name) const {
    const MaterialColor* found = FindRecord(_colors, name);
    return found ? found->_value : Vector4(0.0f);
}
void Material::SetColor(std::string_view name, Vector4 value) {
    FindOrAdd(_colors, name)._value = value;
    Changed();
}

bool Material::HasInt(std::string_view name) const {
    return FindRecord(_ints, name) != nullptr;
}
int Material::GetInt(std::string_view name) const {
    const MaterialInt* found = FindRecord(_ints, name);
    return found ? found->_value : 0;
}
void Material::SetInt(std::string_view name, int value) {
    FindOrAdd(_ints, name)._value = value;
    Changed();
}

// The view points into the stored string, so it holds only until that texture is set again or the
// list grows.
std::string_view Material::GetTexture(std::string_view name) const {
    const MaterialTexture* found = FindRecord(_textures, name);
    return found ? std::string_view(found->_texture) : std::string_view();
}
void Material::SetTexture(std::string_view name, std::string_view texture) {
    FindOrAdd(_textures, name)._texture = std::string(texture);
    Changed();
}

void Material::SetRenderQueue(int queue) {
    _renderQueue = queue;
    Changed();
}

void Material::SetShaderKeywords(std::vector<std::string> keywords) {
    _shaderKeywords = std::move(keywords);
    Changed();
}

LocalKeyword Material::FindKeyword(std::string_view name) const {
    for (std::size_t i = 0; i < _shaderKeywords.size(); ++i)
        if (_shaderKeywords[i] == name) return LocalKeyword{static_cast<int>(i)};
    Log::Error(fmt::format("Material '{}': shader '{}' has no keyword '{}'",
                           Object().Path(), _shader, name));
    return LocalKeyword{};
}

void Material::SetKeyword(LocalKeyword keyword, bool enabled) {
    // Turns away the -1 of a failed FindKeyword and an index past the end, which a caller can hold
    // after SetShaderKeywords has put in a shorter list.
    if (!keyword.IsValid() || keyword.index >= static_cast<int>(_shaderKeywords.size())) return;
    const std::string& name = _shaderKeywords[static_cast<std::size_t>(keyword.index)];
    const auto it = std::find(_enabledKeywords.begin(), _enabledKeywords.end(), name);
    const bool isEnabled = it != _enabledKeywords.end();
    // Stopping here keeps a second copy of the name out of the list and leaves the revision alone
    // when nothing changes.
    if (isEnabled == enabled) return;
    if (enabled) {
        _enabledKeywords.push_back(name);
    } else {
        _enabledKeywords.erase(it);
    }
    Changed();
}

bool Material::IsKeywordEnabled(LocalKeyword keyword) const {
    if (!keyword.IsValid() || keyword.index >= static_cast<int>(_shaderKeywords.size())) return false;
    return IsKeywordEnabled(_shaderKeywords[static_cast<std::size_t>(keyword.index)]);
}

// Looks at the enabled list alone: a name that is no longer among the shader's keywords still
// answers true here, while EnabledKeywords and KeywordMask leave it out.
bool Material::IsKeywordEnabled(std::string_view name) const {
    return std::find(_enabledKeywords.begin(), _enabledKeywords.end(), name) != _enabledKeywords.end();
}

std::vector<std::string> Material::EnabledKeywords() const {
    std::vector<std::string> enabled;
    for (const std::string& keyword : _shaderKeywords)
        if (IsKeywordEnabled(keyword)) enabled.push_back(keyword);
    return enabled;
}

std::uint64_t Material::KeywordMask() const {
    std::uint64_t mask = 0;
    // Shifting a 64-bit value by 64 or more is undefined, so later keywords get no bit. With
    // keywords 0 and 2 enabled the mask is 1 + 4 = 5.
    const std::size_t count = std::min<std::size_t>(_shaderKeywords.size(), 64);
    for (std::size_t i = 0; i < count; ++i)
        if (IsKeywordEnabled(_shaderKeywords[i])) mask |= std::uint64_t{1} << i;
    return mask;
}

void Material::OnDestroy() {
    RenderSettings& settings = GetWorld().Service<RenderSettings>();
    // The settings hold a plain pointer, which would dangle if the skybox material went away
    // without clearing it.
    if (settings.Skybox() == this) settings.SetSkybox(nullptr);
}

// The other setters call this without comparing old and new values; only SetKeyword checks first.
void Material::Changed() {
    ++_revision;
}

}  // namespace eng
