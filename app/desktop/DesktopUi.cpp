/*
 * Paints the UI's draw items onto ImGui's background list, with OpenGL textures for sprites and
 * one merged font for text. Draw starts at the topmost item that hides the whole window; an image
 * whose name is found in an atlas or among the runtime sprites is drawn from its texture, any
 * other image as plain colour. Characters met while drawing are only noted, and RebuildIfNeeded
 * bakes them into the font atlas afterwards, between ImGui frames. Loading, drawing and
 * destruction all need the GL context to be current.
 */
#include "app/desktop/DesktopUi.h"

// Makes the GL header declare the functions themselves, so it has to stand before the include.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <backends/imgui_impl_opengl3.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RuntimeSprites.h"

namespace app {

namespace {

using eng::DecodeUtf8;
using eng::IsHangul;

// Ranges of the wanted characters, as ImGui takes them: pairs of first and last, ending with 0.
std::vector<unsigned short> RangesOf(const std::bitset<0x10000>& glyphs, bool hangul) {
    // The characters A, B and D give 0x41, 0x42, 0x44, 0x44, 0. Code 0 is left out because it
    // marks the end. Hangul gets a list of its own, since Build loads it from another face of the
    // font file.
    std::vector<unsigned short> ranges;
    for (unsigned code = 1; code < 0x10000; ++code) {
        if (!glyphs[code] || IsHangul(code) != hangul) continue;
        // A code right after the last range's end extends that range instead of opening a new one.
        if (!ranges.empty() && ranges.back() + 1u == code) {
            ranges.back() = static_cast<unsigned short>(code);
        } else {
            ranges.push_back(static_cast<unsigned short>(code));
            ranges.push_back(static_cast<unsigned short>(code));
        }
    }
    ranges.push_back(0);
    return ranges;
}

ImU32 ToColor(eng::Vector4 color) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(color.r, color.g, color.b, std::clamp(color.a, 0.0f, 1.0f)));
}

// Draws an image that has no sprite. Fill method 0 cuts the rectangle along x, 1 along y and 2 as
// a pie; any other method draws it whole.
void DrawImage(ImDrawList& list, const eng::UiDrawItem& item) {
    const ImU32 color = ToColor(item.color);
    eng::UiRect rect = item.rect;
    const eng::Vector2 size = rect.Size();
    const float fill = std::clamp(item.fillAmount, 0.0f, 1.0f);
    if (item.filled && fill <= 0.0f) return;
    // A full pie is simply the rectangle, so it takes this shorter path too.
    if (!item.filled || fill >= 1.0f || item.fillMethod != 2) {
        if (item.filled && item.fillMethod == 0) {
            // Origin 1 keeps the right edge: a rectangle from 100 to 200 filled to 0.25 covers 175
            // to 200, and with another origin 100 to 125.
            if (item.fillOrigin == 1)
                rect.min.x = rect.max.x - size.x * fill;
            else
                rect.max.x = rect.min.x + size.x * fill;
        } else if (item.filled && item.fillMethod == 1) {
            // The screen's y runs down: the bottom is the larger y.
            if (item.fillOrigin == 1)
                rect.max.y = rect.min.y + size.y * fill;
            else
                rect.min.y = rect.max.y - size.y * fill;
        }
        list.AddRectFilled(ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y), color);
        return;
    }
    // A radial fill from the top: a pie cut to the rectangle, in convex slices of at most a quarter turn.
    list.PushClipRect(ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y), true);
    const eng::Vector2 centre = rect.Center();
    // Half the diagonal just reaches the corners; the extra pixel helps cover them where the arc's
    // straight segments fall short of the circle.
    const float radius = glm::length(size) * 0.5f + 1.0f;
    constexpr float kPi = std::numbers::pi_v<float>;
    const float direction = item.fillClockwise ? 1.0f : -1.0f;
    const float sweep = 2.0f * kPi * fill;
    // Angle 0 points right and y runs down, so minus a quarter turn is the top.
    float start = -kPi * 0.5f;
    // ImGui fills only convex shapes here, and a pie past half a turn is not one. A fill of 0.6
    // sweeps 216 degrees: two quarter turns and a slice of 36 degrees.
    for (float done = 0.0f; done < sweep;) {
        const float part = std::min(sweep - done, kPi * 0.5f);
        list.PathLineTo(ImVec2(centre.x, centre.y));
        const float a0 = start + direction * done;
        const float a1 = start + direction * (done + part);
        // Counter-clockwise slices have falling angles. Sorting them keeps the points in clockwise
        // order, which ImGui's filled shapes expect.
        list.PathArcTo(ImVec2(centre.x, centre.y), radius, std::min(a0, a1), std::max(a0, a1), 12);
        list.PathFillConvex(color);
        done += part;
    }
    list.PopClipRect();
}

