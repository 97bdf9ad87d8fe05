/*
 * Puts sliders, toggles, dropdowns, text fields and localized labels into small JSON scenes and
 * drives them with pointer, wheel, key and text input. Most tests subscribe to a control's event,
 * send input, run frames, and compare the recorded values with the control's state and with the
 * objects that display it. Rect takes a centre and a size in canvas units, with y growing upwards.
 * The scene's own pointer calls take canvas points, while scene.tree and scene.input are given
 * points from Screen or FindPressPoint.
 */
#include <gtest/gtest.h>

#include "engine/localization/Localization.h"
#include "tests/engine/ui/UiTestScene.h"

namespace {

using eng::Vector2;
using ui_test::CanvasWith;
using ui_test::Rect;

TEST(SliderTest, PressAndDragSetTheValueAlongTheSliderAndMoveTheFill) {
    ui_test::UiScene scene;
    scene.Load(
        CanvasWith(R"([{"name": "Volume", "components": [)" + Rect(500, 100, 400, 40) +
                   R"(, {"type": "Image"}, {"type": "Slider", "fields": {"_minValue": 10, "_maxValue": 20,
                          "_value": 12, "_fillRect": "UI/Volume/Fill"}}], "children": [{"name": "Fill",
                          "components": [{"type": "RectTransform"}]}]}])"));
    scene.Frames(1);
    auto& slider = scene.Get<eng::Slider>("Volume");
    std::vector<float> changes;
    slider.ValueChangedEvent.Add([&](float value) { changes.push_back(value); });
    EXPECT_FLOAT_EQ(slider.Value(), 12.0f);
    // The fill's right anchor is the value's share of the range: (12 - 10) / (20 - 10) = 0.2.
    EXPECT_FLOAT_EQ(scene.Get<eng::RectTransform>("Volume/Fill").AnchorMax().x, 0.2f);

    // The slider spans x 300..700: a press at 400 is a quarter, a drag to 650 seven eighths, past the end 1.
    scene.Down(0, Vector2(400, 100));
    scene.Frames(1);
    // y 130 is above the slider, which spans y 80 to 120. A drag that began on it goes on outside,
    // and only x counts: (650 - 300) / 400 = 0.875, which gives 18.75.
    scene.Move(0, Vector2(650, 130));
    scene.Frames(1);
    // The last move and the release fall in the same frame, and x 900 is past the right end at
    // 700, so the value is held at the maximum.
    scene.Move(0, Vector2(900, 100));
    scene.Up(0, Vector2(900, 100));
    scene.Frames(1);
    // Three entries for a press and two moves: the release itself must not report 20 a second
    // time.
    EXPECT_EQ(changes, (std::vector<float>{12.5f, 18.75f, 20.0f}));
    EXPECT_FLOAT_EQ(scene.Get<eng::RectTransform>("Volume/Fill").AnchorMax().x, 1.0f);

    slider.SetWholeNumbers(true);
    slider.SetValue(13.4f);
    EXPECT_FLOAT_EQ(slider.Value(), 13.0f);
    // A value below the range is raised to the minimum of 10, not refused.
    slider.SetValue(-5.0f);
    EXPECT_FLOAT_EQ(slider.Value(), 10.0f);
}

}  // namespace

namespace {

// The toggles are centred at x 100, 300 and 500, and T0 starts on. The group is named by path in
// each toggle's fields.
TEST(ToggleTest, AGroupKeepsOneToggleOnAndClicksSwitchBetweenThem) {
    ui_test::UiScene scene;
    std::string toggles;
    for (int i = 0; i < 3; ++i)
        toggles +=
            std::string(i ? "," : "") + R"({"name": "T)" + std::to_string(i) + R"(", "components": [)" +
            ui_test::Rect(100 + 200 * i, 100, 100, 100) +
            R"(, {"type": "Image"}, {"type": "Toggle", "fields": {"_group": "UI/Group", "_isOn": )" +
            (i == 0 ? "true" : "false") + R"(, "_checkmark": "UI/T)" + std::to_string(i) +
            R"(/Check"}}], "children": [{"name": "Check", "components": [{"type": "RectTransform"}]}]})";
    scene.Load(ui_test::CanvasWith(R"([{"name": "Group", "components": [{"type": "ToggleGroup"}]}, )" +
                                   toggles + "]"));
    scene.Frames(1);
    std::string changes;
    for (int i = 0; i < 3; ++i)
        scene.Get<eng::Toggle>("T" + std::to_string(i)).ValueChangedEvent.Add([&changes, i](bool on) {
            // Adds the toggle's number and its new state, so the order of events across all three
            // toggles can be compared as one string.
            changes += std::to_string(i) + (on ? "+" : "-") + " ";
        });
    // Gives one digit per toggle, and on the way checks that each checkmark object is active
    // exactly when its toggle is on.
    auto state = [&] {
        std::string text;
        for (int i = 0; i < 3; ++i) {
            const std::string name = "T" + std::to_string(i);
            text += scene.Get<eng::Toggle>(name).IsOn() ? "1" : "0";
            EXPECT_EQ(scene.Object(name + "/Check").ActiveSelf(), scene.Get<eng::Toggle>(name).IsOn())
                << name;
        }
        return text;
    };
    EXPECT_EQ(state(), "100");
    scene.Click(Vector2(300, 100));
    EXPECT_EQ(state(), "010");
    // The one that is on stays on when clicked: the group allows no switching off.
    scene.Click(Vector2(300, 100));
    EXPECT_EQ(state(), "010");
    scene.Get<eng::Toggle>("T2").SetIsOn(true);
    EXPECT_EQ(state(), "001");
    // The toggle that loses its place reports before the one that takes it. The click on T1 while
    // it was already on left no entry, and SetIsOn from code raises events just as a click does.
    EXPECT_EQ(changes, "0- 1+ 1- 2+ ");

    scene.Get<eng::ToggleGroup>("Group").SetAllowSwitchOff(true);
    // This hits T2, the one that is on. With switching off allowed, the group may end up with none
    // on.
    scene.Click(Vector2(500, 100));
    EXPECT_EQ(state(), "000");
}

