/*
 * Tests how presses, moves and releases find their way to components on the canvas. Down, Move and
 * Up hand pointer events to the scene in canvas coordinates, and the frames run after them let the
 * tree deliver them. A press picks the top node under the point and ties the pointer to its
 * handler until the release. The same order decides drawing and hits, so the window tests check
 * the draw list and the clicks side by side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using eng::Vector2;
using ui_test::CanvasWith;
using ui_test::Rect;

// Records the events a pad gets, as "down 0", "drag 1 (5,0)", "up 0".
class Pad final : public eng::Component, public eng::PointerHandler {
public:
    std::string_view TypeName() const override { return "Pad"; }
    void OnPointerDown(const eng::PointerEvent& e) override {
        log.push_back("down " + std::to_string(e.pointerId));
    }
    void OnPointerUp(const eng::PointerEvent& e) override {
        log.push_back("up " + std::to_string(e.pointerId));
    }
    void OnDrag(const eng::PointerEvent& e) override {
        // The cast drops fractions, so the tests move pointers by whole units to get exact text.
        log.push_back("drag " + std::to_string(e.pointerId) + " (" + std::to_string(int(e.delta.x)) + "," +
                      std::to_string(int(e.delta.y)) + ")");
    }
    bool HandlesDrag() const override { return true; }
    // Without a threshold the first move is reported however short it is, which lets the tests
    // expect an exact log.
    bool UsesDragThreshold() const override { return false; }
    std::vector<std::string> log;
};

TEST(PointerTest, EachPointerStaysWithTheHandlerItPressed) {
    ui_test::UiScene scene;
    scene.Load(CanvasWith(R"([
        {"name": "Joystick", "components": [)" +
                          Rect(300, 300, 400, 400) + R"(, {"type": "Image"}]},
        {"name": "LookPad", "components": [)" +
                          Rect(1400, 500, 800, 800) + R"(, {"type": "Image"}]}])"));
    auto& stick = scene.Object("Joystick").AddComponent<Pad>();
    auto& look = scene.Object("LookPad").AddComponent<Pad>();
    scene.Frames(1);

    // The joystick covers 100 to 500 both ways, and the look pad covers 1000 to 1800 across and
    // 100 to 900 up, so each press lands on one widget only.
    scene.Down(3, Vector2(300, 300));
    scene.Down(4, Vector2(1400, 500));
    scene.Frames(1);
    EXPECT_EQ(scene.tree.CapturedBy(3), &stick);
    EXPECT_EQ(scene.tree.CapturedBy(4), &look);
    // Each finger wanders over the other's widget; neither changes hands.
    scene.Move(3, Vector2(1300, 300));
    // Pointer 3 is now over the look pad and pointer 4 over the joystick. The deltas count from
    // the press: 310 - 1400 = -1090 and 495 - 500 = -5.
    scene.Move(4, Vector2(310, 495));
    scene.Frames(1);
    scene.Up(4, Vector2(310, 495));
    scene.Frames(1);
    scene.Up(3, Vector2(1300, 300));
    scene.Frames(1);
    // The release comes at the point of the last move and adds no drag of its own, so each log
    // holds one drag line.
    EXPECT_EQ(stick.log, (std::vector<std::string>{"down 3", "drag 3 (1000,0)", "up 3"}));
    EXPECT_EQ(look.log, (std::vector<std::string>{"down 4", "drag 4 (-1090,-5)", "up 4"}));
    EXPECT_EQ(scene.tree.CapturedBy(3), nullptr);
}

TEST(PointerTest, ADestroyedHandlerLetsGoOfItsPointer) {
    ui_test::UiScene scene;
    scene.Load(CanvasWith(R"([{"name": "Pad", "components": [)" + Rect(300, 300, 400, 400) +
                          R"(, {"type": "Image"}]}])"));
    scene.Object("Pad").AddComponent<Pad>();
    scene.Frames(1);
    scene.Down(0, Vector2(300, 300));
    scene.Frames(1);
    ASSERT_NE(scene.tree.CapturedBy(0), nullptr);
    // The handler goes away while its pointer is still down. The move and the release that follow
    // must not be sent to a component that no longer exists.
    scene.world.Destroy(&scene.Object("Pad"));
    scene.Frames(1);
    scene.Move(0, Vector2(320, 300));
    scene.Up(0, Vector2(320, 300));
    scene.Frames(1);
    EXPECT_EQ(scene.tree.CapturedBy(0), nullptr);
}

class StackTest : public ::testing::Test {
protected:
    // Two windows over one spot, each with a button in the middle, and a dropdown in the first.
    void SetUp() override {
        // This fragment continues a components list that the caller has opened with its Rect, then
        // closes the whole node. The button's position counts from the window's bottom left
        // corner: the window starts at 300,300, so the button is centred on 500,500 and covers 450
        // to 550.
        const std::string window = R"(, {"type": "Image"}], "children": [{"name": "Ok", "components": [)" +
                                   Rect(200, 200, 100, 100) +
                                   R"(, {"type": "Image"}, {"type": "Button"}]}]})";
        scene.Load(CanvasWith(R"([{"name": "First", "components": [)" + Rect(500, 500, 400, 400) + window +
                              R"(, {"name": "Second", "components": [)" + Rect(500, 500, 400, 400) + window +
                              "]"));
        // The name is captured by value; it points to a string literal, so it stays valid when the
        // handler runs long after this loop.
        for (const char* name : {"First/Ok", "Second/Ok"})
            scene.Get<eng::Button>(name).ClickEvent.Add([this, name] { clicked.push_back(name); });
        scene.Frames(1);
    }
    // Lists the nodes in drawing order, from the back to the front, so the last name is the one on
    // top.
    std::vector<std::string> Order() {
        std::vector<std::string> names;
        for (const eng::UiDrawItem& item : scene.tree.BuildDrawList()) names.push_back(item.node->Path());
        return names;
    }
    ui_test::UiScene scene;
    std::vector<std::string> clicked;
};

TEST_F(StackTest, TheTopMostNodeTakesThePointerAndDrawsLast) {
    EXPECT_EQ(Order(), (std::vector<std::string>{"UI/First", "UI/First/Ok", "UI/Second", "UI/Second/Ok"}));
    // Click carries out the press and the release by itself, so the handler's result can be read
    // without running frames.
    scene.Click(Vector2(500, 500));
    EXPECT_EQ(clicked, std::vector<std::string>{"Second/Ok"});
    EXPECT_EQ(scene.tree.HitTest(ui_test::UiScene::Screen(Vector2(500, 500)))->Path(), "UI/Second/Ok");
    // The second window's panel covers the first window's button everywhere.
    EXPECT_EQ(scene.tree.HitTest(ui_test::UiScene::Screen(Vector2(400, 400)))->Path(), "UI/Second");
}

TEST_F(StackTest, AWindowBroughtToTheFrontCoversTheOnesShownBefore) {
    // No frame runs between the change and the check: the draw list has to show the new order at
    // once.
    scene.Get<eng::RectTransform>("First").SetAsLastSibling();
    EXPECT_EQ(Order(), (std::vector<std::string>{"UI/Second", "UI/Second/Ok", "UI/First", "UI/First/Ok"}));
    scene.Click(Vector2(500, 500));
    EXPECT_EQ(clicked, std::vector<std::string>{"First/Ok"});
    scene.Get<eng::RectTransform>("Second").SetAsLastSibling();
    scene.Click(Vector2(500, 500));
    EXPECT_EQ(clicked, (std::vector<std::string>{"First/Ok", "Second/Ok"}));
}

TEST_F(StackTest, AHigherLayerDrawsAboveEveryWindowWhateverTheTreeOrder) {
    // Only the button changes its layer. Its window's panel stays at the back, so the button is
    // drawn and hit through the second window that lies over it.
    scene.Get<eng::RectTransform>("First/Ok").SetLayer(eng::UiLayer::Popup);
    EXPECT_EQ(Order(), (std::vector<std::string>{"UI/First", "UI/Second", "UI/Second/Ok", "UI/First/Ok"}));
    scene.Click(Vector2(500, 500));
    EXPECT_EQ(clicked, std::vector<std::string>{"First/Ok"});
}

TEST_F(StackTest, ANestedCanvasThatOverridesTheSortingDrawsAboveACoverCanvasTheRestStaysUnder) {
    // A full-screen cover on a canvas of its own, above the windows' canvas.
    scene.Load(R"([{"name": "Cover", "components": [{"type": "Canvas", "fields": {"_sortingOrder": 5}},
        {"type": "Image"}]}])");
    // Loading a second time adds the cover beside the first canvas rather than replacing it. The
    // nested canvas does not override the sorting yet, so its window stays in its place under the
    // cover.
    auto& nested = scene.Object("First").AddComponent<eng::Canvas>();
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"UI/First", "UI/First/Ok", "UI/Second", "UI/Second/Ok", "Cover"}))
        << "a nested canvas is an ordinary node, drawn once";
    nested.SetOverrideSorting(true);
    // 10 is above the cover's 5, so the whole first window moves over it, button included, while
    // the second window stays below.
    nested.SetSortingOrder(10);
    EXPECT_EQ(Order(),
              (std::vector<std::string>{"UI/Second", "UI/Second/Ok", "Cover", "UI/First", "UI/First/Ok"}));
    scene.Click(Vector2(500, 500));
    EXPECT_EQ(clicked, std::vector<std::string>{"First/Ok"});
    // Beside the first window the cover takes the press.
    EXPECT_EQ(scene.tree.HitTest(ui_test::UiScene::Screen(Vector2(1500, 900)))->Path(), "Cover");
}

TEST_F(StackTest, ADragThatBeginsOnAScrollViewEndsThePressWithoutAClick) {
    // The scroll view sits on the button's parent, so a press on the button can turn into a drag
    // of the view around it.
    scene.Object("Second").AddComponent<eng::ScrollView>();
    scene.Down(0, Vector2(500, 500));
    scene.Frames(1);
    EXPECT_TRUE(scene.Get<eng::Button>("Second/Ok").IsPressed());
    // The 30 units are enough to begin the drag, which takes the pressed state from the button.
    scene.Move(0, Vector2(500, 530));
    scene.Frames(1);
    EXPECT_FALSE(scene.Get<eng::Button>("Second/Ok").IsPressed());
    // The pointer returns to the button before it is released. A press that was ended must not
    // come back to life, so there is still no click.
    scene.Move(0, Vector2(500, 500));
    scene.Up(0, Vector2(500, 500));
    scene.Frames(1);
    EXPECT_TRUE(clicked.empty());
}

TEST(PointerTest, TheUiTickRunsBeforeTheComponentsOfTheFrame) {
    // A click is handled at the start of the frame it arrives in, before any Update of that frame.
    ui_test::UiScene scene;
    scene.Load(CanvasWith(R"([{"name": "B", "components": [)" + Rect(100, 100, 100, 100) +
                          R"(, {"type": "Image"}, {"type": "Button"}]}])"));
    // -1 stands for no click, as it can't be mistaken for the frame expected below.
    std::int64_t clickFrame = -1;
    scene.Get<eng::Button>("B").ClickEvent.Add([&] { clickFrame = scene.Frame(); });
    scene.Frames(1);
    scene.Click(Vector2(100, 100));
    // One frame has run before the click, so the click belongs to frame 2.
    EXPECT_EQ(clickFrame, 2);
}

}  // namespace
