// Fonts for UI texts: TrueType files baked into glyph atlases (one per pixel size) and the
// layout of a text in a rectangle. CPU only; the renderer uploads the atlases.
//
// Where a font file is found, in order: the path under assets/ (e.g. "fonts/DejaVuSans.ttf"),
// then the copy the build makes of the system's DejaVu fonts (SAURHUNT_FONTS_DIR), then
// /usr/share/fonts/truetype/dejavu/ with the same file name. Bold and italic styles use the
// "-Bold", "-Oblique" and "-BoldOblique" files beside the regular one when they exist.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/text_fit.h"

namespace engine::render_detail {

// The file a font name resolves to, or "" when none is found (see above).
std::string ResolveFontPath(const std::string& font, FontStyle style);

// Code points 32..255 (ASCII and Latin-1) rendered at one pixel size.
class BakedFont {
public:
    // False when the file cannot be read or is no font.
    bool Bake(const std::vector<uint8_t>& fontFile, int pixelSize);

    int pixelSize() const { return pixelSize_; }
    int atlasWidth() const { return atlasWidth_; }
    int atlasHeight() const { return atlasHeight_; }
    // One byte of coverage per texel, top row first.
    const std::vector<uint8_t>& atlas() const { return atlas_; }
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // negative: below the baseline
    float lineGap() const { return lineGap_; }
    float Advance(uint32_t codePoint) const;

    struct GlyphQuad {
        // Pixels, y down from the baseline's origin.
        float x0, y0, x1, y1;
        float u0, v0, u1, v1;
    };
    // Places the glyph at pen (x, y) (y down) and moves the pen on.
    bool Quad(uint32_t codePoint, float& x, float y, GlyphQuad& out) const;

private:
    struct Glyph {
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xadvance, xoff2, yoff2;
    };
    const Glyph* Find(uint32_t codePoint) const;
    int pixelSize_ = 0;
    int atlasWidth_ = 0;
    int atlasHeight_ = 0;
    std::vector<uint8_t> atlas_;
    std::vector<Glyph> glyphs_;  // code points 32..255
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// Atlases by font file and pixel size, built on first use.
class FontCache {
public:
    // The font for a Text's font name and style at `pixelSize` (rounded, 4..160); none when
    // no file is found (logged once per name).
    const BakedFont* Get(const std::string& font, FontStyle style, float pixelSize);
    // Bumped each time an atlas is added.
    uint64_t version() const { return version_; }
    void Clear();

private:
    std::map<std::string, std::vector<uint8_t>> files_;  // by resolved path
    std::map<std::string, bool> missing_;
    std::map<std::pair<std::string, int>, std::unique_ptr<BakedFont>> baked_;
    uint64_t version_ = 0;
};

// A font's measures without an atlas, per pixel of size: the same advances and heights a
// BakedFont of any size gives, for the layout to know how much room a text takes.
class FontMetrics {
public:
    bool Load(const std::vector<uint8_t>& fontFile);
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float Advance(uint32_t codePoint) const;
    // Where the glyph's ink starts and ends from its pen position (it may reach past its
    // advance on either side: a J's tail, an italic's lean).
    float InkLeft(uint32_t codePoint) const;
    float InkRight(uint32_t codePoint) const;

private:
    std::vector<float> advances_, inkLeft_, inkRight_;  // code points 32..255
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// By font name and style; none for a font that is not found.
class FontMetricsCache {
public:
    const FontMetrics* Get(const std::string& font, FontStyle style);

private:
    std::map<std::string, std::unique_ptr<FontMetrics>> fonts_;
};

// The room `text` takes at `pixelSize`, broken into lines as LayoutText breaks them.
TextExtent MeasureText(const FontMetrics& font, float pixelSize, const std::string& text, float wrapWidth,
                       bool wrap, float lineSpacing);
// Gives the UI's layout (text_fit.h) these fonts to measure with.
void InstallTextMeasure();

struct TextQuad {
    Rect screen;           // pixels, origin lower-left
    float u0, v0, u1, v1;  // atlas coordinates, v down
};
struct TextLayout {
    std::vector<TextQuad> quads;
    int lines = 0;
    // The box the glyphs cover in screen pixels (zero size when nothing is drawn).
    Rect bounds;
};
// Lays out `text` (UTF-8, '\n' breaks lines) inside `rect` (screen pixels) with the font
// drawn at `scale` times its baked size.
TextLayout LayoutText(const BakedFont& font, float scale, const std::string& text, const Rect& rect,
                      TextAnchor alignment, float lineSpacing, bool wrap);

}  // namespace engine::render_detail
