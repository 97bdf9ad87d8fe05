/*
 * Checks the bounded log store behind the desktop's log panel: lines enter through Write, directly
 * or from the process log, and are read back oldest first, whole or by range. Once the store is
 * full, a new line pushes out the oldest.
 */
#include "app/desktop/LogHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Collects the texts of lines begin up to but not including end, counted from the oldest one kept.
std::vector<std::string> Texts(const app::LogHistory& history, std::size_t begin, std::size_t end) {
    std::vector<std::string> texts;
    history.ForRange(begin, end, [&](const app::LogHistory::Line& line) { texts.push_back(line.text); });
    return texts;
}

TEST(LogHistoryTest, KeepsTheNewestLinesOldestFirstOnceFull) {
    app::LogHistory history;
    const std::size_t total = app::LogHistory::Capacity * 2 + 7;
    for (std::size_t i = 0; i < total; ++i) history.Write(eng::LogLevel::Info, "line " + std::to_string(i));
    history.Write(eng::LogLevel::Error, "the last one");

    EXPECT_EQ(history.Count(), app::LogHistory::Capacity);
    // Written counts the dropped lines too, while Count stops at the capacity.
    EXPECT_EQ(history.Written(), total + 1);
    std::vector<std::string> all;
    std::vector<eng::LogLevel> levels;
    history.ForEach([&](const app::LogHistory::Line& line) {
        all.push_back(line.text);
        levels.push_back(line.level);
    });
    ASSERT_EQ(all.size(), app::LogHistory::Capacity);
    EXPECT_EQ(all.front(), "line " + std::to_string(total + 1 - app::LogHistory::Capacity));
    EXPECT_EQ(all[all.size() - 2], "line " + std::to_string(total - 1));
    EXPECT_EQ(all.back(), "the last one");
    EXPECT_EQ(levels.back(), eng::LogLevel::Error);
    // The panel draws only the visible rows; a range past the end stops at the last line.
    EXPECT_EQ(Texts(history, 1, 3), (std::vector<std::string>{all[1], all[2]}));
    EXPECT_EQ(Texts(history, app::LogHistory::Capacity - 1, app::LogHistory::Capacity + 50),
              std::vector<std::string>{"the last one"});
}

TEST(LogHistoryTest, BeforeFillingShowsEveryLineInOrder) {
    app::LogHistory history;
    history.Write(eng::LogLevel::Info, "a");
    history.Write(eng::LogLevel::Warning, "b");
    EXPECT_EQ(Texts(history, 0, 10), (std::vector<std::string>{"a", "b"}));
}

TEST(LogHistoryTest, TakesLinesFromTheProcessLogWhileRegistered) {
    app::LogHistory history;
    eng::Log::AddSink(&history);
    eng::Log::Warning("Low oxygen");
    // The history is a local object, so it must be taken off the process log before it goes out of
    // scope.
    eng::Log::RemoveSink(&history);
    eng::Log::Info("not kept");
    EXPECT_EQ(Texts(history, 0, 10), std::vector<std::string>{"Low oxygen"});
}

}  // namespace
