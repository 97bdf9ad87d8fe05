#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/desktop/DesktopApp.h"
#include "tests/app/desktop/ChildRun.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildRun;
using testing_support::RunChild;
using testing_support::RunInWindow;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// What a view looks like in numbers, over the middle of the frame where the heads-up display leaves the
// world alone.
struct Statistics {
    double mean = 0.0;
    double spread = 0.0;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    int colours = 0;
};

Statistics Measure(const unsigned char* pixels, int width) {
    Statistics s;
    double sum = 0.0;
    double squares = 0.0;
    std::set<int> colours;
    int count = 0;
    for (int y = 110; y < 400; ++y) {
        for (int x = 300; x < 980; ++x) {
            const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            const double luminance = 0.2126 * p[0] + 0.7152 * p[1] + 0.0722 * p[2];
            sum += luminance;
            squares += luminance * luminance;
            s.red += p[0];
            s.green += p[1];
            s.blue += p[2];
            colours.insert(p[0] << 16 | p[1] << 8 | p[2]);
            ++count;
        }
    }
    s.mean = sum / count;
    s.spread = std::sqrt(std::max(0.0, squares / count - s.mean * s.mean));
    s.red /= count;
    s.green /= count;
    s.blue /= count;
    s.colours = static_cast<int>(colours.size());
    return s;
}

struct View {
    const char* name;
    // Shown in a failure: what the player does to get there.
    const char* road;
};

const View kViews[] = {
    {"noon_surface", "at noon on the surface, looking past the home ship to the distant ship"},
    {"night_surface", "the same look at midnight"},
    {"under_10m", "dived from the surface to about ten metres"},
    {"deep_150m", "150 m down over the trench's edge"},
    {"home_room", "through the hatch into the home room"},
};

// Plays each view's scenario from its save in a 1280x720 window (a real X server when there is one to
// start) and keeps its last frame. The frames stay in the build tree for people to look at.
class SeaViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* source = std::getenv("UNDERSEA_SOURCE_DIR");
        ASSERT_NE(source, nullptr);
        _views = fs::path(source) / "tests" / "app" / "desktop" / "views";
        _artifacts = fs::path(UNDERSEA_ARTIFACTS_DIR) / "views";
        fs::create_directories(_artifacts);
        std::string pattern = (fs::path(::testing::TempDir()) / "undersea-views-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        if (!_dir.empty()) fs::remove_all(_dir, ignored);
    }

    struct Runs {
        ChildRun imported;
        ChildRun played;
    };

    // The view's save imported, then its scenario played in a window; safe to run beside the other views.
    Runs Play(const View& view) const {
        const fs::path data = _dir / view.name;
        Runs runs;
        runs.imported = RunChild(
            {UNDERSEA_EXECUTABLE, "--import-save", (_views / (std::string(view.name) + ".save.json")).string(),
             "--data-dir", data.string()},
            {"ASAN_OPTIONS=detect_leaks=0"}, _dir / (std::string(view.name) + ".import.txt"), std::chrono::seconds(60));
        if (runs.imported.exitCode != 0) return runs;
        const fs::path shot = ShotOf(view);
        fs::remove(shot);
        const std::vector<std::string> args = {UNDERSEA_EXECUTABLE, "--data-dir", data.string()};
        const std::vector<std::string> variables = {
            "UNDERSEA_DESKTOP_SCRIPT=" + (_views / (std::string(view.name) + ".scenario")).string(),
            "UNDERSEA_DESKTOP_SCREENSHOT=" + shot.string(), "ASAN_OPTIONS=detect_leaks=0"};
        runs.played =
            RunInWindow(args, variables, _dir / (std::string(view.name) + ".txt"), std::chrono::seconds(300));
        return runs;
    }

    fs::path ShotOf(const View& view) const { return _artifacts / (std::string(view.name) + ".png"); }

    // False (with the reason in `skip`) when there is no window to draw in.
    bool Check(const View& view, const Runs& runs, Statistics& statistics, std::string& skip) {
        EXPECT_EQ(runs.imported.exitCode, 0) << runs.imported.out;
        if (runs.imported.exitCode != 0) return true;
        const ChildRun& run = runs.played;
        EXPECT_TRUE(run.finished) << run.out;
        if (run.exitCode == app::kNoWindowExitCode) {
            skip = "no OpenGL 3.3 window here:\n" + run.out;
            return false;
        }
        EXPECT_EQ(run.exitCode, 0) << run.out;
        // The road must have reached the place: a scenario line that fails is an error line.
        EXPECT_EQ(run.out.find("ERROR"), std::string::npos) << run.out;
        const fs::path shot = ShotOf(view);
        int width = 0;
        int height = 0;
        int channels = 0;
        unsigned char* pixels = stbi_load(shot.c_str(), &width, &height, &channels, 3);
        EXPECT_NE(pixels, nullptr) << shot;
        if (!pixels) return true;
        EXPECT_EQ(width, kWidth);
        EXPECT_EQ(height, kHeight);
        if (width == kWidth && height == kHeight) statistics = Measure(pixels, width);
        stbi_image_free(pixels);
        return true;
    }

    fs::path _views;
    fs::path _artifacts;
    fs::path _dir;
};

TEST_F(SeaViewsTest, NoonNightAndTheDepthsLookAsTheyShould) {
    // Each view in a game of its own, all at once: the slowest view, not their sum, sets the test's time.
    std::vector<std::future<Runs>> playing;
    for (const View& view : kViews) playing.push_back(std::async(std::launch::async, [this, &view] { return Play(view); }));
    std::map<std::string, Statistics> seen;
    for (std::size_t i = 0; i < std::size(kViews); ++i) {
        const View& view = kViews[i];
        SCOPED_TRACE(std::string(view.name) + ": " + view.road);
        const Runs runs = playing[i].get();
        Statistics statistics;
        std::string skip;
        if (!Check(view, runs, statistics, skip)) GTEST_SKIP() << skip;
        seen[view.name] = statistics;
        // Something to see in every view: not one flat colour.
        EXPECT_GT(statistics.spread, 1.5) << "mean " << statistics.mean;
        EXPECT_GT(statistics.colours, 40);
    }
    const Statistics& noon = seen["noon_surface"];
    const Statistics& night = seen["night_surface"];
    const Statistics& shallow = seen["under_10m"];
    const Statistics& deep = seen["deep_150m"];
    const Statistics& room = seen["home_room"];
    EXPECT_GT(noon.mean, night.mean + 50.0) << "noon " << noon.mean << ", night " << night.mean;
    EXPECT_GT(noon.blue, noon.red + 40.0) << "a blue sky and sea at noon";
    EXPECT_GT(night.mean, 3.0) << "night is dark but not black";
    EXPECT_GT(noon.mean, shallow.mean) << "noon " << noon.mean << ", 10 m " << shallow.mean;
    EXPECT_GT(shallow.mean, deep.mean + 30.0) << "10 m " << shallow.mean << ", 150 m " << deep.mean;
    EXPECT_LT(deep.mean, 20.0) << "near black 150 m down";
    EXPECT_GT(room.mean, 40.0) << "the home room is lit";
}

}  // namespace
