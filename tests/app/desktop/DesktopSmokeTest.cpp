/*
 * Starts the desktop executable as a child process, steers it through environment variables and a
 * scenario file, and judges the run by its exit code, its output and the PNG pictures it leaves.
 * The fixture's temporary folder holds the data folder, the scripts, the pictures and the captured
 * output, so a test begins with no earlier player data. Tests that need a certain starting point
 * first run the executable with --import-save, then start the window on the same data folder. The
 * window tests check in a fixed order: finished in time, skipped for lack of OpenGL, exit code 0,
 * and then text and pixels.
 */
#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/desktop/DesktopApp.h"
#include "tests/app/desktop/ChildRun.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildRun;
using testing_support::RunChild;
using testing_support::RunInWindow;

// Mean brightness of a band of rows over the columns from x0 to the right edge; wide enough that the moving
// light shafts average out.
double Brightness(const unsigned char* pixels, int width, int height, int x0, int cy) {
    // The band is five rows around cy, cut off at the picture's edges. In a 1280x720 picture, x0
    // 1120 and cy 28 take rows 26 to 30 and the last 160 columns, 800 pixels in all. The arguments
    // must leave at least one pixel inside the picture, because the sum is divided by the count.
    double sum = 0.0;
    int count = 0;
    for (int y = std::max(0, cy - 2); y <= std::min(height - 1, cy + 2); ++y) {
        for (int x = std::max(0, x0); x < width; ++x) {
            // The widening to size_t comes before the multiplication, so the offset is not
            // computed in int. Pixels are three bytes each with no padding between rows, which is
            // how stb_image returns them when asked for three channels.
            const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
            sum += (p[0] + p[1] + p[2]) / 3.0;
            ++count;
        }
    }
    return sum / count;
}

class DesktopSmokeTest : public ::testing::Test {
protected:
    // Must stay declared before _dir: members are initialised in the order of declaration, and
    // _dir refers to a path that this object holds.
    testing_support::TempFolder _folder{"undersea-desktop"};
    const fs::path& _dir = _folder.Path();
};

TEST_F(DesktopSmokeTest, RunsFramesAndKeepsTheLastOneWithTheLoadingScreenCoveringTheWorld) {
    const fs::path screenshot = _dir / "last-frame.png";
    // Only the path is made here. The folder is empty of any save, which makes this a first start
    // and brings up the loading screen checked below.
    const fs::path dataDir = _dir / "data";
    // Mesa keeps allocations to the end of the process; those are not ours to fix.
    const ChildRun run =
        RunChild({UNDERSEA_EXECUTABLE, "--data-dir", dataDir.string()},
                 {"SDL_VIDEODRIVER=offscreen", "UNDERSEA_DESKTOP_FRAMES=60",
                  "UNDERSEA_DESKTOP_SCREENSHOT=" + screenshot.string(), "ASAN_OPTIONS=detect_leaks=0"},
                 _dir / "output.txt", std::chrono::seconds(180));
    // Checked first, since the exit code means something only for a child that ended within its
    // 180 seconds.
    ASSERT_TRUE(run.finished) << "the window did not close by itself:\n" << run.out;
    // This has to come before the check for 0, or a machine without a usable OpenGL context would
    // report a failure instead of a skip.
    if (run.exitCode == app::kNoWindowExitCode)
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine:\n" << run.out;
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Desktop window closed after 60 frames"), std::string::npos) << run.out;
    ASSERT_TRUE(fs::exists(screenshot)) << run.out;

    int width = 0;
    int height = 0;
    int channels = 0;
    // The last argument asks for three channels whatever the file holds, so the offsets below can
    // count on three bytes a pixel; channels receives the file's own number and is not used.
    unsigned char* pixels = stbi_load(screenshot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, 1280);
    EXPECT_EQ(height, 720);
    std::set<unsigned> colours;
    // Stops as soon as 64 different colours are found, so an ordinary frame is not scanned to its
    // end. A nearly flat frame is read whole and leaves the set below 64.
    for (int i = 0; i < width * height && colours.size() < 64; ++i) {
        const unsigned char* p = pixels + static_cast<std::size_t>(i) * 3;
        // Packs a pixel into one number so that the set can compare it: 51, 128, 179 becomes
        // 0x3380B3.
        colours.insert((unsigned{p[0]} << 16) | (unsigned{p[1]} << 8) | p[2]);
    }
    EXPECT_GE(colours.size(), 64u) << "the frame is nearly one flat colour: no text drawn";
    // A first start: the loading screen is up (the privacy window over it by now). Its right edge is clear of
    // the texts and the window and shows the screen's flat deep blue: nothing of the world or the heads-up
    // display comes through.
    const double top = Brightness(pixels, width, height, width * 7 / 8, height * 4 / 100);
    // For a height of 720 this band is centred on row 396 and the one above on row 28, both from
    // column 1120 on. A part of the world showing through would have to be equally bright at both
    // heights to pass.
    const double middle = Brightness(pixels, width, height, width * 7 / 8, height * 55 / 100);
    EXPECT_NEAR(top, middle, 2.0) << "top " << top << ", middle " << middle;
    // Row 360, four pixels in from the right edge. The brightness checks cannot tell blue from
    // grey, so this pixel settles the hue, and the limit of 60 below settles that the blue is a
    // deep one.
    const unsigned char* corner = pixels + (static_cast<std::size_t>(height / 2) * width + width - 4) * 3;
    EXPECT_GT(corner[2], corner[0] + 10) << "not the loading screen's blue";
    EXPECT_LT(top, 60.0);
    stbi_image_free(pixels);
}

