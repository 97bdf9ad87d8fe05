/*
 * Builds SDL events by hand, passes them to WindowInput and reads the outcome from the engine's
 * Input. Events are fed first and the world is then stepped by one frame, after which the down, up
 * and held states are checked. Several events fed before one step therefore count as one frame's
 * input. The cases cover keys, mouse, panels, loss of focus and touch, with fingers and mouse
 * buttons kept as separate pointers.
 */
#include "app/desktop/WindowInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "tests/support/TestWorld.h"

namespace {

// Only the keycode is filled in and the scancode stays zero, so these tests rely on keys being
// looked up by keycode.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = sym;
    return event;
}

// The mouse id stays zero, which marks a real mouse; the touch test overwrites it.
SDL_Event ButtonEvent(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// Carries both the absolute position and the relative step, as pointers are checked against the
// first and MouseDelta against the second.
SDL_Event MotionEvent(int x, int y, int dx, int dy) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = dx;
    event.motion.yrel = dy;
    return event;
}

SDL_Event FocusLost() {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return event;
}

// The order of the members matters: the world must exist before its Input is fetched, and window
// is built on that reference.
struct WindowInputFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::Input& input = tw.world.Service<eng::Input>();
    app::WindowInput window{input};

    void Feed(const SDL_Event& event, bool overPanel = false) { window.Handle(event, overPanel); }
};

TEST_F(WindowInputFixture, KeysArriveByTheirWindowNames) {
    struct Case {
        SDL_Keycode sym;
        eng::Key key;
    };
    const Case cases[] = {
        {SDLK_w, eng::Key::W},           {SDLK_SPACE, eng::Key::Space},   {SDLK_LSHIFT, eng::Key::LeftShift},
        {SDLK_ESCAPE, eng::Key::Escape}, {SDLK_UP, eng::Key::Up},         {SDLK_3, eng::Key::Digit3},
        {SDLK_F1, eng::Key::F1},         {SDLK_RETURN, eng::Key::Return},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(SDL_GetKeyName(c.sym));
        Feed(KeyEvent(SDL_KEYDOWN, c.sym));
        // Down and up are checked one frame apart, so each feed needs its own step before the
        // state is read.
        tw.Frames(1);
        EXPECT_TRUE(input.GetKeyDown(c.key));
        Feed(KeyEvent(SDL_KEYUP, c.sym));
        tw.Frames(1);
        EXPECT_TRUE(input.GetKeyUp(c.key));
        EXPECT_FALSE(input.GetKey(c.key));
    }
    // A key the game has no name for changes nothing.
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_KP_PLUS));
    tw.Frames(1);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(WindowInputFixture, MouseMovesAndButtonsBecomeDeltaAndPointers) {
    Feed(MotionEvent(100, 100, 4, -2));
    Feed(MotionEvent(110, 90, 6, -3));
    tw.Frames(1);
    // Steps within a frame add up: 4 + 6 = 10 and -2 + -3 = -5. Motion with no button pressed
    // makes no pointer.
    EXPECT_EQ(input.MouseDelta(), eng::Vector2(10, -5));
    EXPECT_EQ(input.PointerCount(), 0);

    Feed(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 200, 150));
    Feed(MotionEvent(210, 155, 10, 5));
    tw.Frames(1);
    const eng::PointerState* left = input.FindPointer(app::WindowInput::LeftPointer);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->down);
    // The pointer follows the motion fed after the press, from (200, 150) to (210, 155), and still
    // counts as newly down in that frame.
    EXPECT_EQ(left->position, eng::Vector2(210, 155));

    Feed(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 212, 156));
    tw.Frames(1);
    // Looked up afresh after the step; a released pointer can still be found in the frame that
    // reports its release.
    left = input.FindPointer(app::WindowInput::LeftPointer);
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->up);
}

TEST_F(WindowInputFixture, APressOnAPanelStaysThereButAReleaseAlwaysPasses) {
    // The press is fed as over a panel and its release as outside it, so the release has no press
    // to end and must not create a pointer.
    Feed(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 20, 700), true);
    Feed(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 700), false);
    tw.Frames(1);
    EXPECT_EQ(input.PointerCount(), 0);

    // Press and release fall in the same frame, and the release must still be seen.
    Feed(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 300), false);
    Feed(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 20, 700), false);
    tw.Frames(1);
    const eng::PointerState* right = input.FindPointer(app::WindowInput::RightPointer);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(right->up);
}

TEST_F(WindowInputFixture, LosingFocusLetsGoOfEverything) {
    Feed(KeyEvent(SDL_KEYDOWN, SDLK_w));
    Feed(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10));
    tw.Frames(1);
    ASSERT_TRUE(input.GetKey(eng::Key::W));
    Feed(FocusLost());
    tw.Frames(1);
    EXPECT_FALSE(input.GetKey(eng::Key::W));
    EXPECT_EQ(input.GetAxis("Vertical"), 0.0f);
    const eng::PointerState* left = input.FindPointer(app::WindowInput::LeftPointer);
    // Both outcomes are accepted: the pointer is gone, or it remains but is no longer held.
    EXPECT_TRUE(left == nullptr || !left->held);
    // The release that comes after focus returns is not a second one.
    Feed(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10));
    tw.Frames(1);
    EXPECT_EQ(input.PointerCount(), 0);
}

}  // namespace

namespace {

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixels of mouse
// events.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

TEST_F(WindowInputFixture, FingersBecomePointersOfTheirOwnAndTheirMouseCopiesAreDropped) {
    // Finger ids are arbitrary, so pointers are numbered by free place: 77 takes the first and 78
    // the next.
    Feed(FingerEvent(SDL_FINGERDOWN, 77, 0.5f, 0.5f));
    Feed(FingerEvent(SDL_FINGERDOWN, 78, 0.1f, 0.1f));
    SDL_Event copy = ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    // SDL marks mouse events it makes from touches with this id; if one got through, the same
    // touch would also appear as the left pointer.
    copy.button.which = SDL_TOUCH_MOUSEID;
    Feed(copy);
    tw.Frames(1);
    const eng::PointerState* first = input.FindPointer(app::WindowInput::FirstFingerPointer);
    const eng::PointerState* second = input.FindPointer(app::WindowInput::FirstFingerPointer + 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->down);
    EXPECT_EQ(input.FindPointer(app::WindowInput::LeftPointer), nullptr);
    Feed(FingerEvent(SDL_FINGERUP, 77, 0.5f, 0.5f));
    tw.Frames(1);
    EXPECT_TRUE(input.FindPointer(app::WindowInput::FirstFingerPointer)->up);
    // Lifting finger 77 must not shift 78, which keeps its pointer number and stays held.
    EXPECT_TRUE(input.FindPointer(app::WindowInput::FirstFingerPointer + 1)->held);
    // The freed place serves the next finger.
    Feed(FingerEvent(SDL_FINGERDOWN, 90, 0.2f, 0.2f));
    tw.Frames(1);
    // Finger 90 takes the first place, left by 77, while 78 still occupies the second.
    EXPECT_TRUE(input.FindPointer(app::WindowInput::FirstFingerPointer)->down);
}

}  // namespace
