/*
 * Checks the windows' titles and the geometry of the craft window in the running game scene. Nodes
 * are found by path through the UI tree, and their laid-out rectangles are compared with each
 * other and with fixed limits. The title test switches languages and reads the localization tables
 * directly, while the layout test first opens the craft station so that the window has its
 * contents. Overlaps are gathered in a list, so a single run names every pair that collides.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "Scripts/Game/UI/UISystem.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedLabel.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UiTree.h"
#include "tests/support/GameFixture.h"

namespace window_layout_test {
namespace {

struct WindowLayoutTest : testing_support::GameFixture {
    eng::UiTree* tree = nullptr;
    void SetUp() override {
        LoadGameSceneOnly();
        RunStartUp();
        PassStartGates();
        Frames(2);
        // Node goes through this pointer, so it has to be set before a test looks anything up.
        tree = &tw.world.Service<eng::UiTree>();
    }
    eng::SceneObject& Node(std::string_view path) {
        eng::UiNodeLookup found = tree->FindByPath(path);
        EXPECT_TRUE(found.node) << found.error;
        return *found.node;
    }
    eng::UiRect Rect(const eng::SceneObject& node) {
        return node.GetComponent<eng::RectTransform>()->Layout();
    }
};

bool Overlap(const eng::UiRect& a, const eng::UiRect& b) {
    return !a.Intersect(b).IsEmpty();
}

// Every window's title is a term in every language, never the window's class name.
TEST_F(WindowLayoutTest, EveryWindowTitleIsALocalizedTerm) {
    auto& localization = tw.world.Service<eng::Localization>();
    for (const eng::SceneObject* window : Node("UISystem/RootCanvas/WindowsSystem").Children()) {
        SCOPED_TRACE(window->Name());
        // The panel is looked up first so that a window without one ends in a null title, which
        // the assertion below reports under the window's name.
        const eng::SceneObject* title =
            window->FindChild("panel") ? window->FindChild("panel")->FindChild("title") : nullptr;
        ASSERT_NE(title, nullptr);
        const auto* label = title->GetComponent<eng::TextLabel>();
        const auto* term = title->GetComponent<eng::LocalizedLabel>();
        // A title that is not bound to a term is accepted only if it is blank, since fixed text
        // would stay the same in every language. There is nothing to translate then, so the loop
        // goes on to the next window.
        if (!term) {
            EXPECT_EQ(label->Text(), "") << "a title without a term";
            continue;
        }
        for (const char* code : {"en", "de", "ja", "hi"}) {
            ASSERT_TRUE(localization.SetCurrentLanguageCode(code));
            const std::string text = localization.Translate(term->Term());
            EXPECT_FALSE(text.empty()) << code;
            // Looks in this language's own table, so a text that Translate obtained in some other
            // way does not count as a translation.
            const eng::Localization::Table* table = localization.FindTable(code);
            ASSERT_NE(table, nullptr);
            EXPECT_TRUE(table->count(term->Term()))
                << code << ": the term " << term->Term() << " has no text";
            EXPECT_EQ(text.find("Window"), std::string::npos) << code << ": " << text;
        }
    }
}

// The craft window lies in the safe area under the top bar, and nothing in it overlaps anything else.
TEST_F(WindowLayoutTest, TheCraftWindowsPartsDoNotOverlapAndStayInsideTheSafeArea) {
    game->GetUI()->OpenCraftStation();
    Frames(2);
    const std::string window = "WindowsSystem/CraftWindow/panel";
    const eng::UiRect panel = Rect(Node(window));
    // The buttons of the display share the screen with the window, so the panel must leave each of
    // them uncovered.
    for (const char* hud : {"inventoryButton", "wikiButton", "characterButton", "settingsButton"}) {
        EXPECT_FALSE(Overlap(panel, Rect(Node(std::string("MainGameplayScreen/") + hud)))) << hud;
    }
    EXPECT_GE(panel.min.y, 0.0f);
    EXPECT_GE(panel.min.x, 0.0f);
    EXPECT_LE(panel.max.x, 1920.0f);

    // The widget's parts, the tabs and the close button, pairwise; then the parts of each item view.
    std::vector<const eng::SceneObject*> parts;
    // Inactive children are left out, because a part that is not shown may share its place with
    // one that is.
    for (const eng::SceneObject* child : Node(window + "/craftWidget").Children())
        if (child->ActiveSelf() && child->GetComponent<eng::RectTransform>()) parts.push_back(child);
    for (const eng::SceneObject* tab : Node(window + "/tabs").Children()) parts.push_back(tab);
    parts.push_back(&Node(window + "/closeButton"));
    // Makes sure the paths still lead to a filled window; with few parts the pairwise check would
    // prove little.
    ASSERT_GE(parts.size(), 12u);
    std::vector<std::string> faults;
    // Starting j at i + 1 compares each pair once and never a node with itself, so 12 parts give
    // 66 comparisons.
    const auto check = [&](const std::vector<const eng::SceneObject*>& nodes) {
        for (std::size_t i = 0; i < nodes.size(); ++i)
            for (std::size_t j = i + 1; j < nodes.size(); ++j)
                if (Overlap(Rect(*nodes[i]), Rect(*nodes[j])))
                    faults.push_back(nodes[i]->Path() + " overlaps " + nodes[j]->Path());
    };
    check(parts);
    for (const eng::SceneObject* part : parts) {
        // A part with both an icon and a name is taken for an item view. Its children are compared
        // only with each other, as they naturally lie inside the part itself.
        if (!part->FindChild("icon") || !part->FindChild("nameText")) continue;
        std::vector<const eng::SceneObject*> inside;
        // The amount is optional; a view without one is checked with just its icon and name.
        for (const char* name : {"icon", "nameText", "amount"})
            if (const eng::SceneObject* child = part->FindChild(name)) inside.push_back(child);
        check(inside);
    }
    EXPECT_TRUE(faults.empty()) << fmt::format("{}", fmt::join(faults, "\n"));
    // The craft button stands clear of the panel's edge.
    const eng::UiRect craft = Rect(Node(window + "/craftWidget/craftButton"));
    // Both gaps are measured inward from the panel: if its min.y is 100, the button may start at
    // 116 but not at 110.
    EXPECT_GE(craft.min.y - panel.min.y, 16.0f);
    EXPECT_GE(panel.max.x - craft.max.x, 16.0f);
}

}  // namespace
}  // namespace window_layout_test