// A sprite as the draw wants it: the texture and the frame's place in it.
struct SpriteRef {
    ImTextureID texture = nullptr;
    // Borrowed from an atlas or a runtime sprite's cache entry, so it is good only while that
    // entry stays.
    const eng::SpriteFrame* frame = nullptr;
    float atlasWidth = 1.0f;
    float atlasHeight = 1.0f;
};

// A radial fill from the top of a sprite: fan triangles from the centre to the rectangle's edge, with the
// corners among their points so that every triangle lies inside the rectangle (and its sprite's pixels).
void DrawRadialSprite(ImDrawList& list, ImTextureID texture, const eng::UiRect& rect, ImVec2 uv0, ImVec2 uv1,
                      float fill, bool clockwise, ImU32 color) {
    constexpr float kPi = std::numbers::pi_v<float>;
    const eng::Vector2 centre = rect.Center();
    const eng::Vector2 half = rect.Size() * 0.5f;
    // Without an area there is no edge to walk along, and the texture coordinates would divide by
    // zero.
    if (half.x <= 0.0f || half.y <= 0.0f) return;
    // Angles from the top, growing clockwise on screen.
    const auto edgePoint = [&](float angle) {
        const eng::Vector2 direction(std::sin(angle), -std::cos(angle));
        // Distances along the direction to the vertical and the horizontal sides; the nearer one
        // is the edge. With half sizes 50 and 20 at a quarter turn, tx is 50 and ty is FLT_MAX, so
        // the point lies 50 to the right. The threshold avoids dividing by almost nothing.
        const float tx = std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : FLT_MAX;
        const float ty = std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : FLT_MAX;
        return centre + direction * std::min(tx, ty);
    };
    const float sweep = 2.0f * kPi * fill;
    std::vector<float> angles;
    constexpr int kSteps = 48;
    for (int i = 0; i <= kSteps; ++i) angles.push_back(sweep * static_cast<float>(i) / kSteps);
    // Half sizes of 50 and 20 put the top right corner at about 68 degrees, and the others at 112,
    // 248 and 292.
    const float cornerAngle = std::atan2(half.x, half.y);
    // Only corners inside the sweep join. Without them a triangle spanning a corner would cut it
    // off.
    for (float corner : {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2.0f * kPi - cornerAngle})
        if (corner < sweep) angles.push_back(corner);
    std::sort(angles.begin(), angles.end());
    // Texture coordinates follow from where a point lies in the rectangle, so the picture stands
    // still while the fill uncovers it.
    const auto uvOf = [&](eng::Vector2 point) {
        const eng::Vector2 t = (point - rect.min) / rect.Size();
        return ImVec2(uv0.x + (uv1.x - uv0.x) * t.x, uv0.y + (uv1.y - uv0.y) * t.y);
    };
    // A counter-clockwise fill mirrors the shape only. The coordinates are looked up after the
    // mirroring, so the picture itself is not flipped.
    const auto mirrored = [&](eng::Vector2 point) {
        return clockwise ? point : eng::Vector2(2.0f * centre.x - point.x, point.y);
    };
    const int triangles = static_cast<int>(angles.size()) - 1;
    if (triangles <= 0) return;
    list.PushTextureID(texture);
    // The amounts reserved must match what the loop writes. Half a turn has 49 step angles and 2
    // corners, so 50 triangles with 150 indices and 150 vertices.
    list.PrimReserve(triangles * 3, triangles * 3);
    for (int i = 0; i < triangles; ++i) {
        const eng::Vector2 points[3] = {centre, mirrored(edgePoint(angles[i])),
                                        mirrored(edgePoint(angles[i + 1]))};
        for (const eng::Vector2& point : points) {
            // The index goes first, because writing the vertex moves the current index on.
            list.PrimWriteIdx(static_cast<ImDrawIdx>(list._VtxCurrentIdx));
            list.PrimWriteVtx(ImVec2(point.x, point.y), uvOf(point), color);
        }
    }
    list.PopTextureID();
}

