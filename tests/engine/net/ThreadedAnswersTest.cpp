// Requests run on worker threads and answer through the main-thread dispatcher; the tsan preset runs
// these to find races between the two.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/runtime/MainThreadDispatcher.h"
#include "tests/support/LoopbackServer.h"

namespace {

TEST(ThreadedAnswersTest, WorkersAnswerOnTheMainThreadInPostingOrderPerWorker) {
    eng::MainThreadDispatcher dispatcher;
    constexpr int Workers = 4;
    constexpr int PerWorker = 200;
    std::vector<std::vector<int>> seen(Workers);  // only the main thread touches it
    const std::thread::id mainThread = std::this_thread::get_id();
    // Atomic because, if an answer did run on a wrong thread, several threads could be counting at
    // once.
    std::atomic<int> wrongThread{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < Workers; ++w) {
        // The worker number is captured by value, since the loop variable moves on while the
        // thread runs.
        threads.emplace_back([&, w] {
            for (int i = 0; i < PerWorker; ++i)
                dispatcher.Post([&, w, i] {
                    if (std::this_thread::get_id() != mainThread) ++wrongThread;
                    seen[w].push_back(i);
                });
        });
    }
    int total = 0;
    // The workers may still be posting while this runs, so the queue is emptied again and again
    // until all 4 * 200 = 800 answers are in. The lists are filled by RunPending on this same
    // thread, so counting them needs no lock.
    while (total < Workers * PerWorker) {
        dispatcher.RunPending();
        total = 0;
        for (const auto& list : seen) total += static_cast<int>(list.size());
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrongThread, 0);
    for (int w = 0; w < Workers; ++w) {
        SCOPED_TRACE(w);
        ASSERT_EQ(seen[w].size(), static_cast<std::size_t>(PerWorker));
        // Order is promised only within one worker; how the answers of different workers mix is
        // left open.
        for (int i = 0; i < PerWorker; ++i) EXPECT_EQ(seen[w][i], i);
    }
}

TEST(ThreadedAnswersTest, OneClientServesSeveralWorkersAtOnce) {
    testing_support::LoopbackServer server;
    eng::net::HttpOptions options;
    options.totalTimeoutMs = 5000;
    const eng::net::HttpClient client(options);
    eng::MainThreadDispatcher dispatcher;
    std::vector<std::string> bodies;
    std::vector<std::thread> threads;
    for (int w = 0; w < 4; ++w) {
        threads.emplace_back([&, w] {
            // Workers 1 and 3 ask for the text, 0 and 2 for the missing page, hence two answers of
            // each kind below.
            const std::string path = w % 2 ? "/text" : "/not-found";
            eng::net::HttpResponse response = client.GetText(server.Url(path));
            // The body is copied into the posted function, because the response is gone once the
            // worker ends.
            dispatcher.Post([&bodies, body = response.ok ? response.body : std::string("error")] {
                bodies.push_back(body);
            });
        });
    }
    // After the joins every answer has been posted, so a single RunPending delivers all four.
    for (auto& thread : threads) thread.join();
    dispatcher.RunPending();
    ASSERT_EQ(bodies.size(), 4u);
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), "hello"), 2);
    EXPECT_EQ(std::count(bodies.begin(), bodies.end(), "error"), 2);
}

}  // namespace
