/*
 * Feeds hand-made SDL mouse events to DesktopLookPad and adds up the turn that arrives at the look
 * pad event. A drag is a press, then motions each followed by BeforeFrame, then a release; the
 * press decides whether the motions count. The last test loads a small UI and checks which points
 * and presses belong to the look area.
 */
#include "app/desktop/DesktopLookPad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "Scripts/Game/Input/PreDefineEvents.h"
#include "Scripts/Game/UI/Controls/Lookpad.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiTree.h"
#include "tests/support/TestWorld.h"

namespace {

// The event starts zeroed, so its position is (0, 0) until a test sets it. The default `which` of
// 0 stands for an ordinary mouse.
SDL_Event Button(Uint32 type, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.which = which;
    return event;
}

// Fills in the relative movement and leaves the absolute position at zero.
SDL_Event Motion(int dx, int dy, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    event.motion.which = which;
    return event;
}

// What the look pad hub got, in degrees of view at the default sensitivities.
struct Turned {
    eng::Vector2 degrees{0.0f};
    // The callback holds `this` and the event outlives the test, so the destructor has to remove
    // it. `degrees` is declared first and so is ready before a value can arrive.
    eng::EventHandle handle = game::PreDefineEvents::LookPadValueChangeEvent().Add(
        [this](eng::Vector2 value) { degrees += value * app::DesktopLookPad::DegreesPerUnit; });
    ~Turned() { game::PreDefineEvents::LookPadValueChangeEvent().Remove(&handle); }
};

TEST(DesktopLookPadTest, ADragOfAThirdOfTheWindowTurnsTheViewAQuarter) {
    struct Case {
        const char* name;
        float height;
        int dx, dy;  // the whole drag, in window pixels, sent in eight frames
        eng::Vector2 degrees;
    };
    // The turn is 270 degrees times the drag over the window height: 240 / 720 gives 90, and 24 /
    // 720 gives 9. Moving down counts as negative y. All distances divide by 8, so the integer
    // steps add up to the whole drag.
    const Case cases[] = {
        {"down at 720", 720, 0, 240, {0, -90}},
        {"down at 1080", 1080, 0, 360, {0, -90}},
        {"right on the smallest window", 576, 192, 0, {90, 0}},
        {"a short drag turns a little", 720, 24, -24, {9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Turned turned;
        app::DesktopLookPad pad;
        pad.Handle(Button(SDL_MOUSEBUTTONDOWN), false, c.height);
        for (int frame = 0; frame < 8; ++frame) {
            pad.Handle(Motion(c.dx / 8, c.dy / 8), false, c.height);
            pad.BeforeFrame();
        }
        pad.Handle(Button(SDL_MOUSEBUTTONUP), false, c.height);
        // The button is up, so this must add nothing; at a height of 720 it would otherwise turn
        // the view by 18.75 degrees.
        pad.Handle(Motion(50, 50), false, c.height);
        pad.BeforeFrame();
        EXPECT_NEAR(turned.degrees.x, c.degrees.x, 0.01f);
        EXPECT_NEAR(turned.degrees.y, c.degrees.y, 0.01f);
    }
}

TEST(DesktopLookPadTest, PressesThatAreNotTheMouseLooksTurnNothing) {
    struct Case {
        const char* name;
        bool overPanel;
        Uint32 which;
    };
    // SDL sets `which` to SDL_TOUCH_MOUSEID on mouse events that it makes from touches.
    const Case cases[] = {{"on a panel or widget", true, 0},
                          {"a finger's copy as a mouse", false, SDL_TOUCH_MOUSEID}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Turned turned;
        app::DesktopLookPad pad;
        pad.Handle(Button(SDL_MOUSEBUTTONDOWN, c.which), c.overPanel, 720);
        // Sent as if off the panel, so in the first case the press alone is what rules the drag
        // out.
        pad.Handle(Motion(100, 100, c.which), false, 720);
        pad.BeforeFrame();
        EXPECT_EQ(turned.degrees, eng::Vector2(0.0f));
    }
}

TEST(DesktopLookPadTest, TheLookAreaIsTheLookPadWhereNoWidgetCoversIt) {
    testing_support::TestWorld tw;
    // The loader creates components by their type names, so the types are registered before the
    // text is loaded.
    eng::ComponentRegistry types;
    types.Register<eng::Canvas>();
    types.Register<eng::RectTransform>();
    types.Register<eng::Image>();
    types.Register<eng::Button>();
    types.Register<game::Lookpad>();
    eng::SceneLoader loader(tw.world, types);
    ASSERT_TRUE(
        loader.LoadText(R"({"format": 1, "objects": [{"name": "UI", "components": [{"type": "Canvas"}],
        "children": [
          {"name": "pad", "components": [{"type": "RectTransform", "fields": {"_anchorMin": [0, 0],
             "_anchorMax": [1, 1], "_sizeDelta": [0, 0]}}, {"type": "Image"}, {"type": "Lookpad"}]},
          {"name": "bag", "components": [{"type": "RectTransform", "fields": {"_anchorMin": [0, 0],
             "_anchorMax": [0, 0], "_anchoredPosition": [100, 980], "_sizeDelta": [100, 100]}}, {"type": "Image"},
             {"type": "Button"}]}]}]})",
                        "look.json"));
    auto& ui = tw.world.Service<eng::UiTree>();
    // A frame passes before the first query, so that the UI has been through an update.
    tw.Frames(1);
    EXPECT_TRUE(app::DesktopLookPad::IsLookArea(ui, {960, 540}));
    // The bag is placed from the bottom left and the query counts from the top: on a screen 1080
    // high, 980 from the bottom is 100 from the top.
    EXPECT_FALSE(app::DesktopLookPad::IsLookArea(ui, {100, 100}));
    // Only the mouse's own left button takes the look area.
    SDL_Event press = Button(SDL_MOUSEBUTTONDOWN);
    press.button.x = 960;
    press.button.y = 540;
    EXPECT_TRUE(app::DesktopLookPad::TakesPress(press, ui));
    press.button.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(app::DesktopLookPad::TakesPress(press, ui));
    // Put back to the mouse, so the right button is the one reason left for the refusal.
    press.button.which = 0;
    press.button.button = SDL_BUTTON_RIGHT;
    EXPECT_FALSE(app::DesktopLookPad::TakesPress(press, ui));
}

}  // namespace