TEST_F(DesktopSmokeTest, PlaysAScenarioFrameByFrameAndKeepsTheFramesAskedFor) {
    const fs::path script = _dir / "walk.scenario";
    // The stream is a temporary, so the file is written out and closed at the end of this
    // statement, before the child opens it. The waits add up to 3 + 2 + 1 = 6 frames before the
    // quit; if the quit were ignored, the run would last 56 frames and the count below would not
    // match.
    std::ofstream(script) << "frames 3\nkey W down\nframes 2\nkey W up\nframes 1\napp quit\nframes 50\n";
    const fs::path early = _dir / "early.png";
    const fs::path late = _dir / "late.png";
    const fs::path never = _dir / "never.png";
    // The shot list is out of order, 6 before 1, so a player that expected rising frame numbers
    // would miss the early picture. Frame 7 lies one past the end of the run and must leave no
    // file.
    const ChildRun run = RunChild(
        {UNDERSEA_EXECUTABLE, "--data-dir", (_dir / "data").string()},
        {"SDL_VIDEODRIVER=offscreen", "UNDERSEA_DESKTOP_SCRIPT=" + script.string(),
         "UNDERSEA_DESKTOP_SHOT_AT=6:" + late.string() + ",1:" + early.string() + ",7:" + never.string(),
         "ASAN_OPTIONS=detect_leaks=0"},
        _dir / "output.txt", std::chrono::seconds(180));
    ASSERT_TRUE(run.finished) << "the window did not close by itself:\n" << run.out;
    if (run.exitCode == app::kNoWindowExitCode)
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine:\n" << run.out;
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("Playing the scenario " + script.string()), std::string::npos) << run.out;
    // Six game frames, each its own window frame; the quit ends the run before the last wait.
    EXPECT_NE(run.out.find("Desktop window closed after 6 frames"), std::string::npos) << run.out;
    EXPECT_TRUE(fs::exists(early)) << run.out;
    EXPECT_TRUE(fs::exists(late)) << run.out;
    EXPECT_FALSE(fs::exists(never));
}

