/*
 * Drives scene loading from small JSON files written into a temporary folder, and judges each load
 * by the objects found in the world, the operation's state and the captured log lines. Scenes are
 * addressed by their index in the list given to the manager, so the order of that list decides
 * what each number means. Async loads advance only as the tests run frames, which is why the loops
 * poll the operation after each one. The log is shared by a whole test and is cleared just before
 * the step whose messages are compared.
 */
#include "engine/content/SceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestWorld.h"

namespace {

// Members are initialised in the order they are declared: the world and the folder must stay above
// the references taken from them.
struct SceneManagerFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::ComponentRegistry registry;
    eng::LogCapture log;
    testing_support::TempFolder folder{"undersea-scenes"};
    const std::filesystem::path& dir = folder.Path();
    eng::SceneManager& scenes = tw.world.Service<eng::SceneManager>();

    void SetUp() override {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before a load can read it.
        std::ofstream(dir / "a.json")
            << R"({"format": 1, "objects": [{"name": "A"}, {"name": "Keep", "persistent": true}]})";
        std::ofstream(dir / "b.json") << R"({"format": 1, "objects": [{"name": "B"}]})";
        // The last name is listed but never written: index 2 is in range, yet its file cannot be
        // opened.
        scenes.Configure(registry, dir, {"a.json", "b.json", "missing.json"});
    }
};

TEST_F(SceneManagerFixture, AsyncLoadRisesInStepsAndReplacesTheScene) {
    // Puts A and the persistent Keep in the world first, so that the second load has something to
    // replace and something to spare.
    ASSERT_TRUE(scenes.LoadScene(0));
    auto operation = scenes.LoadSceneAsync(1);
    std::vector<float> progress;
    bool builtBeforeDone = false;
    while (!operation->IsDone()) {
        tw.Frames(1);
        progress.push_back(operation->Progress());
        if (tw.world.Find("B") && !operation->IsDone()) builtBeforeDone = true;
        // A load that never finishes fails here on the 20th frame instead of hanging the test.
        ASSERT_LT(progress.size(), 20u);
    }
    // One value per frame, compared exactly: the sixth frame reads 0.9 and the seventh 1.0, so a
    // change in the number of steps or in their weights shows up here.
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.55f, 0.8f, 0.86f, 0.88f, 0.9f, 1.0f}));
    EXPECT_TRUE(builtBeforeDone);  // the objects wake at 0.9, a frame before the load reports done
    EXPECT_TRUE(operation->Succeeded());
    EXPECT_EQ(tw.world.Find("A"), nullptr);
    EXPECT_NE(tw.world.Find("Keep"), nullptr);
}

TEST_F(SceneManagerFixture, BadLoadsAreDoneAtOnceWithAnError) {
    EXPECT_FALSE(scenes.LoadScene(7));
    EXPECT_TRUE(scenes.LoadSceneAsync(-1)->IsDone());
    auto missing = scenes.LoadSceneAsync(2);
    // Index 2 passes the range check, so its failure comes from the file; one frame is allowed for
    // it to be reported.
    tw.Frames(1);
    EXPECT_TRUE(missing->IsDone());
    EXPECT_FALSE(missing->Succeeded());
    auto first = scenes.LoadSceneAsync(1);
    auto second = scenes.LoadSceneAsync(0);  // one load at a time
    EXPECT_TRUE(second->IsDone());
    // No frame has run since the first load began, and refusing the second must not end it.
    EXPECT_FALSE(first->IsDone());
    // One error for each failed request: index 7, index -1, the missing file and the refused
    // second load. The first load is still running and adds none.
    EXPECT_EQ(log.Texts(eng::LogLevel::Error).size(), 4u);
    EXPECT_TRUE(log.Contains("LoadSceneAsync. Scene 1 is still loading; scene 0 is not loaded"));
}

