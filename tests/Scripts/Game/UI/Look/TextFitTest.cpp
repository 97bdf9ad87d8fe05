/*
 * Measures whether the interface's texts fit and stay legible, and whether they follow the chosen
 * language. Each test starts from the running game scene, changes the language or the screen size,
 * and then reads the labels from the node tree. Fitting is decided by laying the text out again in
 * a separate label with the same style and box, so the scene's own labels are not altered. The
 * order matters: the language and size have to be set before a tree is walked, because
 * translations and rectangles are read at that moment. Faults from the tree walks are collected
 * and reported in one go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace text_fit_test {
namespace {

// The game scene past its start gates, with the craft window filled by opening the craft station.
struct TextFitTest : testing_support::GameFixture {
    void SetUp() override {
        LoadGameSceneOnly();
        RunStartUp();
        PassStartGates();
        Frames(2);
    }
    // Finds a node by its path; when the lookup fails, its own error text goes into the test's
    // report.
    eng::SceneObject& Node(std::string_view path) {
        eng::UiNodeLookup found = tw.world.Service<eng::UiTree>().FindByPath(path);
        EXPECT_TRUE(found.node) << found.error;
        return *found.node;
    }
};

// One text that did not fit, with the size it had and the size it needed, both in the node's local
// units.
struct Overflow {
    std::string text;
    eng::Vector2 box;
    eng::Vector2 needs;
};

// Whether the text, laid out as the label lays it out, is shown whole inside the label's rectangle. Nodes
// that are hidden count too: a window's pages and states show later with the same rectangles.
bool Fits(const eng::SceneObject& object, const eng::TextLabel& label, const std::string& text,
          Overflow& out) {
    const eng::UiSpace space = eng::RectTransform::SpaceOf(object);
    const eng::Vector2 box = space.local.Size();
    // The separate label lets a text be tried that the node is not showing now, such as a
    // translation or another dropdown option.
    eng::TextLabel probe;
    probe.SetText(text);
    probe.SetStyle(label.Style());
    const eng::TextLayout& layout = probe.LayoutIn(box);
    if (layout.fits) return true;
    // Written only when the text does not fit; after a true result the caller's value is whatever
    // it was before.
    out = {text, box, layout.extent};
    return false;
}

// Checks a node and then everything below it. The root and where strings take no part in the
// check; they are handed down so that a fault can name its window, language and screen size.
void CheckTree(const eng::SceneObject& object, const std::string& root, const std::string& where,
               eng::Localization& localization, std::vector<std::string>& faults) {
    const auto report = [&](const eng::SceneObject& node, const Overflow& overflow) {
        faults.push_back(fmt::format("{} | node {} | {} | '{}' needs {:.0f}x{:.0f} in {:.0f}x{:.0f}", root,
                                     node.Path(), where, overflow.text, overflow.needs.x, overflow.needs.y,
                                     overflow.box.x, overflow.box.y));
    };
    // One variable serves all the checks on this node, which works because report runs only after
    // Fits has returned false and filled it.
    Overflow overflow;
    if (const auto* label = object.GetComponent<eng::TextLabel>()) {
        // A hidden label bound to a term shows that term's text once it is shown.
        const auto* term = object.GetComponent<eng::LocalizedLabel>();
        // Translates into the language that is current now, so the caller has to switch the
        // language before walking the tree.
        const std::string text = term ? localization.Translate(term->Term()) : label->Text();
        if (!text.empty() && !Fits(object, *label, text, overflow)) report(object, overflow);
    }
    // A dropdown's caption shows each of its options in turn.
    if (const auto* dropdown = object.GetComponent<eng::Dropdown>()) {
        // Each direct child with a label is treated as a caption and has to hold every option, not
        // just the one selected.
        for (const eng::SceneObject* child : object.Children()) {
            const auto* caption = child->GetComponent<eng::TextLabel>();
            if (!caption) continue;
            for (const std::string& option : dropdown->Options())
                if (!Fits(*child, *caption, option, overflow)) report(*child, overflow);
        }
    }
    for (const eng::SceneObject* child : object.Children())
        CheckTree(*child, root, where, localization, faults);
}

TEST_F(TextFitTest, EveryLabelOfEveryWindowAndScreenStaysInsideItsRectInEveryLanguageAtBothSizes) {
    // Has to come before the walk, or the craft window would be measured without the contents that
    // opening the station gives it.
    game->GetUI()->OpenCraftStation();
    Frames(1);
    std::vector<const eng::SceneObject*> roots;
    for (const eng::SceneObject* window : Node("UISystem/RootCanvas/WindowsSystem").Children())
        roots.push_back(window);
    for (const eng::SceneObject* screen : Node("UISystem/RootCanvas/ScreensSystem").Children())
        roots.push_back(screen);
    // Guards against a scene that lost its windows, where the loops below would find no fault
    // because they had little to look at.
    ASSERT_GE(roots.size(), 20u);
    game::LocalizationSystem& localization = *game->GetLocalizationSystem();
    ASSERT_EQ(localization.LanguageCodes().size(), 12u);
    const eng::Vector2 sizes[] = {{1920, 1080}, {1280, 720}};
    std::vector<std::string> faults;
    // Twelve languages at two sizes make 24 walks over every root. The language is the outer loop,
    // so the frame that follows a switch is needed only once per language.
    for (const std::string& code : localization.LanguageCodes()) {
        localization.SetCurrentLanguage(code);
        Frames(1);
        for (eng::Vector2 size : sizes) {
            // The rectangles are read right after this call with no frame in between, so the new
            // size has to show in them at once.
            tw.world.Service<eng::UiTree>().SetScreenSize(size);
            const std::string where = fmt::format("{} at {}x{}", code, size.x, size.y);
            for (const eng::SceneObject* root : roots)
                CheckTree(*root, root->Name(), where, tw.world.Service<eng::Localization>(), faults);
        }
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " labels leave their rectangles:\n"
                                << fmt::format("{}", fmt::join(faults, "\n"));
}

// Collects the nodes and not the labels, because the test also needs each node's path and canvas.
// Inactive nodes are not filtered out.
void CollectLabels(const eng::SceneObject& object, std::vector<const eng::SceneObject*>& out) {
    if (object.GetComponent<eng::TextLabel>()) out.push_back(&object);
    for (const eng::SceneObject* child : object.Children()) CollectLabels(*child, out);
}

// On the smallest window, no label can shrink below what reads.
TEST_F(TextFitTest, NoLabelGetsSmallerThanLegibleOnTheSmallestWindow) {
    auto& tree = tw.world.Service<eng::UiTree>();
    tree.SetScreenSize(eng::UiTree::MinimumScreenSize);
    std::vector<const eng::SceneObject*> labels;
    for (const eng::Canvas* canvas : tree.Canvases()) CollectLabels(canvas->Object(), labels);
    ASSERT_GT(labels.size(), 100u);
    std::vector<std::string> faults;
    for (const eng::SceneObject* object : labels) {
        // Without a root canvas there is no scale factor to turn font units into pixels, so such a
        // label is passed over.
        const eng::Canvas* canvas = eng::RectTransform::RootCanvasOf(*object);
        if (!canvas) continue;
        const eng::TextStyle style = object->GetComponent<eng::TextLabel>()->Style();
        // A best-fit label may shrink to its minimum, but a minimum above the normal size does not
        // raise it: a minimum of 14 with a size of 12 counts as 12. Other labels keep their font
        // size.
        const float smallest = style.bestFit ? std::min(style.minFontSize, style.fontSize) : style.fontSize;
        // Font sizes are in canvas units, so a size of 20 on a canvas scaled by 0.5 is 10 pixels
        // on the screen.
        const float pixels = smallest * canvas->ScaleFactor();
        // The small allowance keeps rounding in the product from failing a label that sits exactly
        // on the limit.
        if (pixels < eng::UiTree::SmallestLegiblePixels - 0.01f)
            faults.push_back(fmt::format("{}: {:.1f} px", object->Path(), pixels));
    }
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
}

}  // namespace
}  // namespace text_fit_test

namespace text_fit_test {
namespace {

// The display speaks the player's language, and the tutorial's page on diving names the button as it reads.
TEST_F(TextFitTest, TheDisplaysButtonsFollowTheLanguageAndTheTutorialNamesThem) {
    game::LocalizationSystem& localization = *game->GetLocalizationSystem();
    // Reads what the label holds at this moment, not its term's translation, so it shows whether
    // the label really followed the switch.
    const auto text = [this](std::string_view path) {
        return Node(path).GetComponent<eng::TextLabel>()->Text();
    };
    for (const std::string& code : localization.LanguageCodes()) {
        SCOPED_TRACE(code);
        localization.SetCurrentLanguage(code);
        Frames(1);
        const std::string dive = text("MainGameplayScreen/goUnderWaterButton/label");
        // An empty text is found in any string, so without this check the search in the tutorial
        // page would pass for a blank button.
        ASSERT_FALSE(dive.empty());
        const std::string page = tw.world.Service<eng::Localization>().Translate("MiniTutor/Page2");
        EXPECT_NE(page.find(dive), std::string::npos)
            << "the tutorial says '" << page << "' of a button that reads '" << dive << "'";
        if (code != "en") {
            EXPECT_NE(text("MainGameplayScreen/inventoryButton/label"), "Bag");
        }
    }
    // Going back to English shows that the label changes in both directions and does not merely
    // keep the last language.
    localization.SetCurrentLanguage("en");
    Frames(1);
    EXPECT_EQ(text("MainGameplayScreen/inventoryButton/label"), "Bag");
}

}  // namespace
}  // namespace text_fit_test
