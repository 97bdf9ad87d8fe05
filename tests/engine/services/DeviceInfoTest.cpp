/*
 * Checks how the memory size and the model name of a machine are worked out. Two static parsers
 * are fed plain text, so their edge cases need no real system files. The fixture then asks the
 * DeviceInfo service of a World, first with values set by hand and then with what the running
 * machine reports.
 */
#include <filesystem>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"
#include "engine/services/DeviceInfo.h"
#include "engine/store/MemoryStore.h"

namespace {

using eng::DeviceInfo;

TEST(DeviceInfoTest, MemInfoGivesWholeMegabytesOfMemTotal) {
    struct Case {
        const char* text;
        std::optional<int> megabytes;
    };
    // Kilobytes are divided by 1024 and rounded down: 2561023 gives 2500, 2561024 gives 2501. A
    // total below one megabyte is a valid 0, distinct from nullopt. The label must start its line,
    // the unit must be kB, and a number too large for 64 bits gives no value.
    const Case cases[] = {
        {"MemTotal:       16318480 kB\nMemFree:         9123456 kB\n", 15936},
        {"MemFree:         1000 kB\nMemTotal:        2560000 kB\n", 2500},
        {"MemTotal: 2561023 kB", 2500},
        {"MemTotal: 2561024 kB\r\n", 2501},
        {"MemTotal:1023 kB\n", 0},
        {"", std::nullopt},
        {"MemFree: 1000 kB\n", std::nullopt},
        {" MemTotal: 4096000 kB\n", std::nullopt},
        {"MemTotal: kB\n", std::nullopt},
        {"MemTotal: -5 kB\n", std::nullopt},
        {"MemTotal: 4096 MB\n", std::nullopt},
        {"MemTotal: 4096\n", std::nullopt},
        {"MemTotal: 99999999999999999999 kB\n", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DeviceInfo::MegabytesFromMemInfo(c.text), c.megabytes);
    }
}

TEST(DeviceInfoTest, ProductNameIsTrimmedAndFallsBackToDesktop) {
    struct Case {
        const char* text;
        const char* model;
    };
    const Case cases[] = {
        {"Standard PC (Q35 + ICH9, 2009)\n", "Standard PC (Q35 + ICH9, 2009)"},
        {"  HP Chromebook 14  \r\n", "HP Chromebook 14"},
        {"", "Desktop"},
        {" \n\t\n", "Desktop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DeviceInfo::ModelFromProductName(c.text), c.model);
    }
}

// Members are built top to bottom: world takes random and store, so both must stand above it, and
// device comes from the finished world.
struct DeviceInfoWorld : ::testing::Test {
    eng::SeededRandom random{1};
    eng::MemoryStore store;
    eng::World world{random, store};
    DeviceInfo& device = world.Service<DeviceInfo>();
};

TEST_F(DeviceInfoWorld, SetValuesStandInForTheSystem) {
    device.SetSystemMemorySize(3000);
    device.SetDeviceModel("Acer Chromebook Spin");
    EXPECT_EQ(world.Service<DeviceInfo>().SystemMemorySize(), 3000);
    EXPECT_EQ(world.Service<DeviceInfo>().DeviceModel(), "Acer Chromebook Spin");
    // A negative size reads back as 0, so callers need not handle sizes below zero.
    device.SetSystemMemorySize(-1);
    EXPECT_EQ(device.SystemMemorySize(), 0);
}

TEST_F(DeviceInfoWorld, ReadsThisMachine) {
    if (!std::filesystem::exists(std::string(DeviceInfo::MemInfoPath))) GTEST_SKIP() << "no meminfo here";
    // Capturing starts before the first read, so a message from either read would show up below.
    eng::LogCapture log;
    EXPECT_GT(device.SystemMemorySize(), 0);
    EXPECT_FALSE(device.DeviceModel().empty());
    // Read once: a second ask gives the same answer and says nothing new.
    const int first = device.SystemMemorySize();
    EXPECT_EQ(device.SystemMemorySize(), first);
    EXPECT_TRUE(log.Texts().empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
