/*
 * Loads a small canvas with three nodes of the same name and looks them up through the scene tree
 * by partial paths. Each table row pairs a path with either the full path of its single match or
 * the error text, which lists the candidates when the last name exists but the path does not
 * settle on one node.
 */
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestScene.h"

namespace {

TEST(FindByPathTest, APathMatchesTheOneNodeWhosePathEndsWithItOnWholeNames) {
    ui_test::UiScene scene;
    scene.Load(ui_test::CanvasWith(R"([
        {"name": "Settings", "components": [{"type": "RectTransform"}], "children": [
            {"name": "Close", "components": [{"type": "RectTransform"}]}]},
        {"name": "OldSettings", "components": [{"type": "RectTransform"}], "children": [
            {"name": "Close", "components": [{"type": "RectTransform"}]}]},
        {"name": "Inventory", "active": false, "components": [{"type": "RectTransform"}], "children": [
            {"name": "Close", "components": [{"type": "RectTransform"}]}]}])"));
    struct Case {
        const char* path;
        const char* found;  // the node's full path, or empty
        const char* error;
    };
    // A plain text suffix is not enough: "Settings/Close" is also how "UI/OldSettings/Close" ends,
    // yet it has to find one node, because names are compared whole. Slashes at either end change
    // nothing.
    const Case cases[] = {
        {"Settings/Close", "UI/Settings/Close", ""},
        {"UI/Settings/Close", "UI/Settings/Close", ""},
        {"/Settings/Close/", "UI/Settings/Close", ""},
        // Hidden nodes are found; whether they may be acted on is the caller's question.
        {"Inventory/Close", "UI/Inventory/Close", ""},
        {"Close", "",
         "'Close' matches 3 UI nodes: UI/Settings/Close, UI/OldSettings/Close, UI/Inventory/Close"},
        {"ettings/Close", "",
         "no UI node's path ends with 'ettings/Close'; nodes named 'Close': UI/Settings/Close, "
         "UI/OldSettings/Close, UI/Inventory/Close"},
        {"Shop/Buy", "", "no UI node's path ends with 'Shop/Buy', and no UI node is named 'Buy'"},
        {"", "", "an empty path names no UI node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const eng::UiNodeLookup found = scene.tree.FindByPath(c.path);
        // Both results are compared in every row, so a hit must leave the error empty and a miss
        // must leave the node null.
        EXPECT_EQ(found.node ? found.node->Path() : "", c.found);
        EXPECT_EQ(found.error, c.error);
    }
}

}  // namespace
