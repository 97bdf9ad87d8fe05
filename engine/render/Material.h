#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {

// Where a material draws in a frame, in the engine's queue numbers: up to AlphaTest solid, up to
// GeometryLast alpha-tested (cut out, still written to depth), above it see-through, far to near.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int GeometryLast = 2500;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

enum class RenderQueueKind { Opaque = 0, AlphaTested = 1, Transparent = 2 };
RenderQueueKind QueueKind(int renderQueue);

struct MaterialFloat {
    std::string _name;
    float _value = 0.0f;
    void VisitFields(FieldVisitor& visitor);
};
struct MaterialColor {
    std::string _name;
    Vector4 _value{1.0f};
    void VisitFields(FieldVisitor& visitor);
};
struct MaterialInt {
    std::string _name;
    int _value = 0;
    void VisitFields(FieldVisitor& visitor);
};
// A texture by its name among the textures the content ships (a backend loads it; headless keeps the name).
struct MaterialTexture {
    std::string _name;
    std::string _texture;
    void VisitFields(FieldVisitor& visitor);
};

// A keyword of a material's shader, found once by name so that switching it needs no text; an invalid one
// (the shader has no such keyword) switches nothing.
struct LocalKeyword {
    int index = -1;
    bool IsValid() const { return index >= 0; }
};

// What a surface is drawn with: a shader by name, the program variant picked by its enabled keywords, and
// named float, colour, int and texture properties. Renderers and world settings point at a material on a
// scene object, so one change shows on everything that shares it. Reading a property the material does not
// have gives the neutral value; setting one adds it. Headless, every value stays readable for tests.
class Material : public Component {
    ENG_COMPONENT("Material")
    std::string _shader;
    // The keywords the shader has variants for, in the shader's order.
    std::vector<std::string> _shaderKeywords;
    std::vector<std::string> _enabledKeywords;
    int _renderQueue = RenderQueue::Geometry;
    std::vector<MaterialFloat> _floats;
    std::vector<MaterialColor> _colors;
    std::vector<MaterialInt> _ints;
    std::vector<MaterialTexture> _textures;

public:
    void VisitFields(FieldVisitor& visitor) override;

    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader);

    bool HasFloat(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    bool HasColor(std::string_view name) const;
    Vector4 GetColor(std::string_view name) const;
    void SetColor(std::string_view name, Vector4 value);
    bool HasInt(std::string_view name) const;
    int GetInt(std::string_view name) const;
    void SetInt(std::string_view name, int value);
    // The texture's name, empty when none is set.
    std::string_view GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, std::string_view texture);

    int GetRenderQueue() const { return _renderQueue; }
    void SetRenderQueue(int queue);

    const std::vector<std::string>& ShaderKeywords() const { return _shaderKeywords; }
    void SetShaderKeywords(std::vector<std::string> keywords);
    // Logs an error naming the material when the shader has no such keyword.
    LocalKeyword FindKeyword(std::string_view name) const;
    void SetKeyword(LocalKeyword keyword, bool enabled);
    void EnableKeyword(LocalKeyword keyword) { SetKeyword(keyword, true); }
    void DisableKeyword(LocalKeyword keyword) { SetKeyword(keyword, false); }
    bool IsKeywordEnabled(LocalKeyword keyword) const;
    bool IsKeywordEnabled(std::string_view name) const;
    // The enabled keywords in the shader's order: the program variant.
    std::vector<std::string> EnabledKeywords() const;
    // Bit i for the shader's keyword i (the first 64): a backend's variant key.
    std::uint64_t KeywordMask() const;

    const std::vector<MaterialFloat>& Floats() const { return _floats; }
    const std::vector<MaterialColor>& Colors() const { return _colors; }
    const std::vector<MaterialInt>& Ints() const { return _ints; }
    const std::vector<MaterialTexture>& Textures() const { return _textures; }

    // Changes with every change, so a backend re-uploads exactly when it moves.
    std::uint64_t Revision() const { return _revision; }

protected:
    void OnDestroy() override;

private:
    void Changed();
    std::uint64_t _revision = 1;
};

}  // namespace eng
