/*
 * Checks how coroutine routines run under a component that owns them: when they start, in which
 * frame they resume, and what stops them. Each test starts routines on a runner, steps the test
 * world by frames and compares a trace of "frame:event" strings, so one comparison covers both
 * order and timing.
 */
#include "engine/routine/Routine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "tests/support/TestWorld.h"

namespace {

using Trace = std::vector<std::string>;

class Runner : public eng::Component {
    ENG_COMPONENT("Runner")
};

struct RoutineFixture : ::testing::Test {
    Trace trace;
    testing_support::TestWorld tw;
    // Its initialiser uses tw, so tw must stay declared above it.
    Runner& runner = tw.world.CreateObject("Runner").AddComponent<Runner>();

    void Mark(const std::string& what) { trace.push_back(std::to_string(tw.Frame()) + ":" + what); }
};

TEST_F(RoutineFixture, StartsAtOnceAndResumesOneFramePerWait) {
    // The captures live in the lambda object and not in the coroutine's frame, so `routine` has to
    // stay alive until the routine ends. Calling a temporary lambda here would leave `this`
    // dangling after the first wait.
    auto routine = [this]() -> eng::Routine {
        Mark("a");
        co_await eng::NextFrame();
        Mark("b");
        co_await eng::WaitFrames{3};
        Mark("c");
    };
    runner.StartRoutine(routine());
    EXPECT_EQ(trace, (Trace{"0:a"}));
    tw.Frames(5);
    // WaitFrames{3} begins in frame 1 and so resumes in frame 4. The count of 0 below shows the
    // ended routine was removed.
    EXPECT_EQ(trace, (Trace{"0:a", "1:b", "4:c"}));
    EXPECT_EQ(tw.world.Routines().Count(), 0u);
}

// A routine with no wait ends inside its start and is collected there; the start still hands back its handle
// (read after the task was freed, this was a use-after-free the sanitizers caught).
TEST_F(RoutineFixture, ARoutineThatEndsAtOnceStillGetsItsOwnHandle) {
    auto routine = [this]() -> eng::Routine {
        Mark("done");
        co_return;
    };
    const eng::RoutineHandle first = runner.StartRoutine(routine());
    const eng::RoutineHandle second = runner.StartRoutine(routine());
    EXPECT_NE(first, 0u);
    // Two starts in a row give consecutive handles, even though the first routine had already
    // ended; its handle isn't reused.
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(trace, (Trace{"0:done", "0:done"}));
    EXPECT_EQ(tw.world.Routines().Count(), 0u);
}

TEST_F(RoutineFixture, ParentResumesInTheFrameTheChildEnds) {
    auto child = [this](int frames) -> eng::Routine {
        Mark("child start");
        for (int i = 0; i < frames; ++i) co_await eng::NextFrame();
        Mark("child end");
    };
    auto parent = [this, child]() -> eng::Routine {
        Mark("parent start");
        // The child starts within the parent's frame 0 and waits twice, so both its end and the
        // parent's next line fall in frame 2.
        co_await child(2);
        Mark("after first");
        co_await child(0);  // ends at once: the parent goes on in the same frame
        Mark("after second");
        co_await eng::NextFrame();
        Mark("parent end");
    };
    runner.StartRoutine(parent());
    tw.Frames(4);
    EXPECT_EQ(trace, (Trace{"0:parent start", "0:child start", "2:child end", "2:after first",
                            "2:child start", "2:child end", "2:after second", "3:parent end"}));
}

TEST_F(RoutineFixture, WaitSecondsCountsGameTime) {
    auto routine = [this]() -> eng::Routine {
        // Moves the start of the wait into a frame update, so the time is counted from frame 1 and
        // not from the start call.
        co_await eng::NextFrame();
        Mark("wait");
        co_await eng::WaitSeconds{1.5};
        Mark("done");
    };
    runner.StartRoutine(routine());
    tw.Frames(200);
    // 90 frames of 1/60 s after the frame the wait began.
    EXPECT_EQ(trace, (Trace{"1:wait", "91:done"}));
}

TEST_F(RoutineFixture, ZeroSecondsStillWaitsForTheNextFrame) {
    auto routine = [this]() -> eng::Routine {
        co_await eng::WaitSeconds{0.0};
        Mark("next");
    };
    runner.StartRoutine(routine());
    EXPECT_TRUE(trace.empty());
    tw.Frames(1);
    EXPECT_EQ(trace, (Trace{"1:next"}));
}

TEST_F(RoutineFixture, StoppedRoutineNeverResumesItsParent) {
    eng::RoutineHandle handle = 0;
    auto child = [this, &handle]() -> eng::Routine {
        // This wait lets StartRoutine return and fill in `handle` before the next line reads it.
        // The capture is by reference for the same reason.
        co_await eng::NextFrame();
        // Stopping doesn't cut off code that is already running: the child goes on to its next
        // line, but the parent waiting on it is never resumed.
        runner.StopRoutine(handle);  // stops its own task from inside
        Mark("child after stop");
    };
    auto parent = [this, child]() -> eng::Routine {
        co_await child();
        Mark("parent after child");
    };
    handle = runner.StartRoutine(parent());
    tw.Frames(3);
    EXPECT_EQ(trace, (Trace{"1:child after stop"}));
    EXPECT_FALSE(tw.world.Routines().IsRunning(handle));
}

TEST_F(RoutineFixture, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    // The name is taken by value so that it is kept in the coroutine's frame; a reference to the
    // caller's temporary would dangle after the first wait.
    auto forever = [this](std::string name) -> eng::Routine {
        for (;;) {
            co_await eng::NextFrame();
            Mark(name);
        }
    };
    auto& other = tw.world.CreateObject("Other").AddComponent<Runner>();
    runner.StartRoutine(forever("r"));
    other.StartRoutine(forever("o"));
    tw.Frames(1);
    runner.Object().SetActive(false);
    tw.world.Destroy(&other.Object());
    // Two more frames would add entries for 2 and 3 if either routine were still running.
    tw.Frames(2);
    EXPECT_EQ(trace, (Trace{"1:r", "1:o"}));
    EXPECT_EQ(tw.world.Routines().Count(), 0u);
}

}  // namespace