// These runs must end with exit code 2 and a message that names the culprit. There is no skip for
// a missing OpenGL context here, because the input is refused before a window is tried.
TEST_F(DesktopSmokeTest, ABadScenarioOrShotListStopsBeforeTheWindowOpens) {
    const fs::path script = _dir / "bad.scenario";
    std::ofstream(script) << "frames 3\nfly away\n";
    // The variables to set for one run, and a piece of text its output must contain.
    struct Case {
        std::vector<std::string> variables;
        std::string expected;
    };
    // In turn: a script whose second line is no command, reported as path and line number; a
    // script that does not exist; and a shot list with a word where the frame number belongs.
    const Case cases[] = {
        {{"UNDERSEA_DESKTOP_SCRIPT=" + script.string()}, script.string() + ":2:"},
        {{"UNDERSEA_DESKTOP_SCRIPT=" + (_dir / "missing.scenario").string()},
         "cannot open the scenario file"},
        {{"UNDERSEA_DESKTOP_SHOT_AT=soon:a.png"}, "UNDERSEA_DESKTOP_SHOT_AT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // A copy, because the cases are const and each run needs the two common variables added to
        // its own.
        std::vector<std::string> variables = c.variables;
        variables.push_back("SDL_VIDEODRIVER=offscreen");
        variables.push_back("ASAN_OPTIONS=detect_leaks=0");
        const ChildRun run = RunChild({UNDERSEA_EXECUTABLE, "--data-dir", (_dir / "data").string()},
                                      variables, _dir / "output.txt", std::chrono::seconds(60));
        ASSERT_TRUE(run.finished) << run.out;
        EXPECT_EQ(run.exitCode, 2) << run.out;
        EXPECT_NE(run.out.find(c.expected), std::string::npos) << run.out;
        // The exit code alone would not show when the run stopped; the absence of this text shows
        // that it was before the window opened.
        EXPECT_EQ(run.out.find("Desktop window open"), std::string::npos) << run.out;
    }
}

}  // namespace

namespace {

// Channel means on the 0 to 255 scale of the picture's bytes, kept as doubles so that small
// differences between two pictures survive.
struct MeanColour {
    double r = 0, g = 0, b = 0;
    double Brightness() const { return (r + g + b) / 3.0; }
};

// Averages each channel over the whole picture and hands the picture's size back through the
// references. A file that cannot be loaded gives black, and a missing one leaves the sizes as the
// caller set them; callers start them at 0 and compare the widths before they use the colours.
MeanColour MeanOf(const fs::path& file, int& width, int& height) {
    int channels = 0;
    unsigned char* pixels = stbi_load(file.c_str(), &width, &height, &channels, 3);
    MeanColour mean;
    if (!pixels) return mean;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i) {
        mean.r += pixels[i * 3];
        mean.g += pixels[i * 3 + 1];
        mean.b += pixels[i * 3 + 2];
    }
    mean.r /= count;
    mean.g /= count;
    mean.b /= count;
    stbi_image_free(pixels);
    return mean;
}