class DropdownTest : public ::testing::Test {
protected:
    // Later comes after Window in the canvas and overlaps its lower right part, so a list opened
    // from inside Window has to rise above a sibling that is drawn later.
    void SetUp() override {
        scene.Load(ui_test::CanvasWith(
            R"([
            {"name": "Window", "components": [)" +
            ui_test::Rect(960, 540, 1000, 800) + R"(, {"type": "Image"},
                {"type": "RectTransform"}],
             "children": [{"name": "Language", "components": [)" +
            ui_test::Rect(500, 600, 300, 60) +
            R"(, {"type": "Image"}, {"type": "Dropdown", "fields": {"_options": ["English",
             "Deutsch", "日本語"], "_value": 0, "_captionText": "UI/Window/Language/Caption", "_itemHeight": 50}}],
             "children": [{"name": "Caption", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}]}]},
            {"name": "Later", "components": [)" +
            ui_test::Rect(1200, 300, 400, 400) + R"(, {"type": "Image"}, {"type": "Button"}]}])"));
        scene.Frames(1);
        dropdown = &scene.Get<eng::Dropdown>("Language");
        dropdown->ValueChangedEvent.Add([this](int value) { chosen.push_back(value); });
    }
    ui_test::UiScene scene;
    eng::Dropdown* dropdown = nullptr;
    // Holds every value the dropdown reported, so an empty vector means that nothing was chosen.
    std::vector<int> chosen;
};

TEST_F(DropdownTest, AClickOpensTheListAboveEveryWindowAndAnItemChoosesItsOption) {
    EXPECT_EQ(scene.Get<eng::TextLabel>("Language/Caption").Text(), "English");
    // The dropdown sits at canvas 960-500+500 = 960 x, 540-400+600 = 740 y.
    scene.Click(Vector2(960, 740));
    ASSERT_TRUE(dropdown->IsExpanded());
    // The list hangs below the dropdown, over the later window, and its last item is drawn last of all.
    const auto& items = scene.tree.BuildDrawList();
    // The list's path starts at the canvas root and not in Window, which is what lets it cover
    // other windows.
    EXPECT_EQ(items.back().node->Path(), "UI/Language List/Item 2/Label");
    EXPECT_EQ(*items.back().text, "日本語");
    eng::UiNodeLookup item = scene.tree.FindByPath("Language List/Item 2");
    ASSERT_TRUE(item.node) << item.error;
    eng::Vector2 at{0.0f};
    // Asks the tree for a point where a press would reach the item, so the test does not depend on
    // how the list lays out its rows.
    ASSERT_TRUE(scene.tree.FindPressPoint(*item.node, at));
    scene.input.PointerDown(0, at);
    scene.input.PointerUp(0, at);
    scene.Frames(2);
    EXPECT_EQ(chosen, std::vector<int>{2});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(scene.Get<eng::TextLabel>("Language/Caption").Text(), "日本語");
    // The list object exists only while the dropdown is open; it is gone from the tree once an
    // option has been chosen.
    EXPECT_FALSE(scene.tree.FindByPath("Language List").node);
}