// The modes are tried in a fixed order. A sliced sprite returns first and ignores aspect, fill and
// rotation; otherwise the aspect shrinks the rectangle, the fill cuts what is left, and rotation
// applies only to an image that is not filled.
void DrawSprite(ImDrawList& list, const SpriteRef& sprite, const eng::UiDrawItem& item) {
    const ImU32 color = ToColor(item.color);
    const eng::SpriteFrame& frame = *sprite.frame;
    eng::UiRect rect = item.rect;
    // Pixel places become shares of the atlas: a frame at x 64 and 32 wide in an atlas 256 wide
    // runs from 0.25 to 0.375.
    float u0 = static_cast<float>(frame.x) / sprite.atlasWidth;
    float v0 = static_cast<float>(frame.y) / sprite.atlasHeight;
    float u1 = static_cast<float>(frame.x + frame.width) / sprite.atlasWidth;
    float v1 = static_cast<float>(frame.y + frame.height) / sprite.atlasHeight;
    if (item.sliced && frame.HasBorder()) {
        // The border keeps its size in canvas units; a rectangle smaller than both borders shrinks them
        // alike.
        float left = frame.border.x * item.unitScale;
        // The border is stored as left, bottom, right, top in x, y, z, w.
        float bottom = frame.border.y * item.unitScale;
        float right = frame.border.z * item.unitScale;
        float top = frame.border.w * item.unitScale;
        const eng::Vector2 size = rect.Size();
        // Borders of 30 and 30 in a width of 40 shrink by two thirds to 20 each. The middle column
        // then has no width and the loop below skips it.
        const float shrinkX = left + right > size.x ? size.x / (left + right) : 1.0f;
        const float shrinkY = top + bottom > size.y ? size.y / (top + bottom) : 1.0f;
        left *= shrinkX;
        right *= shrinkX;
        top *= shrinkY;
        bottom *= shrinkY;
        const float xs[4] = {rect.min.x, rect.min.x + left, rect.max.x - right, rect.max.x};
        const float ys[4] = {rect.min.y, rect.min.y + top, rect.max.y - bottom, rect.max.y};
        // These use the full border even when it was shrunk above, so a corner's picture is
        // squeezed and not cut.
        const float us[4] = {u0, u0 + frame.border.x / sprite.atlasWidth,
                             u1 - frame.border.z / sprite.atlasWidth, u1};
        // v grows downwards in the atlas, so the top border (w) comes before the bottom one (y).
        const float vs[4] = {v0, v0 + frame.border.w / sprite.atlasHeight,
                             v1 - frame.border.y / sprite.atlasHeight, v1};
        // Nine cells: the corners keep the border's size, the sides stretch one way and the middle
        // stretches both ways.
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    list.AddImage(sprite.texture, ImVec2(xs[i], ys[j]), ImVec2(xs[i + 1], ys[j + 1]),
                                  ImVec2(us[i], vs[j]), ImVec2(us[i + 1], vs[j + 1]), color);
        return;
    }
    if (item.preserveAspect && frame.width > 0 && frame.height > 0) {
        const eng::Vector2 size = rect.Size();
        const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
        // A sprite twice as wide as high in a square of 100 becomes 100 by 50, centred in the
        // square.
        const eng::Vector2 fitted = size.x / size.y > aspect ? eng::Vector2(size.y * aspect, size.y)
                                                             : eng::Vector2(size.x, size.x / aspect);
        const eng::Vector2 centre = rect.Center();
        rect = {centre - fitted * 0.5f, centre + fitted * 0.5f};
    }
    // An image that is not filled counts as full, so a stray fillAmount does not hide it.
    const float fill = item.filled ? std::clamp(item.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (fill <= 0.0f) return;
    if (item.filled && item.fillMethod == 0) {
        if (item.fillOrigin == 1) {
            rect.min.x = rect.max.x - rect.Size().x * fill;
            // The texture is cut by the same share as the rectangle, so the fill uncovers the
            // picture instead of squeezing it.
            u0 = u1 - (u1 - u0) * fill;
        } else {
            rect.max.x = rect.min.x + rect.Size().x * fill;
            u1 = u0 + (u1 - u0) * fill;
        }
    } else if (item.filled && item.fillMethod == 1) {
        // The screen's y runs down, as the atlas's v does: the bottom is the larger y.
        if (item.fillOrigin == 1) {
            rect.max.y = rect.min.y + rect.Size().y * fill;
            v1 = v0 + (v1 - v0) * fill;
        } else {
            rect.min.y = rect.max.y - rect.Size().y * fill;
            v0 = v1 - (v1 - v0) * fill;
        }
    } else if (item.filled && item.fillMethod == 2 && fill < 1.0f) {
        DrawRadialSprite(list, sprite.texture, rect, ImVec2(u0, v0), ImVec2(u1, v1), fill, item.fillClockwise,
                         color);
        return;
    }
    if (item.rotation != 0.0f && !item.filled) {
        // Turned about the centre; the screen's y runs down, so a turn counter-clockwise as seen is negative
        // in screen terms.
        const float radians = item.rotation * 3.14159265f / 180.0f;
        // At 90 degrees c is 0 and sn is 1, so a square's top left corner moves to the bottom
        // left: counter-clockwise as seen.
        const float c = std::cos(radians), sn = std::sin(radians);
        const eng::Vector2 centre = rect.Center();
        const eng::Vector2 half = rect.Size() * 0.5f;
        const auto corner = [&](float dx, float dy) {
            return ImVec2(centre.x + dx * c + dy * sn, centre.y - dx * sn + dy * c);
        };
        // The corners and their texture coordinates both run clockwise from the top left and must
        // stay in step.
        list.AddImageQuad(sprite.texture, corner(-half.x, -half.y), corner(half.x, -half.y), corner(half.x, half.y),
                          corner(-half.x, half.y), ImVec2(u0, v0), ImVec2(u1, v0), ImVec2(u1, v1), ImVec2(u0, v1),
                          color);
        return;
    }
    list.AddImage(sprite.texture, ImVec2(rect.min.x, rect.min.y), ImVec2(rect.max.x, rect.max.y),
                  ImVec2(u0, v0), ImVec2(u1, v1), color);
}

// The lines as the label laid them out (wrapped, best fit, cut), each aligned on its own.
void DrawText(ImDrawList& list, ImFont* font, const eng::UiDrawItem& item) {
    const std::string& text = *item.text;
    // An item without a layout draws nothing; the text pointer was checked by Draw.
    if (!item.layout) return;
    const eng::TextLayout& layout = *item.layout;
    const float size = std::max(item.fontSize, 1.0f);
    // Alignments are numbered along the rows, three to a row: 5 gives row 1 and column 2, the
    // middle right.
    const int alignment = static_cast<int>(item.alignment);
    const int column = alignment % 3;  // left, centre, right
    const int row = alignment / 3;     // upper, middle, lower
    // Sizes in the layout are multiplied by lineScale before they are compared with the item's
    // rectangle.
    const float lineHeight = layout.lineHeight * item.lineScale;
    const float blockHeight = lineHeight * static_cast<float>(layout.lines.size());
    const eng::UiRect& rect = item.rect;
    // A block higher than the rectangle is not cut here: 60 in a height of 40 starts 10 above the
    // top when centred. The item's clip decides what shows.
    float y = row == 0   ? rect.min.y
              : row == 1 ? (rect.min.y + rect.max.y - blockHeight) * 0.5f
                         : rect.max.y - blockHeight;
    const ImU32 color = ToColor(item.color);
    static const char kEllipsis[] = "\xE2\x80\xA6";
    for (std::size_t n = 0; n < layout.lines.size(); ++n) {
        const eng::TextLine& line = layout.lines[n];
        // Lines are byte offsets into the text, so the layout must have been made from this same
        // string.
        const char* first = text.data() + line.begin;
        const char* last = text.data() + line.end;
        const float width = line.width * item.lineScale;
        const float x = column == 0   ? rect.min.x
                        : column == 1 ? (rect.min.x + rect.max.x - width) * 0.5f
                                      : rect.max.x - width;
        // Whole pixels keep the glyphs sharp. y itself keeps its fraction, so the rounding does
        // not add up over the lines.
        const ImVec2 at(std::floor(x), std::floor(y));
        list.AddText(font, size, at, color, first, last);
        if (layout.ellipsis && n + 1 == layout.lines.size()) {
            // Measured from the font at the drawn size, so the ellipsis starts where the glyphs
            // end.
            const float drawn = font->CalcTextSizeA(size, FLT_MAX, 0.0f, first, last).x;
            // One character, but three bytes in UTF-8, hence the end pointer.
            list.AddText(font, size, ImVec2(at.x + drawn, at.y), color, kEllipsis, kEllipsis + 3);
        }
        y += lineHeight;
    }
}

}  // namespace