TEST_F(DesktopSmokeTest, TheViewChangesBetweenTheSurfaceAndUnderWater) {
    const char* source = std::getenv("UNDERSEA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path scenarios = fs::path(source) / "tests" / "scenarios";
    const fs::path data = _dir / "data";
    // A separate run that writes the save into the data folder. It must succeed before the window
    // run below, which starts from that folder; the variables name no video driver, as this run is
    // there for the import.
    const ChildRun imported =
        RunChild({UNDERSEA_EXECUTABLE, "--import-save", (scenarios / "swim_dive_surface.save.json").string(),
                  "--data-dir", data.string()},
                 {"ASAN_OPTIONS=detect_leaks=0"}, _dir / "import.txt", std::chrono::seconds(60));
    ASSERT_EQ(imported.exitCode, 0) << imported.out;
    // The same moves as the headless scenario: swim on the surface, then dive looking down.
    const fs::path surface = _dir / "surface.png";
    const fs::path under = _dir / "under.png";
    std::vector<std::string> args = {UNDERSEA_EXECUTABLE, "--data-dir", data.string()};
    // Unlike the offscreen tests, no SDL_VIDEODRIVER is set here; RunInWindow is given the run
    // instead. Both pictures come from one run, frame 150 on the surface and frame 330 after the
    // dive.
    std::vector<std::string> variables = {
        "UNDERSEA_DESKTOP_SCRIPT=" + (scenarios / "swim_dive_surface.scenario").string(),
        "UNDERSEA_DESKTOP_SHOT_AT=150:" + surface.string() + ",330:" + under.string(),
        "ASAN_OPTIONS=detect_leaks=0"};
    const ChildRun run = RunInWindow(args, variables, _dir / "output.txt", std::chrono::seconds(300));
    ASSERT_TRUE(run.finished) << run.out;
    if (run.exitCode == app::kNoWindowExitCode) GTEST_SKIP() << "no OpenGL 3.3 window here:\n" << run.out;
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Ties the change of picture to the game's own switch to under water, so a different view by
    // itself is not enough.
    EXPECT_NE(run.out.find("UnderWaterGameplaySwitcher Activated"), std::string::npos) << run.out;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    const MeanColour top = MeanOf(surface, w1, h1);
    const MeanColour deep = MeanOf(under, w2, h2);
    // Also catches a picture that was not written, whose width is still 0.
    ASSERT_EQ(w1, 1280);
    ASSERT_EQ(w2, 1280);
    // Sky and sunlit water above; the sea floor in the fog below: the whole picture changes colour.
    const double distance =
        std::sqrt((top.r - deep.r) * (top.r - deep.r) + (top.g - deep.g) * (top.g - deep.g) +
                  (top.b - deep.b) * (top.b - deep.b));
    EXPECT_GT(distance, 40.0) << "surface " << top.r << "," << top.g << "," << top.b << " under " << deep.r
                              << "," << deep.g << "," << deep.b;
    EXPECT_GT(top.b, top.r + 40.0) << "the surface view is sky blue";
}

// 150 m down at night the view is all but black; the diver's lamp lights the floor in front.
TEST_F(DesktopSmokeTest, TheFlashlightLightsTheDarkDepths) {
    // The test runner has to set this variable, as the saved game is read from the source tree.
    const char* source = std::getenv("UNDERSEA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const fs::path scenarios = fs::path(source) / "tests" / "scenarios";
    const fs::path data = _dir / "data";
    const ChildRun imported =
        RunChild({UNDERSEA_EXECUTABLE, "--import-save", (scenarios / "flashlight_depth.save.json").string(),
                  "--data-dir", data.string()},
                 {"ASAN_OPTIONS=detect_leaks=0"}, _dir / "import.txt", std::chrono::seconds(60));
    ASSERT_EQ(imported.exitCode, 0) << imported.out;
    const fs::path script = _dir / "lamp.scenario";
    // The key F tap comes after 1.5 + 1 = 2.5 seconds, and the script ends one second later. At
    // sixty frames a second that is frame 150 and frame 210, so the shots at 140 and 200 fall on
    // either side of the tap. Changing a wait here means moving the shot frames too.
    std::ofstream(script) << "seconds 1.5\nlook 55 0\nseconds 1\nkey F tap\nseconds 1\napp quit\n";
    const fs::path off = _dir / "off.png";
    const fs::path on = _dir / "on.png";
    std::vector<std::string> args = {UNDERSEA_EXECUTABLE, "--data-dir", data.string()};
    std::vector<std::string> variables = {"UNDERSEA_DESKTOP_SCRIPT=" + script.string(),
                                          "UNDERSEA_DESKTOP_SHOT_AT=140:" + off.string() + ",200:" + on.string(),
                                          "ASAN_OPTIONS=detect_leaks=0"};
    const ChildRun run = RunInWindow(args, variables, _dir / "output.txt", std::chrono::seconds(300));
    ASSERT_TRUE(run.finished) << run.out;
    if (run.exitCode == app::kNoWindowExitCode) GTEST_SKIP() << "no OpenGL 3.3 window here:\n" << run.out;
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("FlashlightSystem. The flashlight is on"), std::string::npos) << run.out;
    int w1 = 0, h1 = 0, w2 = 0, h2 = 0;
    // Both shots are taken after the look command, from the same pose in the same run, so the lamp
    // is the scripted difference between them.
    const MeanColour dark = MeanOf(off, w1, h1);
    const MeanColour lit = MeanOf(on, w2, h2);
    ASSERT_EQ(w1, w2);
    const double before = (dark.r + dark.g + dark.b) / 3.0;
    const double after = (lit.r + lit.g + lit.b) / 3.0;
    EXPECT_GT(after, before + 5.0) << "off " << before << ", on " << after;
    // Warm lamplight, not more of the blue night.
    EXPECT_GT(lit.r - dark.r, lit.b - dark.b) << "off " << before << ", on " << after;
}

}  // namespace

