/*
 * Copies the back buffer to system memory through GL, turns the rows over and lets stb encode them
 * as a PNG. It needs a current GL context and has to run before the buffers are swapped, since the
 * back buffer's content is undefined after a swap.
 */
#include "app/desktop/Screenshot.h"

#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <stb_image_write.h>

#include <cstring>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace app {

bool WriteBackBufferPng(const std::filesystem::path& path, int width, int height) {
    if (width <= 0 || height <= 0) {
        eng::Log::Error(fmt::format("No screenshot: the window has no area ({}x{})", width, height));
        return false;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
    glReadBuffer(GL_BACK);
    // With GL's default alignment of 4, a 5 pixel wide row (15 bytes) would be padded to 16,
    // skewing the picture and overrunning the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom, PNG rows at the top.
    std::vector<unsigned char> row(rowBytes);
    // A middle row stays put: height 5 swaps 0 with 4 and 1 with 3.
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        unsigned char* a = pixels.data() + rowBytes * static_cast<std::size_t>(top);
        unsigned char* b = pixels.data() + rowBytes * static_cast<std::size_t>(bottom);
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
    const std::string file = path.string();
    if (!stbi_write_png(file.c_str(), width, height, 3, pixels.data(), static_cast<int>(rowBytes))) {
        eng::Log::Error(fmt::format("Could not write the screenshot to {}", file));
        return false;
    }
    eng::Log::Info(fmt::format("Screenshot written to {} ({}x{})", file, width, height));
    return true;
}

}  // namespace app
