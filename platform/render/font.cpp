/*
 * Finds font files, bakes their glyphs into atlases, and measures and lays out text. Drawing goes
 * from FontCache through BakedFont to LayoutText; measuring goes from FontMetricsCache through
 * FontMetrics to MeasureText and needs no atlas. The two paths share ResolveFontPath, BreakLines
 * and the same range of code points, and they must go on sharing them, or the measured size no
 * longer fits the drawn text. InstallTextMeasure hands the measuring path to text_fit.
 */
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/asset.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

// stb_truetype lives in this file only, kept static so no other copy can clash.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef SAURHUNT_FONTS_DIR
#define SAURHUNT_FONTS_DIR ""
#endif

namespace engine::render_detail {

namespace {
// Glyph and metrics tables are indexed by code point minus kFirst, so 'A' (65) sits at 33. The
// range must keep '?' in it, since every code point outside the range falls back to that entry.
constexpr uint32_t kFirst = 32;
constexpr uint32_t kCount = 224;  // 32..255

// The error_code overload makes a path that cannot be examined count as no file instead of
// throwing.
bool IsFile(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// "fonts/DejaVuSans.ttf" -> "fonts/DejaVuSans-Bold.ttf" and so on.
std::string StyledName(const std::string& font, FontStyle style) {
    // Indexed by the number of the style, so this order and that of FontStyle must change
    // together.
    static const char* const suffix[] = {"", "-Bold", "-Oblique", "-BoldOblique"};
    int i = static_cast<int>(style);
    if (i == 0) return font;
    auto dot = font.rfind('.');
    if (dot == std::string::npos) return font + suffix[i];
    return font.substr(0, dot) + suffix[i] + font.substr(dot);
}

// Looks under the assets folder, then in the build's font folder, then among the system's DejaVu
// fonts; the first file found wins, and an empty result means none was.
std::string ResolveOne(const std::string& font) {
    try {
        std::string underAssets = Assets::FullPath(font);
        if (IsFile(underAssets)) return underAssets;
    } catch (const std::exception&) {
        // A path that leaves the assets folder is never read from there.
        return "";
    }
    // Outside the assets folder only the file name counts: "fonts/DejaVuSans.ttf" is looked for as
    // "DejaVuSans.ttf".
    std::string fileName = std::filesystem::path(font).filename().string();
    std::string buildCopy = SAURHUNT_FONTS_DIR;
    if (!buildCopy.empty() && IsFile(std::filesystem::path(buildCopy) / fileName))
        return (std::filesystem::path(buildCopy) / fileName).string();
    std::filesystem::path system = std::filesystem::path("/usr/share/fonts/truetype/dejavu") / fileName;
    if (IsFile(system)) return system.string();
    return "";
}

// Decodes one UTF-8 sequence; malformed bytes read as '?'.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t b = byte(i);
    // The top bits of the first byte tell how many bytes follow: 110 means one, 1110 two, 11110
    // three. A stray continuation byte matches none of them and gives -1.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    if (extra == 0) {
        ++i;
        return b;
    }
    // A sequence cut off by the end of the string is malformed too. Only one byte is consumed, so
    // decoding picks up again at the next byte and the caller's loop still moves on.
    if (extra < 0 || i + extra >= s.size()) {
        ++i;
        return '?';
    }
    // Keeps the payload bits of the first byte, five for a two-byte sequence. C3 A9 gives 3, then
    // 3 * 64 + 41 = 233, which is é.
    uint32_t cp = b & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xc0) != 0x80) {
            ++i;
            return '?';
        }
        cp = (cp << 6) | (byte(i + k) & 0x3f);
    }
    i += extra + 1;
    return cp;
}
}  // namespace

// A style without a file of its own falls back to the plain font, so bold text is still drawn,
// just not bold.
std::string ResolveFontPath(const std::string& font, FontStyle style) {
    if (style != FontStyle::Normal) {
        std::string styled = ResolveOne(StyledName(font, style));
        if (!styled.empty()) return styled;
    }
    return ResolveOne(font);
}

