/*
 * Measures text by its glyph advances and breaks it into lines that fit a box. FontSet loads faces
 * on demand and caches advances at the raster size; BreakLines sums them, and LayoutText repeats
 * the breaking at several sizes when it looks for the best fit, then cuts what the overflow mode
 * does not show. Lines are byte offsets into the given text, so they mean something only beside
 * that same text. The caches fill inside const methods without a lock, so one FontSet must not
 * measure on two threads at once.
 */
#include "engine/ui/TextLayout.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Text.h"

namespace eng {

// FaceFor sends these characters to the Korean face alone. The syllables from 0xAC00 lie outside
// the ranges of BreaksAfter, so they wrap at spaces as Latin words do.
bool IsHangul(unsigned code) {
    return (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0x1100 && code <= 0x11FF) ||
           (code >= 0x3130 && code <= 0x318F);
}

namespace {

// Japanese and Chinese text breaks between any two characters.
bool BreaksAfter(unsigned code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) ||
           (code >= 0xFF00 && code <= 0xFFEF);
}

// Estimates for a script whose face is missing: about what Noto draws.
float EstimatedAdvance(unsigned code) {
    if (BreaksAfter(code) || IsHangul(code)) return 1.0f;
    return 0.56f;
}

// Tolerance on each width and height limit, so that rounding in the summed floats does not reject
// an exact fit: a box 100 wide accepts 100.5.
constexpr float kSlack = 0.5f;

}  // namespace

// stb_truetype keeps a pointer into the font bytes instead of a copy, so `data` must live as long
// as `info`. It is shared because two faces can come from one collection.
struct FontSet::Face {
    std::shared_ptr<std::vector<unsigned char>> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;
};

FontSet::FontSet(UiFontFiles files) : _files(std::move(files)) {}
FontSet::~FontSet() = default;

FontSet& FontSet::Default() {
    static FontSet fonts;
    return fonts;
}

const FontSet::Face* FontSet::Load(int which) const {
    if (_tried[which]) return _faces[which].get();
    // Set before the work starts, so a face that fails is neither read nor logged again; later
    // calls return its null pointer.
    _tried[which] = true;
    const std::string& path = which == 0 ? _files.latin : which == 1 ? _files.devanagari : _files.cjk;
    std::shared_ptr<std::vector<unsigned char>> data;
    // The two CJK faces share one collection file.
    if (which == 3 && _faces[2]) data = _faces[2]->data;
    // Either face may come first, since Hangul loads face 3 without touching face 2.
    if (which == 2 && _faces[3]) data = _faces[3]->data;
    if (!data) {
        std::ifstream in(path, std::ios::binary | std::ios::ate);
        if (!in) {
            Log::Warning(
                fmt::format("UI font '{}' is missing: its characters are measured by estimate", path));
            return nullptr;
        }
        // In one read: the CJK collection is twenty megabytes, which byte by byte takes a good part of the
        // window's boot.
        const std::streamoff size = in.tellg();
        // The stream was opened at its end, so tellg gives the size. A failed tellg or a failed
        // read leaves the buffer empty, which the length test below turns into a missing font.
        data = std::make_shared<std::vector<unsigned char>>(size > 0 ? static_cast<std::size_t>(size) : 0);
        in.seekg(0);
        if (!data->empty() && !in.read(reinterpret_cast<char*>(data->data()), size)) data->clear();
    }
    auto face = std::make_unique<Face>();
    face->data = data;
    const int index = which == 3 ? 1 : 0;
    // An empty or unreadable file is no font either; stb_truetype would read past it.
    const int offset = data->size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(data->data(), index);
    if (offset < 0 || !stbtt_InitFont(&face->info, data->data(), offset)) {
        Log::Warning(
            fmt::format("UI font '{}' (face {}) could not be read: its characters are measured by "
                        "estimate",
                        path, index));
        return nullptr;
    }
    face->scale = stbtt_ScaleForPixelHeight(&face->info, RasterPixels);
    _faces[which] = std::move(face);
    return _faces[which].get();
}

const FontSet::Face* FontSet::FaceFor(unsigned code) const {
    if (IsHangul(code)) {
        const Face* korean = Load(3);
        // Glyph index 0 means that the face lacks the character. Hangul then goes to the estimate,
        // not to the other faces.
        return korean && stbtt_FindGlyphIndex(&korean->info, static_cast<int>(code)) ? korean : nullptr;
    }
    for (int which = 0; which < 3; ++which) {
        // A face loads when a character the faces before it lack is first measured.
        const Face* face = Load(which);
        if (face && stbtt_FindGlyphIndex(&face->info, static_cast<int>(code))) return face;
    }
    return nullptr;
}