namespace {

// The colour at a pixel, as "r,g,b".
std::string ColourAt(const unsigned char* pixels, int width, int x, int y) {
    // Rows count from the top, as stb_image returns them. The position is not checked, so x and y
    // must lie inside the picture.
    const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
    return std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]);
}

TEST_F(DesktopSmokeTest, DrawsTheUiTreeAndAScriptClicksItsWidgets) {
    const std::string content = std::string(std::getenv("UNDERSEA_SOURCE_DIR")) + "/tests/app/ui_content";
    const fs::path script = _dir / "ui.scenario";
    // There is no quit command: the window is expected to close when the script runs out, which
    // the check on finished relies on. The two frames after the click let the opened list be drawn
    // before the last frame is kept.
    std::ofstream(script) << "frames 2\nclick Language\nframes 2\n";
    const fs::path screenshot = _dir / "ui.png";
    const ChildRun run =
        RunChild({UNDERSEA_EXECUTABLE, "--data-dir", (_dir / "data").string()},
                 {"SDL_VIDEODRIVER=offscreen", "UNDERSEA_CONTENT_DIR=" + content,
                  "UNDERSEA_DESKTOP_SCRIPT=" + script.string(),
                  "UNDERSEA_DESKTOP_SCREENSHOT=" + screenshot.string(), "ASAN_OPTIONS=detect_leaks=0"},
                 _dir / "output.txt", std::chrono::seconds(180));
    ASSERT_TRUE(run.finished) << "the window did not close by itself:\n" << run.out;
    if (run.exitCode == app::kNoWindowExitCode)
        GTEST_SKIP() << "no offscreen OpenGL 3.3 context on this machine:\n" << run.out;
    ASSERT_EQ(run.exitCode, 0) << run.out;
    // Shows that the short name Language was resolved to the full path of one node and to a point
    // on it.
    EXPECT_NE(run.out.find("click: UI/Language at 960, 390"), std::string::npos) << run.out;
    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(screenshot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    ASSERT_EQ(width, 1280);
    // The 1920x1080 canvas at two thirds: the play button's colour beside its label, and the dropdown's
    // open list with its chosen first item, over the greeting text.
    EXPECT_EQ(ColourAt(pixels, width, 560, 235), "51,128,179");
    // The window pixel 740, 493 corresponds to about 1110, 740 on the canvas. The comparison is
    // exact, so both sample points must stay on flat colour, clear of letters and edges.
    EXPECT_EQ(ColourAt(pixels, width, 740, 493), "64,115,153");
    stbi_image_free(pixels);

    // A UI command that cannot find its node ends the window run with code 2, naming the candidates.
    std::ofstream(script) << "frames 2\nclick Close\nframes 2\n";
    // Opening the script for writing emptied it first, so this run sees only the new commands. The
    // output goes to a file of its own.
    const ChildRun bad =
        RunChild({UNDERSEA_EXECUTABLE, "--data-dir", (_dir / "data").string()},
                 {"SDL_VIDEODRIVER=offscreen", "UNDERSEA_CONTENT_DIR=" + content,
                  "UNDERSEA_DESKTOP_SCRIPT=" + script.string(), "ASAN_OPTIONS=detect_leaks=0"},
                 _dir / "bad.txt", std::chrono::seconds(180));
    ASSERT_TRUE(bad.finished) << bad.out;
    EXPECT_EQ(bad.exitCode, 2) << bad.out;
    // The message must carry the script's path, the line number 2 and both matching nodes, in this
    // order.
    EXPECT_NE(bad.out.find(script.string() +
                           ":2: click: 'Close' matches 2 UI nodes: UI/Panel A/Close, UI/Panel B/Close"),
              std::string::npos)
        << bad.out;
}

}  // namespace