TEST_F(DropdownTest, AClickBesideTheListOrEscapeClosesItUnchangedAndTakesNothingElse) {
    int laterClicks = 0;
    scene.Get<eng::Button>("Later").ClickEvent.Add([&] { ++laterClicks; });
    scene.Click(Vector2(960, 740));
    ASSERT_TRUE(dropdown->IsExpanded());
    // The click lands on the centre of the Later button, yet it may only close the list. The
    // button must not see it.
    scene.Click(Vector2(1200, 300));
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(laterClicks, 0);

    int escapes = 0;
    scene.tree.EscapeEvent.Add([&] { ++escapes; });
    scene.Click(Vector2(960, 740));
    ASSERT_TRUE(dropdown->IsExpanded());
    // An open list uses up the Escape key, so the tree's own EscapeEvent must stay silent for this
    // press.
    scene.input.KeyDown(eng::Key::Escape);
    scene.Frames(1);
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(escapes, 0);
    // The key goes up first so that the next KeyDown is a new press.
    scene.input.KeyUp(eng::Key::Escape);
    scene.Frames(1);
    // With nothing open, Escape is the game's.
    scene.input.KeyDown(eng::Key::Escape);
    scene.Frames(1);
    EXPECT_EQ(escapes, 1);
    EXPECT_TRUE(scene.tree.EscapePressed());
    // The key is still held here. EscapePressed reports the press for one frame and not for as
    // long as the key is down.
    scene.Frames(1);
    EXPECT_FALSE(scene.tree.EscapePressed());
    // Neither way of closing the list may report a value.
    EXPECT_TRUE(chosen.empty());
}

// The list lives outside Window, so hiding Window does not hide it by itself. The dropdown must
// count as closed at once, within SetActive, and the list object must be gone one frame later.
TEST_F(DropdownTest, HidingTheWindowClosesTheList) {
    scene.Click(Vector2(960, 740));
    ASSERT_TRUE(dropdown->IsExpanded());
    scene.Object("Window").SetActive(false);
    EXPECT_FALSE(dropdown->IsExpanded());
    scene.Frames(1);
    EXPECT_FALSE(scene.tree.FindByPath("Language List").node);
}

