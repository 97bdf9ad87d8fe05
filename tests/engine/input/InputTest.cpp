/*
 * Checks how the input service turns a raw feed of key, mouse and pointer events into the state a
 * frame reads. A test feeds events, runs a frame through the driver and then queries, so the edges
 * and mouse movement it expects come from what was fed since the frame before. Sequences are
 * written as short scripts and compared with a string of states. Tables that reuse one fixture
 * release everything before each row, so that no row inherits held keys. The key name test at the
 * end needs no world.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"

namespace {

using eng::Key;

class InputTest : public ::testing::Test {
protected:
    // Order matters: members are built from top to bottom. The world takes the random source and
    // the store, the driver takes the world, and the input reference is looked up in it.
    eng::SeededRandom random{1};
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::FrameDriver driver{world};
    eng::Input& input = world.Service<eng::Input>();

    void Frame() { driver.Frame(1.0f / 60.0f); }

    // Plays a feed script: 'd' down, 'u' up, 'r' release all, 'f' a frame; each frame adds the state of the
    // probe to the result as held, down, up letters ("hd-").
    template <class Feed, class Probe>
    std::string Play(std::string_view script, Feed feed, Probe probe) {
        std::string result;
        for (char step : script) {
            if (step == ' ') continue;
            // Any other letter goes to the feed, and the feeds here ignore letters they do not
            // know, so a test may bring its own as long as it keeps off 'f' and the space. "d f u
            // f" runs the probe twice and gives "hd- --u".
            if (step != 'f') {
                feed(step);
                continue;
            }
            Frame();
            if (!result.empty()) result += ' ';
            result += probe();
        }
        return result;
    }
};

std::string Flags(bool held, bool down, bool up) {
    return std::string(held ? "h" : "-") + (down ? "d" : "-") + (up ? "u" : "-");
}

struct EdgeCase {
    const char* script;
    const char* expected;
};

// Each row starts with the key free, and each group of three letters is one frame. In "d f ud f f"
// the second frame reads "hdu" because the key was let go and pressed again since the first, and
// the third reads plain "h--".
const EdgeCase kEdgeCases[] = {
    {"du f f", "hdu ---"},                     // pressed and released between frames: one frame, both edges
    {"d f f f u f f", "hd- h-- h-- --u ---"},  // held over frames, then the up edge
    {"d f d f", "hd- h--"},                    // a repeated down of a held key is no new press
    {"u f", "---"},                            // an up of a free key is nothing
    {"d f ud f f", "hd- hdu h--"},             // let go and pressed again between frames while held
    {"d f r f f", "hd- --u ---"},              // focus lost lets go
    {"d r d f", "hdu"},                        // released by release-all and pressed again before the frame
};

TEST_F(InputTest, KeyEdgesFoldEverythingFedBetweenFrames) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.script);
        // A row such as "d f d f" ends with the key held. ReleaseAll lets it go, and the frame
        // after it uses up the resulting up edge, which would otherwise reach the next row.
        input.ReleaseAll();
        Frame();
        const std::string result = Play(
            c.script,
            [&](char step) {
                if (step == 'd') input.KeyDown(Key::W);
                if (step == 'u') input.KeyUp(Key::W);
                if (step == 'r') input.ReleaseAll();
            },
            [&] { return Flags(input.GetKey(Key::W), input.GetKeyDown(Key::W), input.GetKeyUp(Key::W)); });
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(InputTest, ButtonsFoldLikeTheirKeys) {
    for (const EdgeCase& c : kEdgeCases) {
        SCOPED_TRACE(c.script);
        input.ReleaseAll();
        Frame();
        const std::string result = Play(
            c.script,
            [&](char step) {
                if (step == 'd') input.KeyDown(Key::Space);
                if (step == 'u') input.KeyUp(Key::Space);
                if (step == 'r') input.ReleaseAll();
            },
            [&] {
                return Flags(input.GetButton("Jump"), input.GetButtonDown("Jump"), input.GetButtonUp("Jump"));
            });
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(InputTest, RunIsLeftShiftAndAButtonWithTwoKeysIsHeldWhileEitherIs) {
    input.KeyDown(Key::LeftShift);
    Frame();
    EXPECT_TRUE(input.GetButtonDown("Run"));
    input.KeyUp(Key::LeftShift);
    Frame();
    EXPECT_TRUE(input.GetButtonUp("Run"));

    // Space stays bound, so Jump now has two keys. The second key going down is no new press and
    // the first going up is no release; the up edge comes only when neither is held any more.
    input.AddButton("Jump", Key::Return);
    // s = Space, S = Space up, e = Return, E = Return up.
    const std::string result = Play(
        "s f e f S f E f",
        [&](char step) {
            if (step == 's') input.KeyDown(Key::Space);
            if (step == 'S') input.KeyUp(Key::Space);
            if (step == 'e') input.KeyDown(Key::Return);
            if (step == 'E') input.KeyUp(Key::Return);
        },
        [&] {
            return Flags(input.GetButton("Jump"), input.GetButtonDown("Jump"), input.GetButtonUp("Jump"));
        });
    EXPECT_EQ(result, "hd- h-- h-- --u");
}

TEST_F(InputTest, KeyAxesFromBothPairsAndOppositeKeysCancel) {
    struct Case {
        std::vector<Key> held;
        float horizontal;
        float vertical;
    };
    // Both pairs feed the same axis, and the result stays within -1 to 1: D with Right gives 1,
    // not 2, while A with Right gives 0 because the two pull opposite ways.
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::D}, 1, 0},
        {{Key::A}, -1, 0},
        {{Key::Right}, 1, 0},
        {{Key::Left}, -1, 0},
        {{Key::A, Key::D}, 0, 0},
        {{Key::D, Key::Right}, 1, 0},
        {{Key::A, Key::Right}, 0, 0},
        {{Key::W}, 0, 1},
        {{Key::Down}, 0, -1},
        {{Key::S, Key::Up}, 0, 0},
        {{Key::W, Key::Up, Key::Left}, -1, 1},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (Key key : c.held) trace += fmt::format("[{}]", eng::KeyName(key));
        SCOPED_TRACE(trace);
        input.ReleaseAll();
        for (Key key : c.held) input.KeyDown(key);
        Frame();
        EXPECT_EQ(input.GetAxis("Horizontal"), c.horizontal);
        EXPECT_EQ(input.GetAxis("Vertical"), c.vertical);
    }
}

TEST_F(InputTest, MouseAxesAreThisFramesMovementWithYUp) {
    // Deltas add up until the frame: x is 3 + 7 = 10, and y is 4 - 10 = -6, which reads as +6
    // because the axis points up while the fed movement points down.
    input.AddMouseDelta({3.0f, 4.0f});
    input.AddMouseDelta({7.0f, -10.0f});
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 10.0f * eng::Input::MouseAxisPerPixel);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 6.0f * eng::Input::MouseAxisPerPixel);
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.0f);
    Frame();
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse Y"), 0.0f);
}

TEST_F(InputTest, WithoutAKeyboardAxesButtonsAndKeysReadFree) {
    input.KeyDown(Key::D);
    input.KeyDown(Key::Space);
    input.AddMouseDelta({5.0f, 0.0f});
    // Set after the events were fed and before the frame, so the keys are held underneath while
    // the queries below read free. Mouse movement is muted along with the keys.
    input.SetHasKeyboard(false);
    Frame();
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(input.GetAxis("Mouse X"), 0.0f);
    EXPECT_FALSE(input.GetButton("Jump"));
    EXPECT_FALSE(input.GetButtonDown("Jump"));
    EXPECT_FALSE(input.GetKey(Key::D));
    EXPECT_FALSE(input.GetKeyDown(Key::D));
    // The feed goes on underneath, so a keyboard plugged in again reads what is held.
    input.SetHasKeyboard(true);
    // No frame has run since the switch, so the held state must come through at once.
    EXPECT_EQ(input.GetAxis("Horizontal"), 1.0f);
    EXPECT_TRUE(input.GetButton("Jump"));
}

TEST_F(InputTest, UnknownAxisOrButtonIsLoggedOnceAndReadsZero) {
    eng::LogCapture log;
    // Repeating over frames shows that the message comes once per name, not once per call.
    // GetButton and GetButtonDown share one message for 'Fly', while the axis lookup of that name
    // below gets its own.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(input.GetAxis("Sideways"), 0.0f);
        EXPECT_FALSE(input.GetButton("Fly"));
        EXPECT_FALSE(input.GetButtonDown("Fly"));
        Frame();
    }
    EXPECT_EQ(input.GetAxis("Fly"), 0.0f);
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Error),
        (std::vector<std::string>{"Input axis 'Sideways' is not set up", "Input button 'Fly' is not set up",
                                  "Input axis 'Fly' is not set up"}));
}

TEST_F(InputTest, AddedKeyAxisReadsItsPair) {
    input.AddKeyAxis("Roll", Key::Q, Key::E);
    input.KeyDown(Key::Q);
    Frame();
    EXPECT_EQ(input.GetAxis("Roll"), -1.0f);
    EXPECT_EQ(input.GetAxis("Horizontal"), 0.0f);
}

TEST_F(InputTest, PointersFoldLikeKeysAndKeepTheirLastPosition) {
    struct Case {
        const char* script;  // d down, m move, u up, r release all, f frame
        const char* expected;
    };
    const Case cases[] = {
        {"d m u f f", "1 hdu 3,30 | 0"},
        {"d f m f u f f", "1 hd- 1,10 | 1 h-- 2,20 | 1 --u 3,30 | 0"},
        {"m f", "0"},  // a move of a pointer that is not down is nothing
        {"d f r f", "1 hd- 1,10 | 1 --u 1,10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        input.ReleaseAll();
        // The first frame reports the up edge of a released pointer and still counts it; the
        // second drops it, so the next row starts with an empty list.
        Frame();
        Frame();
        std::string result;
        for (char step : std::string_view(c.script)) {
            if (step == 'd') input.PointerDown(0, {1.0f, 10.0f});
            if (step == 'm') input.PointerMove(0, {2.0f, 20.0f});
            if (step == 'u') input.PointerUp(0, {3.0f, 30.0f});
            if (step == 'r') input.ReleaseAll();
            if (step != 'f') continue;
            Frame();
            if (!result.empty()) result += " | ";
            result += std::to_string(input.PointerCount());
            // The pointer may be gone by this frame, and then only the count is written, which
            // gives the bare "0" in the table.
            if (const eng::PointerState* p = input.FindPointer(0))
                result +=
                    fmt::format(" {} {},{}", Flags(p->held, p->down, p->up), p->position.x, p->position.y);
        }
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(InputTest, TwoPointersAreSeparateAndTheExtraOnesAreIgnored) {
    eng::LogCapture log;
    // Ids step by 7, so id and index differ from the second pointer on: index 1 has id 7. The last
    // two presses go past the limit, get no entry and share one log message.
    for (int id = 0; id < eng::Input::MaxPointers + 2; ++id) input.PointerDown(id * 7, {float(id), 0.0f});
    input.PointerUp(7, {5.0f, 5.0f});
    Frame();
    EXPECT_EQ(input.PointerCount(), eng::Input::MaxPointers);
    ASSERT_NE(input.FindPointer(7), nullptr);
    EXPECT_TRUE(input.FindPointer(7)->up);
    EXPECT_TRUE(input.FindPointer(0)->held);
    EXPECT_FALSE(input.FindPointer(0)->up);
    EXPECT_EQ(input.FindPointer(eng::Input::MaxPointers * 7), nullptr);
    EXPECT_EQ(input.Pointer(1).id, 7);
    EXPECT_EQ(input.Pointer(eng::Input::MaxPointers).id, -1);
    EXPECT_EQ(log.Count("Input: more than 10 pointers at once; the others are ignored"), 1);
    // The lifted pointer was still counted in the frame of its up edge, so its place is free only
    // after this one.
    Frame();
    EXPECT_EQ(input.PointerCount(), eng::Input::MaxPointers - 1);
    EXPECT_EQ(input.FindPointer(7), nullptr);
}

TEST_F(InputTest, CursorLockIsKeptForTheFrontEnd) {
    EXPECT_FALSE(input.IsCursorLocked());
    input.SetCursorLocked(true);
    Frame();
    EXPECT_TRUE(world.Service<eng::Input>().IsCursorLocked());
}

TEST(KeyNameTest, EveryKeyRoundTripsAndLookupIgnoresCase) {
    for (int i = 0; i < eng::KeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        // Going through every value also shows that no two keys share a name, since looking up a
        // shared one could give back only one of them.
        SCOPED_TRACE(i);
        EXPECT_FALSE(eng::KeyName(key).empty());
        EXPECT_EQ(eng::KeyFromName(eng::KeyName(key)), key);
    }
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    // Lookup forgives case and nothing else: the whole name must match, so "Shift" alone, a
    // doubled space and "Enter" for Return find no key.
    const Case cases[] = {
        {"W", Key::W},
        {"w", Key::W},
        {"Space", Key::Space},
        {"left shift", Key::LeftShift},
        {"Left Ctrl", Key::LeftCtrl},
        {"ESCAPE", Key::Escape},
        {"Tab", Key::Tab},
        {"Return", Key::Return},
        {"Up", Key::Up},
        {"f12", Key::F12},
        {"0", Key::Digit0},
        {"Backspace", Key::Backspace},
        {"", std::nullopt},
        {"Shift", std::nullopt},
        {"Left  Shift", std::nullopt},
        {"F13", std::nullopt},
        {"Enter", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eng::KeyFromName(c.name), c.key);
    }
    EXPECT_EQ(eng::KeyName(Key::LeftShift), "Left Shift");
    EXPECT_EQ(eng::KeyName(static_cast<Key>(eng::KeyCount)), "");
}

}  // namespace