std::size_t FirstUncoveredItem(const std::vector<eng::UiDrawItem>& items, eng::Vector2 display) {
    const auto covers = [display](const eng::UiRect& rect) {
        return rect.min.x <= 0.0f && rect.min.y <= 0.0f && rect.max.x >= display.x && rect.max.y >= display.y;
    };
    // A sprite never counts as hiding, since its pixels may be see-through. The clip has to cover
    // the window as well, or the items below would show around it.
    const auto hidesAll = [&covers](const eng::UiDrawItem& item) {
        return item.kind == eng::UiDrawItem::Kind::Image && (!item.sprite || item.sprite->empty()) &&
               (!item.filled || item.fillAmount >= 1.0f) && item.color.a >= 1.0f && covers(item.rect) &&
               covers(item.clip);
    };
    // Searches from the top, so the last cover wins: with covers at 2 and 6, drawing starts at 6,
    // the cover included. The index is one too high inside the loop because an unsigned count
    // cannot pass below zero.
    for (std::size_t index = items.size(); index > 0; --index)
        if (hidesAll(items[index - 1])) return index - 1;
    return 0;
}

// Starts with whole blocks of common characters. Chinese characters and Hangul syllables are in
// none of them and enter through Want as texts use them, which keeps the font atlas small.
DesktopFonts::DesktopFonts(UiFontFiles files) : _files(std::move(files)) {
    const auto add = [this](unsigned first, unsigned last) {
        for (unsigned code = first; code <= last; ++code) _glyphs.set(code);
    };
    add(0x20, 0x7E);      // Basic Latin
    add(0xA0, 0x17F);     // Latin-1, Latin Extended-A
    add(0x400, 0x4FF);    // Cyrillic
    add(0x900, 0x97F);    // Devanagari
    add(0x2000, 0x206F);  // general punctuation
    add(0x3000, 0x30FF);  // CJK punctuation, hiragana, katakana
    add(0xFF00, 0xFFEF);  // full-width forms
    _glyphs.set(0xFFFD);
}

