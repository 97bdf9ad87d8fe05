#pragma once

#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"

namespace testing_support {

// A world with an in-memory store, a seeded random source and a frame driver, for tests without content.
struct TestWorld {
    eng::SeededRandom random{1};
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::FrameDriver driver{world};

    void Frames(int count, float dt = static_cast<float>(eng::ApplicationSettings::FixedFrameTime)) {
        for (int i = 0; i < count; ++i) driver.Frame(dt);
    }
    std::int64_t Frame() const { return world.GetClock().FrameCount(); }
};

}  // namespace testing_support