// The window opens while the game scene is read ahead: its load must build and report exactly what a load of
// the file would, good, broken or missing.
TEST_F(SceneManagerFixture, APrefetchedSceneLoadsAndFailsAsItsFileWould) {
    // Neither the array nor the outer object is closed, so this text does not parse.
    std::ofstream(dir / "cut.json") << R"({"format": 1, "objects": [{"name": "C"})";
    // This one parses, but its format number differs from the 1 used by the scenes that load.
    std::ofstream(dir / "bad.json") << R"({"format": 2, "objects": [{"name": "D"}]})";
    // Index 0 is the scene each run starts from, 1 is good, 2 is cut short, 3 has the other format
    // and 4 has no file.
    scenes.Configure(registry, dir, {"a.json", "b.json", "cut.json", "bad.json", "missing.json"});
    // What a caller can observe of one load; a run with a prefetch must match a run without one in
    // each field.
    struct Outcome {
        bool succeeded = false;
        std::vector<std::string> lines;
        bool builtB = false;
        bool operator==(const Outcome&) const = default;
    };
    const auto load = [&](int index, bool async, bool prefetch) {
        // Going back to scene 0 removes a B left by the run before, so builtB speaks for this load
        // alone.
        EXPECT_TRUE(scenes.LoadScene(0));
        if (prefetch) scenes.Prefetch(index);
        // Cleared after the prefetch, so the lines compared are those logged from the load
        // onwards.
        log.Clear();
        Outcome outcome;
        if (async) {
            auto operation = scenes.LoadSceneAsync(index);
            for (int frame = 0; frame < 20 && !operation->IsDone(); ++frame) tw.Frames(1);
            EXPECT_TRUE(operation->IsDone());
            outcome.succeeded = operation->Succeeded();
        } else {
            outcome.succeeded = scenes.LoadScene(index);
        }
        outcome.lines = log.Texts();
        outcome.builtB = tw.world.Find("B") != nullptr;
        return outcome;
    };
    for (int index = 1; index <= 4; ++index) {
        for (bool async : {false, true}) {
            SCOPED_TRACE(testing::Message() << "scene " << index << (async ? " async" : " at once"));
            const Outcome read = load(index, async, false);
            const Outcome prefetched = load(index, async, true);
            EXPECT_EQ(prefetched.succeeded, read.succeeded);
            EXPECT_EQ(prefetched.lines, read.lines);
            EXPECT_EQ(prefetched.builtB, read.builtB);
            // Pins the result itself. Without it, two runs that both failed on the good scene
            // would still compare as equal.
            EXPECT_EQ(read.succeeded, index == 1);
        }
    }
    // A prefetch for a scene that is not in the build is left to the load to report.
    scenes.Prefetch(9);
    EXPECT_FALSE(scenes.LoadScene(9));
}

TEST_F(SceneManagerFixture, BuildFileNamesOnlyScenesInsideTheContentFolder) {
    const std::filesystem::path content = dir / "content";
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "scenes" / "in.json") << R"({"format": 1, "objects": [{"name": "In"}]})";
    std::ofstream(dir / "out.json") << R"({"format": 1, "objects": [{"name": "Out"}]})";
    std::filesystem::create_symlink(dir, content / "scenes" / "up");
    struct Case {
        std::string scene;
        std::string error;  // empty: the build file is taken
    };
    const Case cases[] = {
        {"scenes/in.json", ""},
        {"../out.json", "scenes[1]: '../out.json' climbs out of the content folder with '..'"},
        {"/etc/passwd",
         "scenes[1]: '/etc/passwd' is an absolute path; expected a path inside the content folder"},
        {"scenes/up/out.json",
         "scenes[1]: 'scenes/up/out.json' leads out of the content folder through a symbolic link"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        // The case's path goes in second, behind a good one, which is why the errors name
        // scenes[1]. In the first case both entries are scenes/in.json, so a repeated scene is
        // accepted.
        std::ofstream(content / "build.json", std::ios::trunc)
            << R"({"scenes": ["scenes/in.json", ")" << c.scene << R"("]})";
        log.Clear();
        eng::SceneManager& fresh = tw.world.Service<eng::SceneManager>();
        // An empty error stands for a build file that is taken, so it doubles as the expected
        // return value.
        EXPECT_EQ(fresh.ConfigureFromBuildFile(registry, content), c.error.empty());
        if (c.error.empty()) {
            EXPECT_TRUE(fresh.LoadScene(0));
            EXPECT_NE(tw.world.Find("In"), nullptr);
        } else {
            // The whole list is compared: exactly one error, opening with the full path of the
            // build file.
            EXPECT_EQ(log.Texts(eng::LogLevel::Error),
                      std::vector<std::string>{(content / "build.json").string() + ": " + c.error});
        }
    }
    // A list given straight to the manager is held to the same folder when a scene loads.
    scenes.Configure(registry, content, {"../out.json"});
    // Cleared after Configure, so the error expected below has to come from the load.
    log.Clear();
    EXPECT_FALSE(scenes.LoadScene(0));
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Error),
        std::vector<std::string>{
            "Scene 0 of the build is not loaded: '../out.json' climbs out of the content folder with '..'"});
    // The file exists and holds a well-formed scene, so Out is absent because the path was
    // refused, not because there was nothing to read.
    EXPECT_EQ(tw.world.Find("Out"), nullptr);
}

}  // namespace