void DesktopFonts::Want(const std::string& utf8) {
    // The decoder moves i on, so the loop has no step of its own.
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned code = DecodeUtf8(utf8, i);
        // Control characters need no glyph, and codes from 0x10000 up would lie outside the set. A
        // known character leaves _dirty alone, so repeated text causes no rebuild.
        if (code < 0x20 || code >= 0x10000 || _glyphs[code]) continue;
        _glyphs.set(code);
        _dirty = true;
    }
}

void DesktopFonts::Build() {
    ImGuiIO& io = ImGui::GetIO();
    // Clearing drops all fonts, so pointers taken before a build are no longer valid and the
    // members are set anew below.
    io.Fonts->Clear();
    _default = io.Fonts->AddFontDefault();
    ImFontConfig title;
    title.SizePixels = 52.0f;
    _title = io.Fonts->AddFontDefault(&title);
    ImFontConfig heading;
    heading.SizePixels = 26.0f;
    _heading = io.Fonts->AddFontDefault(&heading);

    _ranges = RangesOf(_glyphs, false);
    _hangulRanges = RangesOf(_glyphs, true);
    std::vector<std::string> missing;
    const auto exists = [&missing](const std::string& file) {
        if (std::filesystem::exists(file)) return true;
        missing.push_back(file);
        return false;
    };
    _ui = nullptr;
    // The atlas keeps the ranges' address until it is built, so they live in members.
    ImFontConfig base;
    base.OversampleH = 1;
    base.PixelSnapH = true;
    if (exists(_files.latin))
        _ui = io.Fonts->AddFontFromFileTTF(_files.latin.c_str(), UiFontPixels, &base, _ranges.data());
    // Also reached when the file exists but ImGui could not load it.
    if (!_ui) {
        // Without the Latin face the default font carries the UI, and the other scripts merge into a copy.
        ImFontConfig fallback;
        fallback.SizePixels = UiFontPixels;
        _ui = io.Fonts->AddFontDefault(&fallback);
    }
    ImFontConfig merge = base;
    // Merging adds glyphs to the font added last. _ui must therefore come after the title and
    // heading fonts and right before these faces.
    merge.MergeMode = true;
    if (exists(_files.devanagari))
        io.Fonts->AddFontFromFileTTF(_files.devanagari.c_str(), UiFontPixels, &merge, _ranges.data());
    if (exists(_files.cjk)) {
        ImFontConfig japanese = merge;
        // The file is a collection, and FontNo picks the face in it: 0 here, 1 for the Hangul
        // below.
        japanese.FontNo = 0;
        io.Fonts->AddFontFromFileTTF(_files.cjk.c_str(), UiFontPixels, &japanese, _ranges.data());
        // A list of size 1 holds only the closing 0, so no Hangul is wanted yet.
        if (_hangulRanges.size() > 1) {
            ImFontConfig korean = merge;
            korean.FontNo = 1;
            io.Fonts->AddFontFromFileTTF(_files.cjk.c_str(), UiFontPixels, &korean, _hangulRanges.data());
        }
    }
    // Reported once, since a rebuild for new characters would find the same files missing again.
    if (!missing.empty() && !_reportedMissing) {
        _reportedMissing = true;
        eng::Log::Warning(fmt::format("UI fonts missing, their scripts fall back to the default font: {}",
                                      fmt::join(missing, ", ")));
    }
    io.Fonts->Build();
    _dirty = false;
}