float FontSet::Advance(unsigned code, float size) const {
    // Characters above the 16-bit range are measured as the replacement character, which keeps the
    // table at 65536 entries.
    if (code >= 0x10000) code = 0xFFFD;
    if (_advances.empty()) _advances.assign(0x10000, -1.0f);
    float& advance = _advances[code];
    if (advance < 0.0f) {
        if (const Face* face = FaceFor(code)) {
            int width = 0;
            int bearing = 0;
            stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(code), &width, &bearing);
            // The atlas snaps advances to whole pixels at its raster size.
            advance = std::round(static_cast<float>(width) * face->scale);
        } else {
            // Rounded like a real glyph: 0.56 * 32 = 17.92 becomes 18, which the last line scales
            // to 9 at size 16.
            advance = std::round(EstimatedAdvance(code) * RasterPixels);
        }
    }
    return advance * size / RasterPixels;
}

float FontSet::Width(std::string_view text, float size) const {
    float width = 0.0f;
    for (std::size_t i = 0; i < text.size();) width += Advance(DecodeUtf8(text, i), size);
    return width;
}

namespace {

// Returns false when a word had to break between two of its letters (it is wider than the box).
bool BreakLines(const FontSet& fonts, std::string_view text, float width, float size, bool wrap,
                std::vector<TextLine>& lines) {
    lines.clear();
    bool whole = true;
    std::size_t paragraph = 0;
    // The `<=` gives an empty text one empty line, and "a\n" a second, empty one. LayoutText
    // relies on there being at least one line.
    while (paragraph <= text.size()) {
        std::size_t stop = text.find('\n', paragraph);
        if (stop == std::string_view::npos) stop = text.size();
        std::size_t lineStart = paragraph;
        float lineWidth = 0.0f;
        // The last place where this line may break: it would end at breakEnd and the next would
        // begin at breakNext. For a space the two differ, so the space belongs to neither line.
        bool haveBreak = false;
        std::size_t breakEnd = 0;
        std::size_t breakNext = 0;
        float widthAtBreak = 0.0f;
        float widthAtNext = 0.0f;
        for (std::size_t i = paragraph; i < stop;) {
            std::size_t next = i;
            const unsigned code = DecodeUtf8(text, next);
            const float advance = fonts.Advance(code, size);
            // The test on lineStart leaves at least one character on each line, so a box narrower
            // than a single letter still moves forward.
            if (wrap && lineWidth + advance > width + kSlack && i > lineStart) {
                // A space that would overflow ends the line and is dropped, so the next line does
                // not start with it.
                if (code == ' ') {
                    lines.push_back(
                        {static_cast<std::uint32_t>(lineStart), static_cast<std::uint32_t>(i), lineWidth});
                    lineStart = next;
                    lineWidth = 0.0f;
                    haveBreak = false;
                    i = next;
                    continue;
                }
                if (haveBreak) {
                    lines.push_back({static_cast<std::uint32_t>(lineStart),
                                     static_cast<std::uint32_t>(breakEnd), widthAtBreak});
                    lineStart = breakNext;
                    // What was read after the break moves to the new line, so only its width
                    // remains. With advances of 10 and a width of 40, "aa bb" overflows at the
                    // last b: the first line takes bytes 0 to 2 at width 20, and 40 - 30 = 10
                    // carries over for the first b.
                    lineWidth -= widthAtNext;
                } else {
                    lines.push_back(
                        {static_cast<std::uint32_t>(lineStart), static_cast<std::uint32_t>(i), lineWidth});
                    lineStart = i;
                    lineWidth = 0.0f;
                    whole = false;
                }
                haveBreak = false;
            }
            if (code == ' ') {
                haveBreak = true;
                breakEnd = i;
                breakNext = next;
                widthAtBreak = lineWidth;
                widthAtNext = lineWidth + advance;
            }
            lineWidth += advance;
            // Here the break falls after the character itself, so it stays on the line and nothing
            // is dropped.
            if (BreaksAfter(code)) {
                haveBreak = true;
                breakEnd = next;
                breakNext = next;
                widthAtBreak = lineWidth;
                widthAtNext = lineWidth;
            }
            i = next;
        }
        lines.push_back({static_cast<std::uint32_t>(lineStart), static_cast<std::uint32_t>(stop), lineWidth});
        if (stop == text.size()) break;
        paragraph = stop + 1;
    }
    return whole;
}

// The line height is the font size, so size 20 and three lines need a height of 60.
bool Fits(const std::vector<TextLine>& lines, Vector2 box, float lineHeight) {
    if (static_cast<float>(lines.size()) * lineHeight > box.y + kSlack) return false;
    return std::all_of(lines.begin(), lines.end(),
                       [&](const TextLine& line) { return line.width <= box.x + kSlack; });
}

Vector2 Extent(const std::vector<TextLine>& lines, float lineHeight) {
    float widest = 0.0f;
    for (const TextLine& line : lines) widest = std::max(widest, line.width);
    return {widest, lineHeight * static_cast<float>(lines.size())};
}

// Steps back over one UTF-8 character ending at `end`.
std::size_t PreviousCharacter(std::string_view text, std::size_t begin, std::size_t end) {
    if (end <= begin) return begin;
    --end;
    while (end > begin && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return end;
}

}  // namespace

TextLayout LayoutText(const FontSet& fonts, std::string_view text, Vector2 box, const TextStyle& style) {
    TextLayout layout;
    box = glm::max(box, Vector2(0.0f));
    // At least 1, which also keeps the clamp of the minimum size valid, as its upper bound may not
    // lie below its lower one.
    const float largest = std::max(style.maxFontSize > 0.0f ? style.maxFontSize : style.fontSize, 1.0f);
    float size = style.bestFit ? largest : std::max(style.fontSize, 1.0f);
    bool whole = BreakLines(fonts, text, box.x, size, style.wrap, layout.lines);
    if (style.bestFit && !(whole && Fits(layout.lines, box, size))) {
        // Halving steps over whole units: the largest size at which it fits, else the smallest.
        float low = std::clamp(style.minFontSize, 1.0f, largest);
        float high = largest;
        std::vector<TextLine> scratch;
        // If even the smallest size does not fit, the search is skipped and that size is used.
        if (BreakLines(fonts, text, box.x, low, style.wrap, scratch) && Fits(scratch, box, low)) {
            while (high - low > 0.5f) {
                // During the search `low` fits and `high` does not. The middle is rounded down to
                // half units: 16 and 33 give 24.5. Rounding can bring it back to `low`, as 16 and
                // 16.9 do, and without the break below the loop would then not end.
                const float middle = std::floor((low + high) * 0.5f * 2.0f) * 0.5f;
                if (middle <= low) break;
                if (BreakLines(fonts, text, box.x, middle, style.wrap, scratch) && Fits(scratch, box, middle))
                    low = middle;
                else
                    high = middle;
            }
        }
        size = low;
        // Broken again because layout.lines still holds the lines of the largest size and
        // `scratch` may hold those of a size that failed.
        whole = BreakLines(fonts, text, box.x, size, style.wrap, layout.lines);
    }
    layout.fontSize = size;
    layout.lineHeight = size;
    // Extent and `fits` are taken before any line is cut, so they describe the whole text, not the
    // part shown.
    layout.extent = Extent(layout.lines, size);
    layout.fits = whole && Fits(layout.lines, box, size);
    layout.splitWord = !whole;
    if (layout.fits || style.overflow == TextOverflow::Overflow) return layout;

    std::size_t shown = layout.lines.size();
    while (shown > 1 && static_cast<float>(shown) * size > box.y + kSlack) --shown;
    const bool cut = shown < layout.lines.size();
    // The first line stays even in a box too low for it, so back() below is valid. At size 20 and
    // height 50, three lines (60) become two (40).
    layout.lines.resize(shown);
    if (style.overflow == TextOverflow::Ellipsis) {
        TextLine& last = layout.lines.back();
        const float dots = fonts.Advance(0x2026, size);
        // The dots are needed when lines below were dropped or when the last line itself is too
        // wide. Characters are then removed from its end until the dots fit or none are left.
        if (cut || last.width > box.x + kSlack) {
            std::size_t end = last.end;
            float width = last.width;
            while (end > last.begin && width + dots > box.x + kSlack) {
                const std::size_t previous = PreviousCharacter(text, last.begin, end);
                width -= fonts.Width(text.substr(previous, end - previous), size);
                end = previous;
            }
            last.end = static_cast<std::uint32_t>(end);
            // The width includes the dots although `end` covers only the text, because the dots
            // are not in the string; `ellipsis` tells the drawing side to add them.
            last.width = width + dots;
            layout.ellipsis = true;
        }
    }
    return layout;
}

}  // namespace eng
