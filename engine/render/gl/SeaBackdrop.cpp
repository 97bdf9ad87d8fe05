/*
 * Fills the viewport with an animated sea gradient computed in the fragment shader. Create builds
 * the program and an empty vertex array, which Draw binds and the destructor deletes. Draw
 * supplies only time and aspect ratio, so no animation state is kept between frames.
 */
#include "engine/render/gl/SeaBackdrop.h"

// Must come before the include, or glcorearb.h declares no function prototypes.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include "engine/render/gl/GlProgram.h"

namespace eng::gl {

namespace {

// The quad comes from the vertex index alone, so there is no buffer to fill.
constexpr const char* kVertexSource = R"(#version 330 core
out vec2 vUv;
void main() {
    vUv = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
    gl_Position = vec4(vUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The two blends overlap between depths 0.25 and 0.35, so no flat band separates them. Scaling x
// by the aspect keeps the shafts' width in proportion to the height.
constexpr const char* kFragmentSource = R"(#version 330 core
in vec2 vUv;
uniform float uTime;
uniform float uAspect;
out vec4 fragColor;
const vec3 kSurface = vec3(0.36, 0.74, 0.86);
const vec3 kShallow = vec3(0.05, 0.36, 0.58);
const vec3 kDeep = vec3(0.01, 0.04, 0.14);
void main() {
    float depth = 1.0 - vUv.y;
    vec3 colour = mix(kSurface, kShallow, smoothstep(0.0, 0.35, depth));
    colour = mix(colour, kDeep, smoothstep(0.25, 1.0, depth));
    float x = vUv.x * uAspect + depth * 0.35;
    float shafts = sin(x * 7.0 + uTime * 0.30) * sin(x * 17.0 - uTime * 0.55);
    colour += vec3(0.07, 0.12, 0.13) * max(shafts, 0.0) * (1.0 - smoothstep(0.0, 0.75, depth));
    fragColor = vec4(colour, 1.0);
}
)";

}  // namespace

SeaBackdrop::~SeaBackdrop() {
    if (_vertexArray) glDeleteVertexArrays(1, &_vertexArray);
    if (_program) glDeleteProgram(_program);
}

bool SeaBackdrop::Create() {
    _program = BuildGlProgram(kVertexSource, kFragmentSource, "sea backdrop");
    if (!_program) return false;
    _timeLocation = glGetUniformLocation(_program, "uTime");
    _aspectLocation = glGetUniformLocation(_program, "uAspect");
    // A core context draws nothing without a bound vertex array, even an empty one.
    glGenVertexArrays(1, &_vertexArray);
    return true;
}

void SeaBackdrop::Draw(int width, int height, float seconds) {
    // A zero height would divide by zero below.
    if (!_program || width <= 0 || height <= 0) return;
    // With the depth test off, depth is not written either. Both states stay off after the call.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(_program);
    glUniform1f(_timeLocation, seconds);
    glUniform1f(_aspectLocation, static_cast<float>(width) / static_cast<float>(height));
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glBindVertexArray(0);
    glUseProgram(0);
}

}  // namespace eng::gl
