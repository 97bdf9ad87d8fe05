/*
 * Checks that the interface's art is complete and readable, using the game's own item registry,
 * scene and atlas folder. The fixture loads the scene and every atlas under content/ui, and
 * AtlasOf then answers which atlas holds a given sprite name. Item icons are looked up by their
 * attribute text, while the scene's images are walked as a tree and the labels on them measured
 * for contrast. The atlas loader's error handling is tested apart from the fixture, with small
 * index files written to a temporary folder.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/localization/LocalizedLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace interface_art_test {
namespace {

using eng::Vector4;

struct InterfaceArtTest : testing_support::GameFixture {
    std::vector<eng::SpriteAtlas> atlases;
    void SetUp() override {
        LoadGameSceneOnly();
        atlases = eng::LoadSpriteAtlases(testing_support::SourceDir() / "content" / "ui");
        // An assertion in SetUp keeps the test body from running, so missing atlases show up here
        // and not as a fault for each sprite.
        ASSERT_GE(atlases.size(), 2u);
    }
    // Gives the first atlas that has the sprite, or null when none has. The pointer leads into the
    // atlases vector, so it holds only as long as that vector is left unchanged.
    const eng::SpriteAtlas* AtlasOf(std::string_view sprite) const {
        for (const eng::SpriteAtlas& atlas : atlases)
            if (atlas.Find(sprite)) return &atlas;
        return nullptr;
    }
};

TEST_F(InterfaceArtTest, EveryItemHasAnIconSprite) {
    const auto& items = tw.world.Service<eng::ItemRegistry>();
    // An empty registry would skip the loop and pass without having checked a single item.
    ASSERT_GT(items.ItemCount(), 0u);
    for (std::size_t i = 0; i < items.ItemCount(); ++i) {
        const eng::ItemDefinition& item = items.ItemAt(i);
        SCOPED_TRACE(item.Name());
        const eng::ItemAttribute* icon = item.FindAttribute("Icon");
        // This one must stop the test, because the next line reads the attribute. A missing sprite
        // only uses EXPECT, so the remaining items are still checked.
        ASSERT_NE(icon, nullptr) << "the item has no Icon attribute";
        EXPECT_NE(AtlasOf(icon->Text()), nullptr) << "no sprite " << icon->Text() << " in content/ui";
    }
}

// Walks depth first and adds a parent before its children. It does not ask whether a node is
// active, so images on inactive nodes it reaches are collected too.
void CollectImages(const eng::SceneObject& object, std::vector<const eng::SceneObject*>& out) {
    if (object.GetComponent<eng::Image>()) out.push_back(&object);
    for (const eng::SceneObject* child : object.Children()) CollectImages(*child, out);
}

// Relative luminance and contrast ratio as WCAG 2 defines them.
float Luminance(Vector4 color) {
    // Turns a gamma-encoded channel from 0 to 1 into linear light, with a straight line near black
    // and a power curve above it.
    const auto channel = [](float c) {
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * channel(color.r) + 0.7152f * channel(color.g) + 0.0722f * channel(color.b);
}
// The lighter colour always goes on top of the fraction, so the order of the arguments does not
// matter. White on black gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
float Contrast(Vector4 a, Vector4 b) {
    const float la = Luminance(a);
    const float lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// Blends by the alpha of the top colour: at 0.5 the result is half of each, at 1 the bottom drops
// out. Luminance reads only r, g and b, so the alpha that comes out has no effect on the contrast.
Vector4 Over(Vector4 top, Vector4 bottom) {
    return Vector4(Vector4(top) * top.a + bottom * (1.0f - top.a));
}

// Every sprite the scene names is in an atlas, and every label on a sprite reads against it at WCAG AA
// (4.5:1) whether the sea behind is the bright noon surface or the dark deep.
TEST_F(InterfaceArtTest, SceneSpritesExistAndTextOnThemIsReadableAtAA) {
    std::vector<const eng::SceneObject*> images;
    for (const eng::SceneObject* root : tw.world.Roots()) CollectImages(*root, images);
    const Vector4 backdrops[] = {{0.80f, 0.94f, 1.0f, 1.0f}, {0.0f, 0.02f, 0.06f, 1.0f}};
    // Faults are gathered over the whole scene and reported together at the end, so one run lists
    // them all.
    std::vector<std::string> faults;
    std::set<std::string> checked;
    for (const eng::SceneObject* object : images) {
        const auto& image = *object->GetComponent<eng::Image>();
        if (image.Sprite().empty()) continue;
        const eng::SpriteAtlas* atlas = AtlasOf(image.Sprite());
        if (!atlas) {
            faults.push_back(fmt::format("{}: no sprite '{}' in content/ui", object->Path(), image.Sprite()));
            continue;
        }
        const eng::SpriteFrame& frame = *atlas->Find(image.Sprite());
        // The sprite's middle, tinted by the image's colour, is what a label on it is read against.
        const Vector4 middle = atlas->PixelOf(frame, frame.width / 2, frame.height / 2) * image.Color();
        // Only direct children count as text on the sprite; a label deeper down is not measured
        // against it.
        for (const eng::SceneObject* child : object->Children()) {
            const auto* label = child->GetComponent<eng::TextLabel>();
            // A label that is empty now still counts if it is bound to a term, since its text
            // comes from the localization.
            if (!label || (label->Text().empty() && !child->GetComponent<eng::LocalizedLabel>())) continue;
            // Noted before the contrast is measured, so the set tells which sprites were compared
            // with a label, not which ones passed.
            checked.insert(image.Sprite());
            for (const Vector4& sea : backdrops) {
                const float ratio = Contrast(label->Color(), Over(middle, sea));
                if (ratio < 4.5f)
                    faults.push_back(fmt::format("{}: text on '{}' has contrast {:.2f}", child->Path(),
                                                 image.Sprite(), ratio));
            }
        }
    }
    // The buttons, the panels and the round controls all carry text.
    for (const char* sprite : {"Button", "Panel", "RoundButton"})
        EXPECT_TRUE(checked.count(sprite)) << sprite;
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

TEST(SpriteAtlasTest, ABrokenAtlasIsReportedAndLeftOut) {
    struct Case {
        const char* name;
        std::string index;
        // The expected return value. It stays true when the index and the image can be read and
        // only single sprites are refused.
        bool reads;
        // A part of the expected message, searched for within the whole error text.
        const char* error;
        std::size_t sprites;  // the ones that are kept
    };
    const std::string image = R"("image": "UiAtlas.png")";
    const Case cases[] = {
        {"not JSON", "{", false, "not an atlas index", 0},
        {"an image path outside its folder", R"({"format": 1, "image": "../../etc/passwd", "sprites": {}})",
         false, "only a file beside it", 0},
        {"a missing image", R"({"format": 1, "image": "none.png", "sprites": {}})", false, "cannot be read",
         0},
        {"a sprite outside the image",
         R"({"format": 1, )" + image + R"(, "sprites": {"Big": {"rect": [0, 0, 5000, 10]},
             "Fine": {"rect": [0, 0, 4, 4]}}})",
         true, "'Big' lies outside", 1},
        {"a border wider than its sprite",
         R"({"format": 1, )" + image + R"(, "sprites": {"B": {"rect": [0, 0, 8, 8],
             "border": [5, 0, 5, 0]}}})",
         true, "'B' has a border", 0},
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "undersea_atlas_test";
    std::filesystem::create_directories(dir);
    // The real image is needed so that the last two cases get past reading it and reach the checks
    // on single sprites. Overwriting lets the test start even if an earlier run left its folder
    // behind.
    std::filesystem::copy_file(testing_support::SourceDir() / "content" / "ui" / "UiAtlas.png",
                               dir / "UiAtlas.png", std::filesystem::copy_options::overwrite_existing);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner scope closes the stream, so the index is fully written before the loader
            // opens it.
            std::ofstream out(dir / "index.json");
            out << c.index;
        }
        eng::SpriteAtlas atlas;
        std::string error;
        EXPECT_EQ(eng::LoadSpriteAtlas(dir / "index.json", atlas, error), c.reads);
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
        // A refused sprite does not take its neighbours with it: 'Big' is dropped for its width of
        // 5000 while 'Fine' stays, which leaves 1. In the border case 5 + 5 = 10 exceeds the width
        // of 8, and the only sprite goes.
        EXPECT_EQ(atlas.sprites.size(), c.sprites);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace interface_art_test
