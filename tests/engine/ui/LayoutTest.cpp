/*
 * Tests how canvas nodes get their rectangles, when these are worked out again, and what the draw
 * list makes of them. The tests load a scene from JSON, change it through its components, and read
 * rectangles back as text or within a small tolerance. Canvas rectangles have y growing upwards,
 * while draw list rectangles are in screen pixels with y growing down from the top. The count from
 * LayoutPasses tells a new layout from a kept one, so it is sampled before and after the steps
 * that may or may not cause one.
 */
#include <gtest/gtest.h>
#include <functional>

#include <cmath>

#include <fmt/format.h>

#include "tests/engine/ui/UiTestScene.h"

namespace {

using eng::Vector2;

std::string Text(const eng::UiRect& rect) {
    return fmt::format("{:g},{:g} {:g},{:g}", rect.min.x, rect.min.y, rect.max.x, rect.max.y);
}

TEST(LayoutTest, AnchorsPivotAndSizeDeltaPlaceANodeInItsParent) {
    // The fields are a JSON fragment pasted into the child's RectTransform. What a row leaves out
    // keeps the component's default, which the first row shows to be centred anchors and a centred
    // pivot.
    struct Case {
        const char* fields;
        const char* expected;  // canvas rectangle of the child, parent at 100,100 .. 500,300
    };
    // In the third row the anchor point is the parent's centre 300,200, the offset moves it to
    // 310,180, and pivot 1,1 makes that the top right corner, so the bottom left is 210,130. In
    // the fifth row the span 400 by 200 shrinks to 360 by 180 around the same centre. In the last
    // row the anchor is the bottom right 500,100, the offset gives 490,110, and the 80 by 40 node
    // extends left and up from there.
    const Case cases[] = {
        // Centred point anchors: the size delta is the size, around the parent's centre.
        {R"("_sizeDelta": [100, 50])", "250,175 350,225"},
        // A pivot at the bottom-left puts that corner on the anchor point.
        {R"("_sizeDelta": [100, 50], "_pivot": [0, 0])", "300,200 400,250"},
        {R"("_sizeDelta": [100, 50], "_pivot": [1, 1], "_anchoredPosition": [10, -20])", "210,130 310,180"},
        // Stretched anchors: the size delta is what it adds to the anchors' span.
        {R"("_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0])", "100,100 500,300"},
        {R"("_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [-40, -20])", "120,110 480,290"},
        {R"("_anchorMin": [0, 1], "_anchorMax": [1, 1], "_pivot": [0.5, 1], "_sizeDelta": [0, 60])",
         "100,240 500,300"},
        {R"("_anchorMin": [1, 0], "_anchorMax": [1, 0], "_pivot": [1, 0], "_sizeDelta": [80, 40],
            "_anchoredPosition": [-10, 10])",
         "410,110 490,150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        ui_test::UiScene scene;
        scene.Load(
            ui_test::CanvasWith(R"([{"name": "Parent", "components": [)" + ui_test::Rect(300, 200, 400, 200) +
                                R"(], "children": [{"name": "Child", "components": [{"type": "RectTransform",
                                       "fields": {)" +
                                std::string(c.fields) + "}}]}]}]"));
        // No frame runs in this test, so the layout is asked for directly before the rectangle is
        // read.
        scene.tree.Layout();
        EXPECT_EQ(Text(scene.Get<eng::RectTransform>("Child").CanvasRect()), c.expected);
    }
}

