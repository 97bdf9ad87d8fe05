/*
 * Builds baked mesh and texture files byte by byte and checks what the parsers, the asset library,
 * the draw queue and the frustum make of them. The two helpers assemble a header and vertex data
 * independently, so a file can claim more vertices than it carries. The parser cases work on
 * strings in memory, while the library case writes the same bytes to a temporary folder and reads
 * them back through a world service. The queue and frustum cases use no files.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/render/BakedMesh.h"
#include "engine/render/RenderView.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace baked_mesh_test {
namespace {

// Writes the lowest byte first whatever the host's own order: 2 becomes 02 00 00 00. Going through
// std::string keeps the zero bytes, which a C string would end at.
std::string U32(std::uint32_t v) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return bytes;
}

// `count` goes into the header and `vertices` sets how many are really written, 16 bytes apiece:
// three floats and four colour bytes. Vertex i sits at (1, 2, i), so the last of three reads back
// as (1, 2, 2).
std::string MeshBytes(std::uint32_t count, std::size_t vertices) {
    std::string bytes = "BKM1" + U32(count);
    for (std::size_t i = 0; i < vertices; ++i) {
        const float p[3] = {1.0f, 2.0f, static_cast<float>(i)};
        bytes.append(reinterpret_cast<const char*>(p), sizeof(p));
        // The explicit length is needed because the third byte is zero and would otherwise end the
        // text after two.
        bytes.append("\xff\x80\x00\xff", 4);
    }
    return bytes;
}

TEST(BakedMeshTest, FilesReadAsTheyAreWrittenAndMalformedOnesAreRefused) {
    struct Case {
        const char* name;
        std::string bytes;
        bool mesh;
        bool reads;
    };
    // The good texture has 16 bytes for 1 x 2 texels, so a texel takes 8. The same 16 bytes under
    // a 2 x 2 header are half of the 32 needed and must be refused.
    const Case cases[] = {
        {"a triangle", MeshBytes(3, 3), true, true},
        {"a vertex short", MeshBytes(3, 2), true, false},
        {"not whole triangles", MeshBytes(2, 2), true, false},
        {"a count past the limit", MeshBytes(0xFFFFFFFFu, 3), true, false},
        {"another file", "PNG\x0d\x0a", true, false},
        {"a 1x2 texture", "BKT1" + U32(1) + U32(2) + std::string(16, '\x01'), false, true},
        {"texels missing", "BKT1" + U32(2) + U32(2) + std::string(16, '\x01'), false, false},
        {"a huge side", "BKT1" + U32(100000) + U32(1) + std::string(8, '\x01'), false, false},
        {"no header", "BKT", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        if (c.mesh) {
            eng::BakedMesh mesh;
            EXPECT_EQ(eng::ParseBakedMesh(c.bytes, mesh, why), c.reads) << why;
            if (c.reads) {
                EXPECT_EQ(mesh.VertexCount(), 3);
                EXPECT_EQ(mesh.positions[2], eng::Vector3(1, 2, 2));
                // The second colour byte is 0x80, which is 128 of 255 once scaled to the 0 to 1
                // range.
                EXPECT_NEAR(mesh.colors[0].g, 128.0f / 255.0f, 1e-6f);
            }
        } else {
            eng::Texture2D texture;
            EXPECT_EQ(eng::ParseBakedTexture(c.bytes, texture, why), c.reads) << why;
            if (c.reads) {
                EXPECT_EQ(texture.height, 2);
                // Two 0x01 bytes make this 16-bit value, which is the same in either byte order.
                EXPECT_EQ(texture.texels[0], 0x0101);
            }
        }
        // A refusal must also give a reason.
        if (!c.reads) {
            EXPECT_FALSE(why.empty());
        }
    }
}

TEST(BakedMeshTest, TheLibraryReadsInsideTheContentFolderOnlyAndLogsAFileThatDoesNotRead) {
    testing_support::TestWorld tw;
    testing_support::TempFolder folder;
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the library opens the file.
    std::ofstream(folder.Path() / "fish.mesh", std::ios::binary) << MeshBytes(3, 3);
    std::ofstream(folder.Path() / "bad.tex", std::ios::binary) << "BKT1";
    // The capture has to exist before the first ask, since a failure is logged once and a later
    // capture would miss it.
    eng::LogCapture log;
    auto& library = tw.world.Service<eng::BakedAssetLibrary>();
    library.SetContentRoot(folder.Path());
    ASSERT_NE(library.Mesh("fish.mesh"), nullptr);
    // Equal pointers show that a repeated ask hands out the same loaded mesh.
    EXPECT_EQ(library.Mesh("fish.mesh"), library.Mesh("fish.mesh"));
    EXPECT_EQ(library.Mesh("../fish.mesh"), nullptr);
    EXPECT_EQ(library.Mesh("/etc/passwd"), nullptr);
    EXPECT_EQ(library.Texture("bad.tex"), nullptr);
    EXPECT_EQ(library.Texture("missing.tex"), nullptr);
    // Once each: a second ask answers from the library.
    EXPECT_EQ(library.Texture("bad.tex"), nullptr);
    EXPECT_EQ(log.Count("Baked texture 'bad.tex' is not a baked texture (BKT1)"), 1);
    EXPECT_TRUE(
        log.Contains("Baked mesh '../fish.mesh' expected a file inside the content folder; it is not drawn"));
    EXPECT_TRUE(log.Contains("Baked texture 'missing.tex' cannot be opened"));
}

TEST(BakedMeshTest, TheDrawQueueHandsOnTheDrawsOfTheFrameNowRunningOnly) {
    testing_support::TestWorld tw;
    auto& queue = tw.world.Service<eng::InstancedDrawQueue>();
    eng::RenderInstancedDraw draw;
    draw.count = 3;
    tw.Frames(1);
    queue.DrawMeshInstanced(draw);
    queue.DrawMeshInstanced(draw);
    // Two submissions count as two, although each asks for three instances.
    EXPECT_EQ(queue.DrawsThisFrame(), 2);
    tw.Frames(1);
    EXPECT_EQ(queue.DrawsThisFrame(), 0);
    queue.DrawMeshInstanced(draw);
    EXPECT_EQ(queue.DrawsThisFrame(), 1);
}

TEST(BakedMeshTest, ABoxIsSeenWhenAnyPartOfItIsInsideTheFrustum) {
    // Looking down +Z from the origin: the GL view flips z.
    const glm::mat4 projection = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 0.1f, 100.0f);
    const glm::mat4 view = glm::scale(glm::mat4(1.0f), eng::Vector3(1, 1, -1));
    const eng::Frustum frustum(projection * view);
    struct Case {
        eng::Vector3 centre;
        eng::Vector3 size;
        bool seen;
    };
    const Case cases[] = {
        {{0, 0, 20}, {1, 1, 1}, true},     {{0, 0, -20}, {1, 1, 1}, false},
        {{0, 0, -20}, {75, 75, 75}, true}, {{60, 0, 20}, {10, 10, 10}, false},
        {{60, 0, 20}, {75, 75, 75}, true}, {{0, 0, 150}, {10, 10, 10}, false},
    };
    for (const Case& c : cases) {
        // Labels a case by one number: a centre at x 60 and z 20 gives 60020.
        SCOPED_TRACE(c.centre.x * 1000 + c.centre.z);
        EXPECT_EQ(frustum.IntersectsBox(c.centre, c.size), c.seen);
    }
}

}  // namespace
}  // namespace baked_mesh_test