// On failure pixelSize_ and atlas_ may already have changed, so a font that did not bake is to be
// dropped, as FontCache::Get does.
bool BakedFont::Bake(const std::vector<uint8_t>& fontFile, int pixelSize) {
    stbtt_fontinfo info;
    if (fontFile.empty() ||
        !stbtt_InitFont(&info, fontFile.data(), stbtt_GetFontOffsetForIndex(fontFile.data(), 0)))
        return false;
    pixelSize_ = pixelSize;
    std::vector<stbtt_packedchar> packed(kCount);
    // Start with an atlas about the size the glyphs need and grow it until they fit.
    int side = 128;
    while (side * side < static_cast<int>(kCount) * pixelSize * pixelSize && side < 4096) side *= 2;
    // At 32 pixels the estimate is 224 * 32 * 32 = 229376, so the first try is 512 x 512. Each
    // retry clears the atlas, wiping what a failed pass drew. A loop that runs out leaves side
    // above 4096, which is how the failure is seen below.
    for (; side <= 4096; side *= 2) {
        atlas_.assign(static_cast<size_t>(side) * side, 0);
        stbtt_pack_context pc;
        // One pixel of padding keeps neighbouring glyphs apart, so filtered sampling at a glyph's
        // edge does not pick up the next one.
        if (!stbtt_PackBegin(&pc, atlas_.data(), side, side, 0, 1, nullptr)) return false;
        stbtt_PackSetOversampling(&pc, 1, 1);
        int ok = stbtt_PackFontRange(&pc, fontFile.data(), 0, static_cast<float>(pixelSize), kFirst, kCount,
                                     packed.data());
        stbtt_PackEnd(&pc);
        if (ok) break;
    }
    if (side > 4096) return false;
    // The packer fills rows from the top: the rows below the last glyph hold nothing.
    int used = 1;
    for (const auto& p : packed) used = std::max(used, static_cast<int>(p.y1) + 1);
    // Rounds up to a multiple of four rows, 301 to 304, but never past the square. The atlas is
    // stored row by row from the top, so the resize cuts off only unused rows.
    used = std::min(side, (used + 3) / 4 * 4);
    atlas_.resize(static_cast<size_t>(side) * static_cast<size_t>(used));
    atlas_.shrink_to_fit();
    atlasWidth_ = side;
    atlasHeight_ = used;
    glyphs_.clear();
    for (const auto& p : packed)
        glyphs_.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xadvance, p.xoff2, p.yoff2});
    // Descent is negative for a font reaching below the baseline, which is why line heights are
    // computed as ascent minus descent.
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(desc) * scale;
    lineGap_ = static_cast<float>(gap) * scale;
    return true;
}

// Needs a baked font: callers check that glyphs_ is not empty first.
const BakedFont::Glyph* BakedFont::Find(uint32_t codePoint) const {
    if (codePoint < kFirst || codePoint >= kFirst + kCount) codePoint = '?';
    return &glyphs_[codePoint - kFirst];
}

float BakedFont::Advance(uint32_t codePoint) const {
    return glyphs_.empty() ? 0 : Find(codePoint)->xadvance;
}

// False means there is nothing to draw, but once the font is baked x has still moved on. That is
// how a space takes up room without a quad.
bool BakedFont::Quad(uint32_t codePoint, float& x, float y, GlyphQuad& out) const {
    if (glyphs_.empty()) return false;
    const Glyph& g = *Find(codePoint);
    float w = static_cast<float>(atlasWidth_), h = static_cast<float>(atlasHeight_);
    out = {x + g.xoff, y + g.yoff, x + g.xoff2, y + g.yoff2, g.x0 / w, g.y0 / h, g.x1 / w, g.y1 / h};
    x += g.xadvance;
    return g.x1 > g.x0 && g.y1 > g.y0;
}

// Sizes are rounded and held to 4..160, so 17.4 bakes at 17 and 300 at 160; the scale given to
// LayoutText can make up the difference. The returned pointer belongs to the cache and is good
// until Clear.
const BakedFont* FontCache::Get(const std::string& font, FontStyle style, float pixelSize) {
    int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 160);
    std::string key = font + "#" + std::to_string(static_cast<int>(style));
    // Failures are remembered per font and style, whatever the size, so each is logged once and
    // not looked up again until Clear.
    if (missing_.count(key)) return nullptr;
    auto bakedIt = baked_.find({key, size});
    if (bakedIt != baked_.end()) return bakedIt->second.get();
    std::string path = ResolveFontPath(font, style);
    if (path.empty()) {
        missing_[key] = true;
        Log("Text: font \"" + font + "\" not found under assets/, " + std::string(SAURHUNT_FONTS_DIR) +
            " or /usr/share/fonts/truetype/dejavu/; texts in it are not drawn");
        return nullptr;
    }
    auto fileIt = files_.find(path);
    if (fileIt == files_.end()) {
        // The bytes are kept per path and shared by all sizes and by styles that fell back to the
        // same file. An unreadable file is kept as no bytes, which Bake refuses.
        fileIt = files_.emplace(path, ReadFileBytes(path).value_or(std::vector<uint8_t>{})).first;
    }
    auto baked = std::make_unique<BakedFont>();
    if (!baked->Bake(fileIt->second, size)) {
        missing_[key] = true;
        Log("Text: font file " + path + " cannot be read as a TrueType font; texts in it are not drawn");
        return nullptr;
    }
    ++version_;
    return baked_.emplace(std::make_pair(key, size), std::move(baked)).first->second.get();
}