TEST(LayoutTest, TheCanvasScalesToTheScreenAgainstItsReferenceResolution) {
    struct Case {
        Vector2 screen;
        float match;
        float scale;
    };
    // The scale is the width ratio to the power 1 - match times the height ratio to the power
    // match. At 3840 by 540 the ratios are 2 and 0.5: match 0 gives 2, match 1 gives 0.5, and 0.5
    // gives sqrt(2) * sqrt(0.5) = 1, where a plain average would give 1.25.
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1.0f},
        {{1280, 720}, 0.5f, 2.0f / 3.0f},
        // Twice as wide and as high as the reference: a geometric blend keeps 1 for any match.
        {{3840, 540}, 0.5f, 1.0f},
        {{3840, 540}, 0.0f, 2.0f},
        {{3840, 540}, 1.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{}x{} match {}", c.screen.x, c.screen.y, c.match));
        ui_test::UiScene scene;
        // The JSON goes through fmt::format, so its own braces are doubled and the single pair is
        // the place for the match value.
        scene.Load(fmt::format(R"([{{"name": "UI", "components": [{{"type": "Canvas", "fields":
            {{"_matchWidthOrHeight": {}}}}}], "children": [{{"name": "Corner", "components": [{{"type":
            "RectTransform", "fields": {{"_anchorMin": [1, 1], "_anchorMax": [1, 1], "_pivot": [1, 1],
            "_sizeDelta": [100, 100]}}}}, {{"type": "Image"}}]}}]}}])",
                               c.match));
        scene.tree.SetScreenSize(c.screen);
        auto& canvas = scene.Get<eng::Canvas>("UI");
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        // The corner node stays in the screen's corner at 100 canvas units square.
        const auto& items = scene.tree.BuildDrawList();
        ASSERT_EQ(items.size(), 1u);
        // The node hangs by its top right pivot from the canvas's top right corner, so its right
        // edge is the screen width and its top edge is 0. At 1280 by 720 its 100 units come out as
        // about 66.7 pixels.
        EXPECT_NEAR(items[0].rect.max.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(items[0].rect.min.y, 0.0f, 1e-3f);
        EXPECT_NEAR(items[0].rect.Size().x, 100.0f * c.scale, 1e-3f);
    }
}

TEST(LayoutTest, ScaleActsAroundThePivotAndCarriesToChildren) {
    ui_test::UiScene scene;
    scene.Load(ui_test::CanvasWith(R"([{"name": "Panel", "scale": [2, 2, 1], "components": [)" +
                                   ui_test::Rect(300, 200, 100, 100) +
                                   R"(], "children": [{"name": "Dot", "components": [{"type": "RectTransform",
                                   "fields": {"_anchorMin": [0, 0], "_anchorMax": [0, 0], "_pivot": [0, 0],
                                   "_sizeDelta": [10, 10]}}]}]}])"));
    auto& panel = scene.Get<eng::RectTransform>("Panel");
    // The pivot is the centre 300,200 and the side of 100 doubles, so each edge lies 100 from it.
    // The dot starts at the scaled panel's bottom left corner 200,100, and its 10 units cover 20.
    EXPECT_EQ(Text(panel.Layout()), "200,100 400,300");
    EXPECT_EQ(Text(scene.Get<eng::RectTransform>("Dot").Layout()), "200,100 220,120");

    // Moving by the world position keeps the pivot where it is asked to be, whatever the scales.
    scene.Get<eng::RectTransform>("Dot").SetPosition(Vector2(300, 200));
    EXPECT_EQ(Text(scene.Get<eng::RectTransform>("Dot").Layout()), "300,200 320,220");
    // The dot's anchor is the panel's corner 200,100, so the new position lies 100,100 away on the
    // canvas. The offset is kept in the panel's own units, which are twice as large, hence 50,50.
    EXPECT_EQ(scene.Get<eng::RectTransform>("Dot").AnchoredPosition(), Vector2(50, 50));
}

}  // namespace

