#pragma once

#include <string_view>

namespace eng::gl {

// Compiles and links a vertex and a fragment shader; 0 (with a log line naming `what`) when they do not
// build. Needs a current GL context.
unsigned BuildGlProgram(const char* vertexSource, const char* fragmentSource, std::string_view what);

}  // namespace eng::gl