// Destroys the baked fonts, so pointers from Get must not be used afterwards. The version moves on
// here as it does after each new bake, which shows that the set of fonts changed.
void FontCache::Clear() {
    files_.clear();
    missing_.clear();
    baked_.clear();
    ++version_;
}

namespace {
struct Line {
    std::vector<uint32_t> chars;
    float width = 0;
};

// Splits into lines: explicit breaks, then words that no longer fit `width` (pixels).
// `advance` gives a code point's advance in pixels. Layout and measuring share it, so what
// the layout makes room for is what gets drawn.
template <class Advance>
std::vector<Line> BreakLines(const Advance& advance, const std::string& text, float width, bool wrap) {
    // There is at least one line even for empty text, so the callers' lines.size() - 1 cannot wrap
    // around.
    std::vector<Line> lines(1);
    std::vector<uint32_t> word;
    float wordWidth = 0;
    // Puts the pending word on the last line, or on a new one when it does not fit: with width
    // 100, a line of 60, a space of 5 and a word of 40 make 105, so the word moves down. Runs of
    // blanks shrink to one space and blanks at a line's start vanish. A word wider than the limit
    // is not split.
    auto flushWord = [&] {
        if (word.empty()) return;
        Line& line = lines.back();
        float space = line.chars.empty() ? 0 : advance(' ');
        if (wrap && !line.chars.empty() && line.width + space + wordWidth > width + 0.5f) {
            lines.push_back({});
            space = 0;
        }
        // Fetched again because push_back may have moved the lines, leaving the reference above
        // dangling.
        Line& target = lines.back();
        if (!target.chars.empty()) target.chars.push_back(' ');
        target.chars.insert(target.chars.end(), word.begin(), word.end());
        target.width += space + wordWidth;
        word.clear();
        wordWidth = 0;
    };
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = NextCodePoint(text, i);
        // Skipped so that a "\r\n" pair counts as one break.
        if (cp == '\r') continue;
        if (cp == '\n') {
            flushWord();
            lines.push_back({});
        } else if (cp == ' ' || cp == '\t') {
            flushWord();
        } else {
            word.push_back(cp);
            wordWidth += advance(cp);
        }
    }
    flushWord();
    return lines;
}
}  // namespace

bool FontMetrics::Load(const std::vector<uint8_t>& fontFile) {
    stbtt_fontinfo info;
    if (fontFile.empty() ||
        !stbtt_InitFont(&info, fontFile.data(), stbtt_GetFontOffsetForIndex(fontFile.data(), 0)))
        return false;
    // Per pixel of size, as a BakedFont scales them (the height from ascent to descent).
    float scale = stbtt_ScaleForPixelHeight(&info, 1.0f);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(desc) * scale;
    lineGap_ = static_cast<float>(gap) * scale;
    advances_.assign(kCount, 0);
    inkLeft_.assign(kCount, 0);
    inkRight_.assign(kCount, 0);
    for (uint32_t i = 0; i < kCount; ++i) {
        int advance = 0, bearing = 0, x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        stbtt_GetCodepointHMetrics(&info, static_cast<int>(kFirst + i), &advance, &bearing);
        advances_[i] = static_cast<float>(advance) * scale;
        // A glyph without an outline, such as a space, has no box and keeps its ink at zero.
        if (stbtt_GetCodepointBox(&info, static_cast<int>(kFirst + i), &x0, &y0, &x1, &y1)) {
            inkLeft_[i] = static_cast<float>(x0) * scale;
            inkRight_[i] = static_cast<float>(x1) * scale;
        }
    }
    return true;
}

namespace {
// The same fallback as BakedFont::Find, so a character drawn as '?' is measured as '?'.
size_t MetricsIndex(uint32_t codePoint) {
    if (codePoint < kFirst || codePoint >= kFirst + kCount) codePoint = '?';
    return codePoint - kFirst;
}
}  // namespace

float FontMetrics::Advance(uint32_t codePoint) const {
    return advances_.empty() ? 0 : advances_[MetricsIndex(codePoint)];
}
float FontMetrics::InkLeft(uint32_t codePoint) const {
    return inkLeft_.empty() ? 0 : inkLeft_[MetricsIndex(codePoint)];
}
float FontMetrics::InkRight(uint32_t codePoint) const {
    return inkRight_.empty() ? 0 : inkRight_[MetricsIndex(codePoint)];
}