namespace {

// Every change the layout reads lays the tree out again, and only then: after each one the nodes hold what
// a fresh pass from their ancestors gives, and frames without a change lay nothing out.
TEST(LayoutOnChangeTest, EachChangeLaysOutAgainAndASteadyFrameDoesNot) {
    struct Case {
        const char* change;
        std::function<void(ui_test::UiScene&)> apply;
    };
    // Each row makes its change through the ordinary setters and never asks for a layout, so the
    // tree has to notice the change by itself.
    const Case cases[] = {
        {"anchored position", [](ui_test::UiScene& s) { s.Get<eng::RectTransform>("Child").SetAnchoredPosition({7, 9}); }},
        {"size delta", [](ui_test::UiScene& s) { s.Get<eng::RectTransform>("Parent").SetSizeDelta({250, 90}); }},
        {"anchors", [](ui_test::UiScene& s) { s.Get<eng::RectTransform>("Child").SetAnchors({0, 0}, {1, 1}); }},
        {"pivot", [](ui_test::UiScene& s) { s.Get<eng::RectTransform>("Parent").SetPivot({0, 1}); }},
        {"position", [](ui_test::UiScene& s) { s.Get<eng::RectTransform>("Child").SetPosition({40, 50}); }},
        {"scale", [](ui_test::UiScene& s) { s.Object("Parent").GetTransform().SetLocalScale({2, 0.5f, 1}); }},
        {"screen size", [](ui_test::UiScene& s) { s.tree.SetScreenSize({1280, 720}); }},
        {"reference resolution", [](ui_test::UiScene& s) { s.Get<eng::Canvas>("UI").SetReferenceResolution({800, 600}); }},
        {"new parent", [](ui_test::UiScene& s) { s.Object("Child").SetParent(&s.Object("Other")); }},
        {"activation", [](ui_test::UiScene& s) {
             // A frame runs while Parent is hidden, and Other moves before Parent is shown again.
             // The one frame that follows has to bring both branches up to date.
             s.Object("Parent").SetActive(false);
             s.Frames(1);
             s.Get<eng::RectTransform>("Other").SetAnchoredPosition({-30, 0});
             s.Object("Parent").SetActive(true);
         }},
        {"a new node", [](ui_test::UiScene& s) {
             // The object joins the tree without a RectTransform and gets one afterwards, so a
             // component added to an existing object has to count as a change too.
             eng::SceneObject& added = s.world.CreateObject("Added", &s.Object("Child"));
             auto& rect = added.AddComponent<eng::RectTransform>();
             rect.SetSizeDelta({10, 10});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        ui_test::UiScene scene;
        scene.Load(ui_test::CanvasWith(
            R"([{"name": "Parent", "components": [)" + ui_test::Rect(300, 200, 400, 200) +
            R"(], "children": [{"name": "Child", "components": [{"type": "RectTransform",
                "fields": {"_sizeDelta": [100, 50]}}]}]},
               {"name": "Other", "components": [)" + ui_test::Rect(900, 600, 200, 100) + "]}]"));
        // Loading is a change as well. These frames let it settle, so that the count taken next
        // belongs to a tree at rest.
        scene.Frames(2);
        const std::uint64_t steady = scene.tree.LayoutPasses();
        scene.Frames(3);
        EXPECT_EQ(scene.tree.LayoutPasses(), steady) << "a frame without a change laid the tree out";
        c.apply(scene);
        scene.Frames(1);
        EXPECT_GT(scene.tree.LayoutPasses(), steady);
        for (const char* path : {"Parent", "Child", "Other", "Added"}) {
            // Only the last row creates "Added"; in the others the lookup gives null and the name
            // is skipped. The single name "Child" is found under either parent, which the row that
            // moves it needs.
            eng::SceneObject* object = scene.tree.FindByPath(path).node;
            if (!object) continue;
            SCOPED_TRACE(path);
            EXPECT_EQ(Text(object->GetComponent<eng::RectTransform>()->CanvasRect()),
                      Text(eng::RectTransform::SpaceOf(*object).CanvasRect()));
        }
        // Taken after the comparisons, so that neither the quiet frames nor building the draw list
        // may add a pass to it.
        const std::uint64_t after = scene.tree.LayoutPasses();
        scene.Frames(2);
        scene.tree.BuildDrawList();
        EXPECT_EQ(scene.tree.LayoutPasses(), after);
    }
}

