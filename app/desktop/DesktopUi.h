#pragma once

#include <bitset>
#include <string>
#include <vector>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>

#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiTree.h"

struct ImFont;

namespace app {

// Where the desktop finds its text fonts: the same files the UI measures text with.
using UiFontFiles = eng::UiFontFiles;

// The ImGui fonts of the window: ImGui's own for the panels, two larger ones for the loading screen, and
// the UI font, Noto Sans with Devanagari and CJK merged in. The atlas holds Latin, Cyrillic, Devanagari and
// kana from the start and grows by every other character the UI draws (CJK ideographs and Hangul come as
// the texts need them), rebuilt between frames. A missing file is logged once and its scripts fall back to
// ImGui's default font. ImGui does no text shaping: Devanagari conjuncts and vowel signs are drawn as
// separate glyphs, and right-to-left text is not reordered.
class DesktopFonts {
public:
    explicit DesktopFonts(UiFontFiles files = {});

    // Builds the atlas; call with an ImGui context, before the first frame (and the renderer's font texture).
    void Build();
    // Notes the characters of a text; ones the atlas lacks make RebuildIfNeeded rebuild it.
    void Want(const std::string& utf8);
    // Rebuilds the atlas and the renderer's font texture when characters were wanted; between frames.
    bool RebuildIfNeeded();

    ImFont* Title() const { return _title; }
    ImFont* Heading() const { return _heading; }
    // The UI font, or ImGui's default when no UI font file is there.
    ImFont* Ui() const { return _ui ? _ui : _default; }
    // The size the UI font is rasterised at; other sizes are scaled from it.
    static constexpr float UiFontPixels = eng::FontSet::RasterPixels;

private:
    UiFontFiles _files;
    std::bitset<0x10000> _glyphs;
    bool _dirty = false;
    bool _reportedMissing = false;
    std::vector<unsigned short> _ranges;
    std::vector<unsigned short> _hangulRanges;
    ImFont* _default = nullptr;
    ImFont* _title = nullptr;
    ImFont* _heading = nullptr;
    ImFont* _ui = nullptr;
};

// The first item of a draw list that shows on a display of that size (pixels): everything before an opaque
// plain panel over the whole display (the loading screen) is hidden by it; 0 when nothing covers it all.
std::size_t FirstUncoveredItem(const std::vector<eng::UiDrawItem>& items, eng::Vector2 display);

// Draws the UI tree's draw list with ImGui's background draw list (under the debug panels), in the tree's
// order: images as their sprites from the UI atlases (content/ui, read at the first draw: simple, sliced,
// filled, tinted by their colour) or coloured rectangles where they name none, texts in the UI font as the
// labels laid them out. Needs the GL context current while it draws and when it goes.
class DesktopUi {
public:
    explicit DesktopUi(DesktopFonts& fonts) : _fonts(fonts) {}
    ~DesktopUi();
    DesktopUi(const DesktopUi&) = delete;
    DesktopUi& operator=(const DesktopUi&) = delete;

    void Draw(const std::vector<eng::UiDrawItem>& items);
    // Reads the atlases of a folder into textures, replacing any read before.
    void LoadSprites(const std::filesystem::path& folder);

private:
    struct Atlas {
        unsigned texture = 0;
        eng::SpriteAtlas sprites;
    };
    // Pictures the game made while running (eng::RuntimeSprites), one texture each.
    struct RuntimeTexture {
        unsigned texture = 0;
        eng::SpriteFrame frame;
    };
    bool FindRuntimeSprite(const std::string& name, void*& texture, const eng::SpriteFrame*& frame,
                           float& width, float& height);

    DesktopFonts& _fonts;
    std::vector<Atlas> _atlases;
    std::map<std::string, RuntimeTexture> _runtimeSprites;
    std::uint64_t _runtimeGeneration = 0;
    bool _spritesLoaded = false;
    std::set<std::string> _reportedMissing;
};

}  // namespace app