TextExtent MeasureText(const FontMetrics& font, float pixelSize, const std::string& text, float wrapWidth,
                       bool wrap, float lineSpacing) {
    TextExtent out;
    if (text.empty()) return out;
    auto lines = BreakLines([&](uint32_t cp) { return font.Advance(cp) * pixelSize; }, text, wrapWidth, wrap);
    for (const Line& line : lines) {
        // Ink past either end of the line (rounded out to whole pixels, as the atlas keeps
        // glyphs) needs room too, on both sides since a centred line shares it out.
        float pen = 0, over = 0;
        for (uint32_t cp : line.chars) {
            over = std::max(over, -std::floor((pen + font.InkLeft(cp) * pixelSize)));
            over = std::max(over, std::ceil(pen + font.InkRight(cp) * pixelSize) - line.width);
            pen += font.Advance(cp) * pixelSize;
        }
        out.width = std::max(out.width, line.width + 2 * over);
    }
    out.lines = static_cast<int>(lines.size());
    // The last line adds no gap below it. With ascent 0.8, descent -0.2, gap 0.1, size 20 and
    // spacing 1, three lines take 20 + 2 * 22 = 64 pixels.
    float body = (font.ascent() - font.descent()) * pixelSize;
    float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * pixelSize * lineSpacing;
    out.height = body + lineHeight * static_cast<float>(lines.size() - 1);
    return out;
}

// A null result is stored as well, so a font that failed is not searched for or read again.
const FontMetrics* FontMetricsCache::Get(const std::string& font, FontStyle style) {
    std::string key = font + "#" + std::to_string(static_cast<int>(style));
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second.get();
    std::unique_ptr<FontMetrics> metrics;
    std::string path = ResolveFontPath(font, style);
    if (!path.empty()) {
        metrics = std::make_unique<FontMetrics>();
        if (!metrics->Load(ReadFileBytes(path).value_or(std::vector<uint8_t>{}))) metrics.reset();
    }
    // A font that cannot be found is not drawn (the renderer says so); it needs no room.
    return fonts_.emplace(key, std::move(metrics)).first->second.get();
}

// The callback holds the shared pointer, so the cache lives as long as the callback does and keeps
// its fonts between calls.
void InstallTextMeasure() {
    auto cache = std::make_shared<FontMetricsCache>();
    text_fit::SetMeasure([cache](const Text& text, float pixelSize, float wrapWidth) {
        const FontMetrics* metrics = cache->Get(text.font, text.fontStyle);
        if (!metrics) return TextExtent{};
        return MeasureText(*metrics, pixelSize, text.text, wrapWidth, text.wrap, text.lineSpacing);
    });
}

TextLayout LayoutText(const BakedFont& font, float scale, const std::string& text, const Rect& rect,
                      TextAnchor alignment, float lineSpacing, bool wrap) {
    TextLayout out;
    auto lines = BreakLines([&](uint32_t cp) { return font.Advance(cp) * scale; }, text, rect.width, wrap);
    out.lines = static_cast<int>(lines.size());

    float ascent = font.ascent() * scale;
    float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale * lineSpacing;
    float textHeight =
        (font.ascent() - font.descent()) * scale + lineHeight * static_cast<float>(lines.size() - 1);
    // The anchor's number is row * 3 + column, so 5 is middle right. Reordering TextAnchor would
    // break this.
    int column = static_cast<int>(alignment) % 3;  // left, centre, right
    int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    float top = rect.y + rect.height;              // screen y of the first line's top
    // In a rect 100 high, text 40 high starts 30 lower when centred and 60 lower at the bottom.
    // Text taller than the rect makes the difference negative and rises above its top edge.
    if (row == 1) top -= (rect.height - textHeight) * 0.5f;
    if (row == 2) top -= rect.height - textHeight;

    bool any = false;
    Vector2 lo(0), hi(0);
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float x = rect.x;
        if (column == 1) x += (rect.width - line.width) * 0.5f;
        if (column == 2) x += rect.width - line.width;
        float baseline = top - ascent - lineHeight * static_cast<float>(l);
        // The pen moves in the font's baked pixels; `scale` maps them to the screen.
        float pen = 0;
        for (uint32_t cp : line.chars) {
            BakedFont::GlyphQuad q;
            // Quad moves the pen even when it returns false, so skipping an invisible glyph keeps
            // its advance.
            bool visible = font.Quad(cp, pen, 0, q);
            if (!visible) continue;
            // Glyph offsets are y down from the baseline; the screen is y up.
            TextQuad tq;
            // The glyph's bottom edge is its larger y. With baseline 100, scale 1 and y from -12
            // to 3, the quad starts at 97 and is 15 high.
            tq.screen = {x + q.x0 * scale, baseline - q.y1 * scale, (q.x1 - q.x0) * scale,
                         (q.y1 - q.y0) * scale};
            tq.u0 = q.u0;
            tq.v0 = q.v0;
            tq.u1 = q.u1;
            tq.v1 = q.v1;
            out.quads.push_back(tq);
            Vector2 a = tq.screen.min(), b = tq.screen.max();
            // The first quad sets the bounds outright; otherwise they would stretch to include the
            // origin.
            lo = any ? glm::min(lo, a) : a;
            hi = any ? glm::max(hi, b) : b;
            any = true;
        }
    }
    if (any) out.bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    return out;
}

}  // namespace engine::render_detail