// The draw list follows colours and texts without a layout pass, and shows and hides with its nodes.
TEST(LayoutOnChangeTest, TheDrawListReadsColoursAndTextsEveryTime) {
    ui_test::UiScene scene;
    scene.Load(ui_test::CanvasWith(R"([{"name": "Panel", "components": [)" + ui_test::Rect(300, 200, 400, 200) +
                                   R"(, {"type": "Image"}], "children": [{"name": "Label", "components": [
                                   {"type": "RectTransform"}, {"type": "TextLabel", "fields": {"_text": "a"}}]}]}])"));
    scene.Frames(1);
    // The image and the text give one item each, the parent's first, which is why the checks below
    // read the colour from item 0 and the text from item 1.
    ASSERT_EQ(scene.tree.BuildDrawList().size(), 2u);
    const std::uint64_t passes = scene.tree.LayoutPasses();
    scene.Get<eng::Image>("Panel").SetColor({1, 0, 0, 1});
    scene.Get<eng::TextLabel>("Label").SetText("changed");
    const auto& list = scene.tree.BuildDrawList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].color, eng::Vector4(1, 0, 0, 1));
    EXPECT_EQ(*list[1].text, "changed");
    EXPECT_EQ(scene.tree.LayoutPasses(), passes);
    // An empty text gives no item, so the image is left alone. Below, the image is disabled and
    // the text comes back: the count is 1 again, and only the kind tells that the item is a
    // different one.
    scene.Get<eng::TextLabel>("Label").SetText("");
    EXPECT_EQ(scene.tree.BuildDrawList().size(), 1u);
    scene.Get<eng::Image>("Panel").SetEnabled(false);
    scene.Get<eng::TextLabel>("Label").SetText("back");
    ASSERT_EQ(scene.tree.BuildDrawList().size(), 1u);
    EXPECT_EQ(scene.tree.BuildDrawList()[0].kind, eng::UiDrawItem::Kind::Text);
}

// A pointer's arrow turns toward its target: an image draws turned by the z turns of its object and its
// ancestors on the canvas, about its own centre, while its rectangle (layout, pointers) stays upright.
TEST(DrawRotationTest, AnImageDrawsTurnedByItsOwnAndItsAncestorsZTurns) {
    struct Case {
        float parent, child;
        float expected;
    };
    const Case cases[] = {{0, 0, 0}, {90, 0, 90}, {0, -30, -30}, {45, 45, 90}, {170, 20, 190}};
    for (const Case& c : cases) {
        SCOPED_TRACE(fmt::format("{} + {}", c.parent, c.child));
        ui_test::UiScene scene;
        scene.Load(fmt::format(R"([{{"name": "UI", "components": [{{"type": "Canvas"}}], "children": [
            {{"name": "Root", "rotation": [0, 0, {}], "components": [{{"type": "RectTransform"}}], "children": [
              {{"name": "Arrow", "rotation": [0, 0, {}], "components": [{{"type": "RectTransform", "fields":
                {{"_sizeDelta": [40, 20]}}}}, {{"type": "Image"}}]}}]}}]}}])",
                               c.parent, c.child));
        const auto& items = scene.tree.BuildDrawList();
        ASSERT_EQ(items.size(), 1u);
        // Angles are compared modulo a full turn: for 170 + 20 the list may hold 190 or -170, and
        // the remainder of the difference, 0 or -360, is 0 both ways.
        EXPECT_NEAR(std::remainder(items[0].rotation - c.expected, 360.0f), 0.0f, 1e-3f);
        // A box drawn around the image turned by 90 degrees would be 20 by 40; the rectangle has
        // to keep its 40 by 20.
        EXPECT_NEAR(items[0].rect.Size().x, 40.0f, 1e-3f);
        EXPECT_NEAR(items[0].rect.Size().y, 20.0f, 1e-3f);
    }
}

}  // namespace
