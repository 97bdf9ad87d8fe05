#include "engine/runtime/MainThreadDispatcher.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "tests/support/TestWorld.h"

namespace {

TEST(MainThreadDispatcherTest, RunsPostsFromOtherThreadsOnTheMainThreadInOrder) {
    testing_support::TestWorld tw;
    auto& dispatcher = tw.world.CreateObject("Dispatcher").AddComponent<eng::MainThreadDispatcher>();
    const auto mainThread = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnMain = true;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            dispatcher.Post([&, i] {
                allOnMain &= std::this_thread::get_id() == mainThread;
                ran.push_back(i);
            });
    });
    worker.join();
    EXPECT_TRUE(ran.empty());  // nothing runs until the next update
    // A callback that posts again runs at the following update, not in the same pass.
    dispatcher.Post([&] { dispatcher.Post([&] { ran.push_back(-1); }); });
    tw.Frames(1);
    ASSERT_EQ(ran.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(ran[i], i);
    tw.Frames(1);
    EXPECT_EQ(ran.back(), -1);
    EXPECT_TRUE(allOnMain);
}

}  // namespace
