/*
 * Takes copies of a template source from a pool, returns them and checks their settings, their
 * reuse and the errors for misuse. A copy becomes inactive when returned and is handed out again
 * before a new one is created, with the template's settings applied afresh.
 */
#include "engine/audio/AudioSourcePool.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

struct AudioSourcePoolTest : ::testing::Test {
    testing_support::TestWorld tw;
    eng::LogCapture log;
    eng::SceneObject& parent = tw.world.CreateObject("Audio");
    eng::AudioSource& prototype = tw.world.CreateObject("Near", &parent).AddComponent<eng::AudioSource>();
    // Keeps a pointer to the prototype, so it is declared after it.
    eng::AudioSourcePool pool{&prototype};

    void SetUp() override {
        prototype.SetSpatial(true);
        prototype.SetDistances(2.0f, 30.0f);
        prototype.SetVolume(0.7f);
        // The template itself is switched off, so a copy that merely took over its state would be
        // inactive too.
        prototype.Object().SetActive(false);
    }
};

TEST_F(AudioSourcePoolTest, ACopyHasTheTemplatesSettingsAndIsActive) {
    eng::AudioSource* copy = pool.Take();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &prototype);
    EXPECT_TRUE(copy->Object().ActiveInHierarchy());
    EXPECT_EQ(copy->Object().Parent(), &parent);
    EXPECT_TRUE(copy->Spatial());
    EXPECT_FLOAT_EQ(copy->MinDistance(), 2.0f);
    EXPECT_FLOAT_EQ(copy->MaxDistance(), 30.0f);
    EXPECT_FLOAT_EQ(copy->Volume(), 0.7f);
}

TEST_F(AudioSourcePoolTest, AReturnedCopyIsReusedWithFreshSettings) {
    eng::AudioSource* first = pool.Take();
    eng::AudioSource* second = pool.Take();
    EXPECT_NE(first, second);
    first->SetVolume(0.1f);
    pool.Return(first);
    EXPECT_FALSE(first->Object().ActiveSelf());
    // Returning the same copy twice must not list it twice; two later callers would otherwise
    // share one source.
    pool.Return(first);
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_EQ(pool.Take(), first);
    // The 0.1 set by the previous user is gone. The created count below stays at 2 because this
    // Take made nothing new.
    EXPECT_FLOAT_EQ(first->Volume(), 0.7f);
    EXPECT_EQ(pool.CreatedCount(), 2);
}

TEST_F(AudioSourcePoolTest, MisuseIsLoggedAndAnswersNeutrally) {
    eng::AudioSourcePool empty;
    EXPECT_EQ(empty.Take(), nullptr);
    // The prototype was never handed out by Take, so it is refused just as null is.
    pool.Return(&prototype);
    pool.Return(nullptr);
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), (std::vector<std::string>{
                                                   "AudioSourcePool.Take. No template source",
                                                   "AudioSourcePool.Return. The source is not from this pool",
                                                   "AudioSourcePool.Return. The source is not from this pool",
                                               }));
}

}  // namespace
