// Text layout with a real font: wrapping, alignment and the glyph atlas.
#include "platform/render/font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/core/log.h"

using namespace engine;
using namespace engine::render_detail;

namespace {

// Lays out short strings with a real TrueType font and checks line counts, glyph boxes and atlas
// coordinates against loose ranges rather than exact pixels. The fixture asks its own cache for
// the font at 20 pixels before a test body runs, and LayoutText then turns that font, a string and
// a rectangle into quads, bounds and a line count. The tests hold the font by plain pointer and do
// not free it. The last two tests do without the fixture: they look at missing fonts and at how a
// font path is resolved.
class FontLayout : public ::testing::Test {
protected:
    void SetUp() override {
        font_ = cache_.Get("fonts/DejaVuSans.ttf", FontStyle::Normal, 20);
        // A skip in SetUp also keeps the test body from running, which is why the bodies can use
        // font_ without a null check.
        if (!font_) GTEST_SKIP() << "DejaVu Sans not found (install fonts-dejavu-core)";
    }
    FontCache cache_;
    const BakedFont* font_ = nullptr;
};

TEST_F(FontLayout, AtlasHoldsGlyphCoverage) {
    EXPECT_EQ(font_->pixelSize(), 20);
    EXPECT_GT(font_->ascent(), 10);
    EXPECT_LT(font_->descent(), 0);
    int covered = 0;
    // The comparison adds 0 or 1, so this counts the pixels with more than about half coverage.
    for (uint8_t v : font_->atlas()) covered += v > 128;
    EXPECT_GT(covered, 1000);
    EXPECT_GT(font_->Advance('W'), font_->Advance('i'));
    // The same font at the same size comes from the cache.
    EXPECT_EQ(cache_.Get("fonts/DejaVuSans.ttf", FontStyle::Normal, 20.2f), font_);
}

// The atlas ends at its last row of glyphs: every glyph lies inside it, and no more than the
// rounding's few rows lie below the lowest one.
TEST_F(FontLayout, AtlasIsAsTallAsItsGlyphs) {
    for (int size : {8, 20, 48, 160}) {
        SCOPED_TRACE(size);
        const BakedFont* font =
            cache_.Get("fonts/DejaVuSans.ttf", FontStyle::Normal, static_cast<float>(size));
        ASSERT_TRUE(font);
        // The atlas holds one byte per pixel. The width is widened before the multiplication so
        // that the product is not computed as an int.
        ASSERT_EQ(font->atlas().size(), static_cast<size_t>(font->atlasWidth()) * font->atlasHeight());
        EXPECT_LE(font->atlasHeight(), font->atlasWidth());
        float lowest = 0;
        // Codes 32 to 255 take in the printable Latin-1 characters; those for which Quad returns
        // false are passed over.
        for (uint32_t c = 32; c < 256; ++c) {
            float x = 0;
            BakedFont::GlyphQuad q;
            if (!font->Quad(c, x, 0, q)) continue;
            EXPECT_GE(std::min(q.v0, q.v1), 0.0f) << c;
            EXPECT_LE(std::max(q.v0, q.v1), 1.0f) << c;
            // A v coordinate is a fraction of the atlas height, so multiplying gives a row: 0.5 in
            // an atlas 128 high is row 64. The larger of v0 and v1 is used so that the check does
            // not depend on which way up the quad is.
            lowest = std::max(lowest, std::max(q.v0, q.v1) * static_cast<float>(font->atlasHeight()));
        }
        EXPECT_GE(lowest, static_cast<float>(font->atlasHeight() - 5));
    }
}

TEST_F(FontLayout, LongTextWrapsInANarrowRectangle) {
    std::string text = "Kill and Eat 5 Animals to Complete the Level.";
    // The 1 after the font is the scale, the 1 after the anchor is the line spacing, and the last
    // argument turns wrapping on.
    TextLayout wide = LayoutText(*font_, 1, text, {0, 0, 2000, 100}, TextAnchor::UpperLeft, 1, true);
    TextLayout narrow = LayoutText(*font_, 1, text, {0, 0, 150, 300}, TextAnchor::UpperLeft, 1, true);
    TextLayout unwrapped = LayoutText(*font_, 1, text, {0, 0, 150, 300}, TextAnchor::UpperLeft, 1, false);
    EXPECT_EQ(wide.lines, 1);
    EXPECT_GT(narrow.lines, 2);
    EXPECT_EQ(unwrapped.lines, 1);
    // Wrapped lines stay inside the width; every glyph of the text is drawn either way.
    EXPECT_LE(narrow.bounds.x + narrow.bounds.width, 150.5f);
    EXPECT_GT(unwrapped.bounds.width, 150);
    EXPECT_EQ(narrow.quads.size(), wide.quads.size());
    // Lines go down from the top of the rectangle.
    EXPECT_LE(narrow.bounds.y + narrow.bounds.height, 300.5f);
    // y grows upwards: the rectangle's top edge is at 0 + 300, so the first line has to reach into
    // the top 20 units.
    EXPECT_GT(narrow.bounds.y + narrow.bounds.height, 280);
}

// One anchor and where the middle of the glyphs' box should land. The rectangle's own middle is
// (100 + 400 / 2, 50 + 100 / 2) = (300, 100); a negative value leaves that axis unchecked.
struct AlignCase {
    const char* name;
    TextAnchor anchor;
    float expectCentreX;  // of the glyphs' box, in a 400 x 100 rectangle at (100, 50)
    float expectCentreY;
};

class Alignment : public FontLayout, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(Alignment, GlyphsSitWhereTheAnchorSays) {
    const AlignCase& c = GetParam();
    TextLayout t = LayoutText(*font_, 1, "Level 3", {100, 50, 400, 100}, c.anchor, 1, true);
    Vector2 centre = t.bounds.center();
    // UpperCenter, for example, gives 300 and -1, so its x is compared and its y is not.
    // LowerRight gives -1 twice and is held only to the left and right limits below.
    if (c.expectCentreX >= 0) {
        EXPECT_NEAR(centre.x, c.expectCentreX, 3);
    }
    if (c.expectCentreY >= 0) {
        // The tolerance is wider than for x because "Level 3" has no letter reaching below the
        // baseline, so the middle of its glyphs need not be the middle of the line.
        EXPECT_NEAR(centre.y, c.expectCentreY, 6);
    }
    EXPECT_GE(t.bounds.x, 100 - 1);
    EXPECT_LE(t.bounds.x + t.bounds.width, 500 + 1);
}

// The lambda turns the case's name into the test's suffix, so names have to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Anchors, Alignment,
                         ::testing::Values(AlignCase{"MiddleCenter", TextAnchor::MiddleCenter, 300, 100},
                                           AlignCase{"UpperCenter", TextAnchor::UpperCenter, 300, -1},
                                           AlignCase{"MiddleLeft", TextAnchor::MiddleLeft, -1, 100},
                                           AlignCase{"LowerRight", TextAnchor::LowerRight, -1, -1}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(FontLayout, EdgesFollowTheAnchor) {
    Rect r{100, 50, 400, 100};
    TextLayout left = LayoutText(*font_, 1, "Hunt", r, TextAnchor::UpperLeft, 1, true);
    TextLayout right = LayoutText(*font_, 1, "Hunt", r, TextAnchor::LowerRight, 1, true);
    EXPECT_NEAR(left.bounds.x, 100, 3);
    EXPECT_NEAR(right.bounds.x + right.bounds.width, 500, 3);
    // With y upwards, the text at the upper anchor has the larger y.
    EXPECT_GT(left.bounds.y, right.bounds.y + 40);
}

TEST_F(FontLayout, ScaleAndLineSpacingGrowTheText) {
    TextLayout one = LayoutText(*font_, 1, "A\nB", {0, 0, 400, 400}, TextAnchor::UpperLeft, 1, true);
    TextLayout big = LayoutText(*font_, 2, "A\nB", {0, 0, 400, 400}, TextAnchor::UpperLeft, 1, true);
    TextLayout spaced = LayoutText(*font_, 1, "A\nB", {0, 0, 400, 400}, TextAnchor::UpperLeft, 2, true);
    EXPECT_EQ(one.lines, 2);
    EXPECT_NEAR(big.bounds.height, one.bounds.height * 2, 4);
    // Two lines have one gap between them, so doubling the spacing adds about one line height,
    // which is more than 15 at this 20 pixel size.
    EXPECT_GT(spaced.bounds.height, one.bounds.height + 15);
}

TEST_F(FontLayout, CharactersOutsideTheAtlasShowAsQuestionMarks) {
    // These three bytes are the UTF-8 form of U+20AC, the euro sign, which lies above 255. They
    // have to decode to one character, hence one quad and not three.
    TextLayout odd = LayoutText(*font_, 1, "\xe2\x82\xac", {0, 0, 400, 100}, TextAnchor::UpperLeft, 1, true);
    TextLayout q = LayoutText(*font_, 1, "?", {0, 0, 400, 100}, TextAnchor::UpperLeft, 1, true);
    ASSERT_EQ(odd.quads.size(), 1u);
    // An equal left edge in the atlas means that both quads show the same glyph.
    EXPECT_FLOAT_EQ(odd.quads[0].u0, q.quads[0].u0);
    // Latin-1 letters are in the atlas: one glyph each, not a question mark.
    TextLayout e = LayoutText(*font_, 1, "\xc3\xa9", {0, 0, 400, 100}, TextAnchor::UpperLeft, 1, true);
    ASSERT_EQ(e.quads.size(), 1u);
    EXPECT_NE(e.quads[0].u0, q.quads[0].u0);
    // A cut-off sequence is one question mark, not a crash.
    TextLayout cut = LayoutText(*font_, 1, "\xe2\x82", {0, 0, 400, 100}, TextAnchor::UpperLeft, 1, true);
    // Only a lower bound is checked, so a decoder that draws one mark per stray byte passes as
    // well.
    EXPECT_GE(cut.quads.size(), 1u);
}

TEST(FontCacheMissing, UnknownFontIsReportedOnceAndDrawsNothing) {
    FontCache cache;
    LogCapture log;
    EXPECT_EQ(cache.Get("fonts/NoSuchFont.ttf", FontStyle::Normal, 12), nullptr);
    EXPECT_EQ(cache.Get("fonts/NoSuchFont.ttf", FontStyle::Normal, 16), nullptr);
    // Two sizes of one missing path give a single line, so the report goes by path and not by
    // size. This is an ASSERT because the next line reads the first entry.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_NE(log.Lines()[0].find("fonts/NoSuchFont.ttf"), std::string::npos);
}

TEST(FontResolve, BoldStyleUsesTheBoldFileBesideTheRegularOne) {
    std::string regular = ResolveFontPath("fonts/DejaVuSans.ttf", FontStyle::Normal);
    if (regular.empty()) GTEST_SKIP() << "DejaVu Sans not found";
    std::string bold = ResolveFontPath("fonts/DejaVuSans.ttf", FontStyle::Bold);
    // Only the file name is looked for, since the folder in front of it depends on where the fonts
    // are installed.
    EXPECT_NE(bold.find("DejaVuSans-Bold.ttf"), std::string::npos) << bold;
    // A path that would leave the assets folder is never read.
    EXPECT_EQ(ResolveFontPath("../../etc/passwd", FontStyle::Normal), "");
}

}  // namespace