namespace {

// Red, green and blue at a pixel of an RGB picture.
struct Rgb {
    // Plain ints rather than bytes, so that differences below may be negative and sums may pass
    // 255.
    int r, g, b;
};
// Same layout as in ColourAt, but returns numbers for comparing with a tolerance instead of text
// for an exact match.
Rgb PixelAt(const unsigned char* pixels, int width, int x, int y) {
    const unsigned char* p = pixels + (static_cast<std::size_t>(y) * width + x) * 3;
    return {p[0], p[1], p[2]};
}

// The heads-up display in the window at 1280x720: the joystick scenario drags the stick with the pointer, the
// surface body swims as it does headless, and the picture read back shows the display's buttons over the sky.
TEST_F(DesktopSmokeTest, TheHeadsUpDisplayDrawsAndItsJoystickSwimsInTheWindow) {
    const fs::path scenarios = fs::path(std::getenv("UNDERSEA_SOURCE_DIR")) / "tests" / "scenarios";
    const fs::path data = _dir / "data";
    // Puts the starting position into the data folder; the distance checked below is measured from
    // it.
    const ChildRun imported =
        RunChild({UNDERSEA_EXECUTABLE, "--import-save", (scenarios / "joystick_swim.save.json").string(),
                  "--data-dir", data.string()},
                 {"ASAN_OPTIONS=detect_leaks=0"}, _dir / "import.txt", std::chrono::seconds(60));
    ASSERT_EQ(imported.exitCode, 0) << imported.out;
    const fs::path screenshot = _dir / "hud.png";
    std::vector<std::string> args = {UNDERSEA_EXECUTABLE, "--data-dir", data.string()};
    std::vector<std::string> variables = {
        "UNDERSEA_DESKTOP_SCRIPT=" + (scenarios / "joystick_swim.scenario").string(),
        "UNDERSEA_DESKTOP_SCREENSHOT=" + screenshot.string(), "ASAN_OPTIONS=detect_leaks=0"};
    const ChildRun run = RunInWindow(args, variables, _dir / "output.txt", std::chrono::seconds(300));
    ASSERT_TRUE(run.finished) << run.out;
    if (run.exitCode == app::kNoWindowExitCode) GTEST_SKIP() << "no OpenGL 3.3 window here:\n" << run.out;
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(
        run.out.find("drag: Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/movementJoystick"),
        std::string::npos)
        << run.out;
    // The surface body started at z 0 and swam about 5.54 forward, at the swim speed the default attributes
    // give (as the headless golden).
    const std::size_t at = run.out.find("\"OWC_Z\":\"");
    // The offset of the first match; without this check a missing key would send npos into substr.
    ASSERT_NE(at, std::string::npos) << run.out;
    // The searched text is 9 characters long, so at + 9 is the first character of the number, and
    // stod stops at the closing quote.
    EXPECT_NEAR(std::stod(run.out.substr(at + 9)), 5.54, 0.05);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(screenshot.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    // A named point in the 1280x720 window, and whether it must be darker than the sky or merely
    // different from it.
    struct Case {
        const char* what;
        int x, y;
        bool darkerThanSky;
    };
    // A point between the buttons, taken from the same picture, so the comparison does not depend
    // on a fixed sky colour.
    const Rgb sky = PixelAt(pixels, width, 640, 200);
    const Case cases[] = {
        // Inside the buttons' bodies, beside their glyphs and names.
        {"the bag button", 1176, 60, true},
        {"the menu button", 28, 60, true},
        {"the joystick's knob", 173, 547, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rgb seen = PixelAt(pixels, width, c.x, c.y);
        // Adds up the absolute differences, so a rise in one channel cannot cancel a fall in
        // another. A difference of 21 in each channel gives 63 and passes.
        const int difference = std::abs(seen.r - sky.r) + std::abs(seen.g - sky.g) + std::abs(seen.b - sky.b);
        EXPECT_GT(difference, 60) << seen.r << "," << seen.g << "," << seen.b << " against the sky " << sky.r
                                  << "," << sky.g << "," << sky.b;
        // The knob is left out of this check; it has to stand out from the sky, in whichever
        // direction.
        if (c.darkerThanSky) {
            EXPECT_LT(seen.r + seen.g + seen.b, sky.r + sky.g + sky.b);
        }
    }
    stbi_image_free(pixels);
}

}  // namespace
