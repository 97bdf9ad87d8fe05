/*
 * Tests how text is broken into lines, shrunk and cut to fit a box, and how it is measured when
 * font files are missing or damaged. LayoutText takes a font set, a text, a box and a style, and
 * returns lines as byte ranges of the text together with flags for what had to give. Tests of real
 * scripts need the installed fonts and are skipped without them. The last two tests name their own
 * font files and so run anywhere.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/TextLayout.h"

namespace {

using eng::FontSet;
using eng::LayoutText;
using eng::TextLayout;
using eng::TextOverflow;
using eng::TextStyle;
using eng::Vector2;

bool HaveFonts() {
    const eng::UiFontFiles files;
    return std::filesystem::exists(files.latin) && std::filesystem::exists(files.cjk) &&
           std::filesystem::exists(files.devanagari);
}

// The range is counted in bytes and leaves out the end, so a line holds end - begin bytes of the
// UTF-8 text.
std::string Line(std::string_view text, const eng::TextLine& line) {
    return std::string(text.substr(line.begin, line.end - line.begin));
}

// Every shown line stays inside the box, and the lines put back together are the text (the breaks at
// spaces drop only those spaces).
void ExpectWrappedInside(std::string_view text, const TextLayout& layout, Vector2 box) {
    std::string joined;
    std::size_t next = 0;
    for (const eng::TextLine& line : layout.lines) {
        EXPECT_LE(line.width, box.x + 0.5f) << Line(text, line);
        EXPECT_GE(line.begin, next);
        // The piece starts where the previous line ended, not where this one begins, so the spaces
        // dropped at the break are put back. For "ab cd" broken into 0..2 and 3..5 the second
        // piece is " cd". The check above keeps lines from overlapping or going back.
        joined += text.substr(next, line.end - next);
        next = line.end;
    }
    joined += text.substr(next);
    EXPECT_EQ(joined, text);
    EXPECT_LE(layout.Height(), box.y + 0.5f);
}

TEST(TextLayoutTest, LinesWrapInsideTheWidthInEveryScript) {
    if (!HaveFonts()) GTEST_SKIP() << "the Noto fonts are not installed";
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::size_t minLines;
    };
    const Case cases[] = {
        {"English at spaces", "Swim with W A S D or the joystick, and drag to look around.", 300, 3},
        {"Russian at spaces", "Плывите клавишами W A S D или джойстиком, тяните, чтобы осмотреться.", 300, 3},
        {"Japanese between characters", "ジョイスティックで泳ぎ、ドラッグして周りを見回します。", 300, 2},
        {"Korean at spaces", "조이스틱으로 수영하고 드래그하여 주위를 둘러보세요.", 260, 2},
        {"Hindi at spaces", "जॉयस्टिक से तैरें और चारों ओर देखने के लिए खींचें।", 260, 2},
        {"a word longer than the width breaks between letters", "Unterwasserforschungsstationsausrüstung",
         200, 2},
        {"a line break of its own", "one\ntwo", 1000, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style;
        style.fontSize = 32;
        const Vector2 box{c.width, 1000.0f};
        const TextLayout layout = LayoutText(FontSet::Default(), c.text, box, style);
        // A minimum is enough here, because the exact number of lines depends on the glyph widths
        // of the installed fonts.
        EXPECT_GE(layout.lines.size(), c.minLines);
        // A word broken between its letters is not shown whole.
        EXPECT_EQ(layout.splitWord, c.text.find("Unterwasser") == 0);
        // The box is 1000 high, far more than these texts need, so a broken word is the only thing
        // that can keep a row from fitting.
        EXPECT_EQ(layout.fits, !layout.splitWord);
        ExpectWrappedInside(c.text, layout, box);
        // The same text unwrapped is one line per paragraph and wider than the box.
        style.wrap = false;
        const TextLayout single = LayoutText(FontSet::Default(), c.text, box, style);
        // Without wrapping only a line break in the text starts a new line, so the width of the
        // box no longer matters.
        EXPECT_EQ(single.lines.size(), c.text.find('\n') == std::string::npos ? 1u : 2u);
    }
}

TEST(TextLayoutTest, BestFitTakesTheLargestSizeThatFitsBetweenItsLimits) {
    if (!HaveFonts()) GTEST_SKIP() << "the Noto fonts are not installed";
    const std::string text =
        "Before you dive in, please read and accept our privacy policy and terms of use.";
    struct Case {
        const char* name;
        Vector2 box;
        float expectFits;  // 1: fits at a size within the limits
    };
    const Case cases[] = {
        {"roomy box keeps the largest size", {2000, 200}, 1},
        {"narrow box shrinks", {500, 120}, 1},
        {"tiny box ends at the smallest size", {60, 20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style;
        style.bestFit = true;
        style.fontSize = 40;
        style.minFontSize = 18;
        const TextLayout layout = LayoutText(FontSet::Default(), text, c.box, style);
        // The size has to stay within the limits whether or not the text fits.
        EXPECT_GE(layout.fontSize, 18.0f);
        EXPECT_LE(layout.fontSize, 40.0f);
        EXPECT_EQ(layout.fits, c.expectFits == 1);
        // When even the smallest size is too large, the layout stops at exactly 18 and runs out of
        // the box, so the checks for a fitting text are left out.
        if (!layout.fits) {
            EXPECT_EQ(layout.fontSize, 18.0f);
            continue;
        }
        ExpectWrappedInside(text, layout, c.box);
        if (layout.fontSize < 40.0f) {
            // One step larger no longer fits.
            TextStyle larger;
            // Best fit is off in this style, so the size is taken as given. If half a unit more
            // still fitted, the search would have stopped too early.
            larger.fontSize = layout.fontSize + 0.5f;
            EXPECT_FALSE(LayoutText(FontSet::Default(), text, c.box, larger).fits) << layout.fontSize;
        }
    }
}

TEST(TextLayoutTest, TruncateAndEllipsisKeepTheShownTextInsideTheBox) {
    if (!HaveFonts()) GTEST_SKIP() << "the Noto fonts are not installed";
    const std::string text = "Mine resources and scan what you find with the action buttons. Eat and drink.";
    const Vector2 box{400, 80};
    for (TextOverflow mode : {TextOverflow::Overflow, TextOverflow::Truncate, TextOverflow::Ellipsis}) {
        SCOPED_TRACE(static_cast<int>(mode));
        TextStyle style;
        style.overflow = mode;
        const TextLayout layout = LayoutText(FontSet::Default(), text, box, style);
        EXPECT_FALSE(layout.fits);
        // The extent measures the whole text in every mode, cut or not, while Height covers the
        // lines that are kept. That is why a truncated layout can have an extent above 80 and
        // still show just two lines.
        EXPECT_GT(layout.extent.y, box.y);
        if (mode == TextOverflow::Overflow) {
            EXPECT_GT(layout.Height(), box.y);
            continue;
        }
        EXPECT_EQ(layout.lines.size(), 2u);
        EXPECT_EQ(layout.ellipsis, mode == TextOverflow::Ellipsis);
        for (const eng::TextLine& line : layout.lines) EXPECT_LE(line.width, box.x + 0.5f);
    }
    // A single line without wrap: the ellipsis cuts it at a character boundary.
    TextStyle style;
    style.wrap = false;
    style.overflow = TextOverflow::Ellipsis;
    const std::string japanese = "ジョイスティックで泳ぎ、ドラッグして周りを見回します。";
    const TextLayout layout = LayoutText(FontSet::Default(), japanese, {200, 40}, style);
    ASSERT_EQ(layout.lines.size(), 1u);
    EXPECT_TRUE(layout.ellipsis);
    EXPECT_LE(layout.lines[0].width, 200.5f);
    EXPECT_EQ(japanese.compare(0, layout.lines[0].end, japanese, 0, layout.lines[0].end), 0);
    // Each character of this text takes three bytes in UTF-8, so a cut between characters falls on
    // a multiple of three: seven characters would end at byte 21. Any other value would leave half
    // a character behind.
    EXPECT_EQ(layout.lines[0].end % 3, 0u);
}

TEST(TextLayoutTest, MissingFontFilesAreLoggedAndMeasuredByEstimate) {
    // The capture is set up before the font set, so it is in place for whatever is logged while
    // the files are opened or the text is measured.
    eng::LogCapture log;
    eng::UiFontFiles files;
    files.latin = "/nonexistent/latin.ttf";
    files.devanagari = "/nonexistent/deva.ttf";
    files.cjk = "/nonexistent/cjk.ttc";
    const FontSet fonts(files);
    const float width = fonts.Width("Hello 日本", 32);
    // Eight characters at size 32 have to come to between 128 and 256, an average of half to one
    // font size each. The wide range leaves the exact estimate open.
    EXPECT_GT(width, 32.0f * 4);
    EXPECT_LT(width, 32.0f * 8);
    bool logged = false;
    for (const std::string& line : log.Texts())
        logged = logged || line.find("/nonexistent/latin.ttf") != std::string::npos;
    EXPECT_TRUE(logged) << ::testing::PrintToString(log.Texts());
    TextStyle style;
    const TextLayout layout = LayoutText(fonts, "Hello world again", {100, 200}, style);
    // Wrapping has to work on estimated widths as well, so a text too wide for 100 units still
    // breaks.
    EXPECT_GE(layout.lines.size(), 2u);
}

// A font file cut short (an interrupted install) is no font: logged, measured by estimate, never read past.
TEST(TextLayoutTest, AnEmptyOrCutFontFileIsLoggedAndMeasuredByEstimate) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The length is given for the last row because its first byte is zero: a string built from the
    // bare literal would end there and repeat the empty row.
    const Case cases[] = {
        {"empty", ""}, {"three bytes", "ttf"}, {"a cut header", std::string("\0\1\0\0\0\x10", 6)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The process id keeps test runs going on at the same time from writing to one another's
        // file.
        const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                           ("undersea-cut-font-" + std::to_string(::getpid()) + ".ttf");
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the font set opens the file.
        std::ofstream(file, std::ios::binary) << c.bytes;
        eng::LogCapture log;
        eng::UiFontFiles files;
        files.latin = file.string();
        files.devanagari = "/nonexistent/deva.ttf";
        files.cjk = "/nonexistent/cjk.ttc";
        const FontSet fonts(files);
        const float width = fonts.Width("Hello", 32);
        // Five characters at size 32 have to come to between 64 and 160, so the estimate is
        // neither zero nor more than one font size per character.
        EXPECT_GT(width, 32.0f * 2);
        EXPECT_LT(width, 32.0f * 5);
        bool logged = false;
        for (const std::string& line : log.Texts())
            logged = logged || line.find("could not be read") != std::string::npos;
        EXPECT_TRUE(logged) << ::testing::PrintToString(log.Texts());
        std::filesystem::remove(file);
    }
}

}  // namespace
