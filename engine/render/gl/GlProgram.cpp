/*
 * Turns a pair of GLSL sources into a linked program. Each stage is compiled on its own, then both
 * are linked; a failure at either step logs the driver's message, frees what was made and yields
 * 0, so callers need to test just that one value.
 */
#include "engine/render/gl/GlProgram.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace eng::gl {

namespace {

// Messages longer than the 2048 bytes are cut by GL; the string is then trimmed to the length
// written.
std::string ShaderLog(GLuint shader) {
    std::string info(2048, '\0');
    GLsizei length = 0;
    glGetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), &length, info.data());
    info.resize(static_cast<std::size_t>(length));
    return info;
}

GLuint Compile(GLenum stage, const char* source, std::string_view what) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    Log::Error(fmt::format("The {} shader does not compile: {}", what, ShaderLog(shader)));
    glDeleteShader(shader);
    return 0;
}

}  // namespace

// Both stages are compiled before either is tested, so one call reports the errors of both.
unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string_view what) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, what);
    const GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, what);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL only marks an attached shader for deletion; it lives on until the program itself is
    // deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    std::string info(2048, '\0');
    GLsizei length = 0;
    glGetProgramInfoLog(program, static_cast<GLsizei>(info.size()), &length, info.data());
    info.resize(static_cast<std::size_t>(length));
    Log::Error(fmt::format("The {} shader does not link: {}", what, info));
    glDeleteProgram(program);
    return 0;
}

}  // namespace eng::gl