// The texture holds the old glyph places, so it is thrown away and uploaded again around the
// build. True means the font pointers have changed. This cannot run inside an ImGui frame, where
// the atlas is locked.
bool DesktopFonts::RebuildIfNeeded() {
    if (!_dirty) return false;
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    Build();
    ImGui_ImplOpenGL3_CreateFontsTexture();
    return true;
}

DesktopUi::~DesktopUi() {
    for (Atlas& atlas : _atlases)
        if (atlas.texture) glDeleteTextures(1, &atlas.texture);
    for (auto& [name, runtime] : _runtimeSprites)
        if (runtime.texture) glDeleteTextures(1, &runtime.texture);
}

// Uploads a runtime sprite on first use and keeps its texture under its name. The frame handed
// back points into that cache entry, so it is good only until the entry is erased.
bool DesktopUi::FindRuntimeSprite(const std::string& name, void*& texture, const eng::SpriteFrame*& frame,
                                  float& width, float& height) {
    if (!eng::RuntimeSprites::IsRuntimeName(name)) return false;
    // Textures of sprites the game has let go are dropped whenever the registry changed.
    if (const std::uint64_t generation = eng::RuntimeSprites::Generation();
        generation != _runtimeGeneration) {
        _runtimeGeneration = generation;
        for (auto it = _runtimeSprites.begin(); it != _runtimeSprites.end();) {
            if (!eng::RuntimeSprites::Find(it->first)) {
                if (it->second.texture) glDeleteTextures(1, &it->second.texture);
                // erase gives the next entry; stepping on from the erased one would be invalid.
                it = _runtimeSprites.erase(it);
            } else {
                ++it;
            }
        }
    }
    auto found = _runtimeSprites.find(name);
    if (found == _runtimeSprites.end()) {
        const auto sprite = eng::RuntimeSprites::Find(name);
        if (!sprite) return false;
        RuntimeTexture made;
        glGenTextures(1, &made.texture);
        glBindTexture(GL_TEXTURE_2D, made.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // RGBA rows are multiples of 4 bytes, so they carry no padding. The setting is shared GL
        // state and may have been changed elsewhere.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprite->width, sprite->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     sprite->rgba.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        made.frame.width = sprite->width;
        made.frame.height = sprite->height;
        found = _runtimeSprites.emplace(name, made).first;
    }
    // ImGui's handle is as wide as a pointer here, so the GL name is widened first; the OpenGL
    // backend turns it back when it draws.
    texture = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(found->second.texture));
    // The sprite has a texture to itself, so its own size serves as the atlas size below.
    frame = &found->second.frame;
    width = static_cast<float>(found->second.frame.width);
    height = static_cast<float>(found->second.frame.height);
    return true;
}

