/*
 * Subscribes lambdas to an Event, raises it and compares the recorded calls, above all when
 * handlers add, remove or raise while a raise is under way. The handle that Add returns is what
 * Remove takes to end a subscription.
 */
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(EventTest, CallsHandlersInSubscriptionOrderAndRemovesByHandle) {
    eng::Event<int> event;
    std::vector<std::string> calls;
    auto a = event.Add([&](int v) { calls.push_back("a" + std::to_string(v)); });
    event.Add([&](int v) { calls.push_back("b" + std::to_string(v)); });
    auto c = event.Add([&](int v) { calls.push_back("c" + std::to_string(v)); });
    event.Raise(1);
    event.Remove(a);
    // Removing through a pointer also sets the handle to 0, while removing by value leaves the
    // caller's copy alone.
    event.Remove(&c);
    EXPECT_EQ(c, 0u);
    event.Raise(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "c1", "b2"}));
}

TEST(EventTest, HandlerAddedWhileRaisingWaitsForTheNextRaise) {
    eng::Event<> event;
    int late = 0;
    int early = 0;
    event.Add([&] {
        ++early;
        // Guarded so that the second raise adds no more; the 100 handlers from the first raise
        // then run once each.
        if (early == 1)
            for (int i = 0; i < 100; ++i) event.Add([&] { ++late; });  // forces the storage to grow
    });
    event.Raise();
    EXPECT_EQ(late, 0);
    event.Raise();
    EXPECT_EQ(late, 100);
    EXPECT_EQ(early, 2);
}

TEST(EventTest, HandlerRemovedWhileRaisingIsNotCalledAgain) {
    eng::Event<> event;
    std::vector<int> calls;
    // Declared ahead of the lambda that captures it by reference, so the handler sees the value
    // assigned after its own Add.
    eng::EventHandle second = 0;
    eng::EventHandle first = event.Add([&] {
        calls.push_back(1);
        event.Remove(second);
        event.Remove(first);  // removing itself while running is safe too
    });
    second = event.Add([&] { calls.push_back(2); });
    event.Add([&] { calls.push_back(3); });
    event.Raise();
    event.Raise();
    // The first raise runs 1, which removes 2 and itself, then 3; the second finds 3 alone.
    EXPECT_EQ(calls, (std::vector<int>{1, 3, 3}));
    EXPECT_EQ(event.Count(), 1u);
}

TEST(EventTest, NestedRaiseSeesTheSameSubscribers) {
    eng::Event<int> event;
    std::vector<int> calls;
    event.Add([&](int depth) {
        calls.push_back(depth);
        // The depth check ends the recursion after one nested raise.
        if (depth == 0) event.Raise(1);
    });
    event.Raise(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1}));
}

}  // namespace
