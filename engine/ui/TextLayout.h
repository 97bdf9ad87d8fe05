#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/EnumRange.h"
#include "engine/core/Math.h"

namespace eng {

// The UI's font files: Debian's Noto packages (fonts-noto-core, fonts-noto-cjk). The desktop draws with
// them and the headless runtime measures with them, so a test sees the widths a player sees.
struct UiFontFiles {
    std::string latin = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    std::string devanagari = "/usr/share/fonts/truetype/noto/NotoSansDevanagari-Regular.ttf";
    // One collection with a face per region: 0 Japanese, 1 Korean.
    std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
};

bool IsHangul(unsigned code);

// Glyph advances of the UI font as the desktop's font atlas has them: the faces merged in the same order
// (Latin, Devanagari, Japanese; Hangul from the Korean face), each scaled to the rasterised size and
// snapped to whole pixels there, then scaled to the size asked. No kerning, no shaping (as ImGui draws).
// Faces load on first use; a missing file is logged once and its characters get an estimate.
class FontSet {
public:
    // The size the desktop rasterises the UI font at; other sizes are scaled from it.
    static constexpr float RasterPixels = 32.0f;

    explicit FontSet(UiFontFiles files = {});
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    // The one the UI measures with.
    static FontSet& Default();

    // The advance of one character in a font `size` units tall.
    float Advance(unsigned code, float size) const;
    // The width of a line of UTF-8 text (no line breaks) at `size`.
    float Width(std::string_view text, float size) const;

private:
    struct Face;
    const Face* FaceFor(unsigned code) const;
    const Face* Load(int which) const;

    UiFontFiles _files;
    mutable std::unique_ptr<Face> _faces[4];
    mutable bool _tried[4] = {false, false, false, false};
    mutable std::vector<float> _advances;  // RasterPixels advances by code point below 0x10000; <0 unknown
};

// What a label does with text that is larger than its rectangle.
enum class TextOverflow {
    // Drawn past the rectangle.
    Overflow = 0,
    // Lines below the rectangle are left out.
    Truncate = 1,
    // As Truncate, and the last shown line ends in "…".
    Ellipsis = 2
};

struct TextStyle {
    float fontSize = 32.0f;
    // Lines break at spaces (and between CJK characters) to stay inside the width; a word longer than the
    // width breaks between characters.
    bool wrap = true;
    // The largest size from maxFontSize (0: fontSize) down to minFontSize at which all of the text fits.
    bool bestFit = false;
    float minFontSize = 16.0f;
    float maxFontSize = 0.0f;
    TextOverflow overflow = TextOverflow::Overflow;
};

struct TextLine {
    std::uint32_t begin = 0;  // byte offsets into the text
    std::uint32_t end = 0;
    float width = 0.0f;
};

// A text laid out in a box, in the box's units.
struct TextLayout {
    float fontSize = 0.0f;
    float lineHeight = 0.0f;
    std::vector<TextLine> lines;
    // The last line shown ends in "…" (the text went on).
    bool ellipsis = false;
    // All of the text is shown inside the box, no word broken between its letters.
    bool fits = true;
    // A word wider than the box had to break between two letters.
    bool splitWord = false;
    // The widest line and the height of all lines (before truncation), for reports.
    Vector2 extent{0.0f};
    float Height() const { return lineHeight * static_cast<float>(lines.size()); }
};

TextLayout LayoutText(const FontSet& fonts, std::string_view text, Vector2 box, const TextStyle& style);

}  // namespace eng
ENG_ENUM_RANGE(eng::TextOverflow, Overflow, Ellipsis);