void DesktopUi::LoadSprites(const std::filesystem::path& folder) {
    // A second load would leak the textures of the first if they were not deleted here.
    for (Atlas& atlas : _atlases)
        if (atlas.texture) glDeleteTextures(1, &atlas.texture);
    _atlases.clear();
    // Set whatever the folder yields, so Draw does not search a folder without atlases again on
    // each frame.
    _spritesLoaded = true;
    for (eng::SpriteAtlas& sprites : eng::LoadSpriteAtlases(folder)) {
        Atlas atlas;
        glGenTextures(1, &atlas.texture);
        glBindTexture(GL_TEXTURE_2D, atlas.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sprites.width, sprites.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     sprites.pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        // The pixels live on in the texture.
        sprites.pixels = {};
        atlas.sprites = std::move(sprites);
        _atlases.push_back(std::move(atlas));
    }
    std::size_t count = 0;
    for (const Atlas& atlas : _atlases) count += atlas.sprites.sprites.size();
    eng::Log::Info(
        fmt::format("UI sprites: {} from {} atlases in {}", count, _atlases.size(), folder.string()));
}

void DesktopUi::Draw(const std::vector<eng::UiDrawItem>& items) {
    // The background list lies beneath all ImGui windows, so the debug panels stay on top of the
    // game's UI.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    ImFont* font = _fonts.Ui();
    // The first item's node is the way to the world and its content folder. With no items, or no
    // node on the first, loading waits for a later call.
    if (!_spritesLoaded && !items.empty() && items.front().node) {
        // The atlases are content: they lie in the folder the game reads its content from.
        const std::filesystem::path root =
            items.front().node->GetWorld().Service<eng::Localization>().ContentRoot();
        LoadSprites(root / "ui");
    }
    const auto findSprite = [this](const std::string* name, SpriteRef& out) {
        // Atlases are searched in the order they were loaded and the first match wins; runtime
        // sprites come last.
        if (!name || name->empty()) return false;
        for (const Atlas& atlas : _atlases) {
            if (const eng::SpriteFrame* frame = atlas.sprites.Find(*name)) {
                out.texture = reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(atlas.texture));
                out.frame = frame;
                out.atlasWidth = static_cast<float>(atlas.sprites.width);
                out.atlasHeight = static_cast<float>(atlas.sprites.height);
                return true;
            }
        }
        return FindRuntimeSprite(*name, out.texture, out.frame, out.atlasWidth, out.atlasHeight);
    };
    // The software renderer would still pay for every pixel of the windows under the loading screen.
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    for (std::size_t index = FirstUncoveredItem(items, eng::Vector2(display.x, display.y));
         index < items.size(); ++index) {
        const eng::UiDrawItem& item = items[index];
        if (item.color.a <= 0.0f || item.clip.IsEmpty()) continue;
        // Only images are skipped for an empty rectangle: text may run past its own.
        if (item.kind == eng::UiDrawItem::Kind::Image && item.rect.IsEmpty()) continue;
        // Cuts to the overlap with the clip already in force. It is popped at the end of the pass,
        // so nothing in between may leave the loop body early.
        list.PushClipRect(ImVec2(item.clip.min.x, item.clip.min.y), ImVec2(item.clip.max.x, item.clip.max.y),
                          true);
        SpriteRef sprite;
        // The name is inserted only after the search failed, and insert reports true only the
        // first time, so a missing sprite is logged once and not on each frame.
        if (item.kind == eng::UiDrawItem::Kind::Image && item.sprite && !item.sprite->empty() &&
            !findSprite(item.sprite, sprite) && _reportedMissing.insert(*item.sprite).second)
            eng::Log::Warning(
                fmt::format("UI sprite '{}' is in no atlas of content/ui; '{}' shows its colour",
                            *item.sprite, item.node ? item.node->Path() : std::string()));
        // An image with no sprite name fails the search as well and is drawn as plain colour.
        if (item.kind == eng::UiDrawItem::Kind::Image && findSprite(item.sprite, sprite)) {
            DrawSprite(list, sprite, item);
        } else if (item.kind == eng::UiDrawItem::Kind::Image) {
            DrawImage(list, item);
        } else if (item.text) {
            // Noted before drawing: a new character shows ImGui's fallback glyph now and its own,
            // if a face has it, after the next rebuild.
            _fonts.Want(*item.text);
            DrawText(list, font, item);
        }
        list.PopClipRect();
    }
}

}  // namespace app