// A list opens inside the canvas: below, above, or cut to the larger side and scrolled by the wheel, so
// that every option can be reached and chosen wherever the dropdown sits.
TEST(DropdownPlacementTest, TheListStaysInsideTheCanvasAndEveryItemCanBeChosen) {
    struct Case {
        const char* name;
        float y;  // the dropdown's centre, canvas units
        int options;
        bool below;    // where the list must open
        bool scrolls;  // whether it is cut and scrolls
    };
    // Rows are 80 high, the canvas 1080 and the dropdown 60. Eight rows need 640: at y 900 there
    // are 870 below, at y 150 just 120 below but 900 above. Fourteen rows need 1120, more than the
    // 1010 on the larger side at y 1040 or 40, so the list is cut. At y 540 both sides have 510,
    // and the tie opens below.
    const Case cases[] = {
        {"room below", 900, 8, true, false},
        {"room only above", 150, 8, false, false},
        {"near the top, long list", 1040, 14, true, true},
        {"near the bottom, long list", 40, 14, false, true},
        {"middle, longer than either side", 540, 30, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui_test::UiScene scene;
        std::string options;
        for (int i = 0; i < c.options; ++i) options += (i ? ", \"" : "\"") + std::to_string(i) + "\"";
        scene.Load(CanvasWith(R"([{"name": "Pick", "components": [)" + Rect(960, c.y, 300, 60) +
                              R"(, {"type": "Image"}, {"type": "Dropdown", "fields": {"_itemHeight": 80,
                                   "_options": [)" +
                              options + "]}}]}]"));
        scene.Frames(1);
        auto& dropdown = scene.Get<eng::Dropdown>("Pick");
        // Each pass opens the list anew and picks a different option, so a value left by the pass
        // before cannot satisfy the check.
        for (int i = c.options - 1; i >= 0; --i) {
            SCOPED_TRACE(i);
            scene.Click(Vector2(960, c.y));
            ASSERT_TRUE(dropdown.IsExpanded());
            const eng::UiRect list = dropdown.List()->GetComponent<eng::RectTransform>()->Layout();
            EXPECT_GE(list.min.y, -0.01f);
            EXPECT_LE(list.max.y, 1080.01f);
            // The dropdown's lower edge is 30 under its centre. The list is below when its top
            // does not rise past that edge, with 0.01 to spare for rounding.
            EXPECT_EQ(list.max.y <= c.y - 30.0f + 0.01f, c.below);
            // A list shorter than all its rows together has been cut and has to scroll.
            EXPECT_EQ(list.Size().y < 80.0f * static_cast<float>(c.options) - 0.01f, c.scrolls);
            eng::SceneObject& item = scene.Object("Pick List/Item " + std::to_string(i));
            eng::Vector2 at{0.0f};
            // The wheel brings an item that is out of view into it, a line at a time.
            for (int step = 0; step < 2 * c.options && !scene.tree.FindPressPoint(item, at); ++step) {
                // Wheel down (negative) shows the items further down the list.
                const eng::UiRect rect = item.GetComponent<eng::RectTransform>()->Layout();
                // An item whose bottom edge is under the list's bottom edge needs the list to move
                // down; otherwise it is hidden above and the wheel turns the other way. The
                // rectangle is read again before each step because the previous one moved the
                // item.
                scene.tree.AddScroll(ui_test::UiScene::Screen(list.Center()),
                                     Vector2(0.0f, rect.min.y < list.min.y ? -1.0f : 1.0f));
                scene.Frames(1);
            }
            // The loop also ends after two steps per option, so this catches an item that the
            // wheel never brought into reach.
            ASSERT_TRUE(scene.tree.FindPressPoint(item, at));
            scene.input.PointerDown(0, at);
            scene.input.PointerUp(0, at);
            scene.Frames(1);
            EXPECT_EQ(dropdown.Value(), i);
            EXPECT_FALSE(dropdown.IsExpanded());
        }
    }
}

TEST(TextFieldTest, AClickFocusesItTypedTextGoesInAndReturnEndsTheEdit) {
    ui_test::UiScene scene;
    scene.Load(
        ui_test::CanvasWith(R"([{"name": "Name", "components": [)" + ui_test::Rect(300, 300, 400, 60) +
                            R"(, {"type": "Image"}, {"type": "TextField", "fields": {"_characterLimit": 6,
                                   "_textLabel": "UI/Name/Text", "_placeholder": "UI/Name/Hint"}}], "children": [
                                   {"name": "Text", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]},
                                   {"name": "Hint", "components": [{"type": "RectTransform"}, {"type": "TextLabel"}]}
                                   ]}])"));
    scene.Frames(1);
    auto& field = scene.Get<eng::TextField>("Name");
    std::vector<std::string> ended;
    field.EndEditEvent.Add([&](const std::string& text) { ended.push_back(text); });
    EXPECT_TRUE(scene.Object("Name/Hint").ActiveSelf());
    // Text that arrives while no field has focus must be dropped, not kept for the field that is
    // focused next.
    scene.tree.AddTextInput("ignored");
    scene.Frames(1);
    EXPECT_EQ(field.Text(), "");
    scene.Click(Vector2(300, 300));
    EXPECT_TRUE(field.IsFocused());
    scene.tree.AddTextInput("Мо");
    // Both pieces arrive before one frame and must join in order. Of the 12 characters in "Морской
    // волк" the limit keeps six, which take 12 bytes in UTF-8; a limit of six bytes would leave
    // "Мор".
    scene.tree.AddTextInput("рской волк");
    scene.Frames(1);
    // Six characters, not six bytes.
    EXPECT_EQ(field.Text(), "Морско");
    scene.input.KeyDown(eng::Key::Backspace);
    scene.Frames(1);
    // Backspace removes the whole last letter, which is two bytes long, and the label follows the
    // field's text.
    EXPECT_EQ(scene.Get<eng::TextLabel>("Name/Text").Text(), "Морск");
    EXPECT_FALSE(scene.Object("Name/Hint").ActiveSelf());
    scene.input.KeyDown(eng::Key::Return);
    scene.Frames(1);
    EXPECT_FALSE(field.IsFocused());
    // The edit is reported once, when Return ends it, with the text as it then stands and without
    // the steps in between.
    EXPECT_EQ(ended, std::vector<std::string>{"Морск"});
}

TEST(LocalizedTextTest, ADrawnLabelFollowsALanguageChange) {
    ui_test::UiScene scene;
    auto& localization = scene.world.Service<eng::Localization>();
    localization.LoadTableText("en", R"({"format": 1, "terms": {"Menu/Play": "Play"}})", "en");
    localization.LoadTableText("ru", R"({"format": 1, "terms": {"Menu/Play": "Играть"}})", "ru");
    scene.Load(ui_test::CanvasWith(R"([{"name": "Play", "components": [)" + ui_test::Rect(300, 300, 400, 60) +
                                   R"(, {"type": "TextLabel"}, {"type": "LocalizedLabel", "fields": {"_term":
                                   "Menu/Play"}}]}])"));
    scene.Frames(1);
    // Builds the draw list anew on every call and copies the text of its first item, the label
    // being the only thing the scene draws.
    auto text = [&] { return *scene.tree.BuildDrawList().at(0).text; };
    EXPECT_EQ(text(), "Play");
    // No frame runs between the switch and the next read, so the new language must already show in
    // the next draw list.
    localization.SetCurrentLanguageCode("ru");
    EXPECT_EQ(text(), "Играть");
}

}  // namespace
