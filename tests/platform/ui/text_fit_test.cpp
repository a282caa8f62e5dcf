// The room the layout makes for larger text, on small trees with a stand-in font whose every
// character is half its size wide and whose lines are its size high: a text that fits is
// left alone, one that does not wraps and its box, its parent and the rows after it make
// room, it grows away from the edge its alignment holds, and what would no longer fit the
// screen shrinks into it.
#include "platform/ui/text_fit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using namespace uitest;

namespace {

// Words wrap greedily at the width, as the renderer's layout does.
TextExtent HalfWidthFont(const Text& text, float px, float wrapWidth) {
    TextExtent e;
    float line = 0;
    int lines = 1;
    size_t start = 0;
    while (start <= text.text.size()) {
        size_t end = text.text.find(' ', start);
        if (end == std::string::npos) end = text.text.size();
        float word = static_cast<float>(end - start) * px * 0.5f;
        float withSpace = line > 0 ? line + px * 0.5f + word : word;
        if (text.wrap && line > 0 && withSpace > wrapWidth + 0.5f) {
            e.width = std::max(e.width, line);
            line = word;
            ++lines;
        } else {
            line = withSpace;
        }
        start = end + 1;
    }
    e.width = std::max(e.width, line);
    e.lines = lines;
    e.height = static_cast<float>(lines) * px;
    return e;
}

nlohmann::json Label(const std::string& text, int size, const char* align = "MiddleCenter",
                     bool wrap = true) {
    return {{"type", "Text"}, {"text", text}, {"fontSize", size}, {"alignment", align}, {"wrap", wrap}};
}

Rect RectOf(const std::string& path) {
    GameObject* o = GameObject::Find(path);
    EXPECT_NE(o, nullptr) << path;
    return o ? o->GetComponent<RectTransform>()->canvasRect() : Rect{};
}

struct TextFit : UIWorld {
    TextFit() { text_fit::SetMeasure(&HalfWidthFont); }
    ~TextFit() override {
        text_fit::SetMeasure(nullptr);
        Text::sizeScale = 1;
    }
    // Lays the canvas out at a text size.
    void At(float scale) {
        Text::sizeScale = scale;
        world.Step(kDt);
    }
};

TEST_F(TextFit, TextThatFitsMovesNothing) {
    Load({CanvasEntry("Canvas", {Element("Box", {0, 0}, {300, 100}, {ImageOf()},
                                         {Element("Label", {0, 0}, {200, 40}, {Label("OK", 20)})})})});
    for (float scale : {1.0f, 2.0f}) {
        At(scale);
        for (const char* path : {"/Canvas/Box", "/Canvas/Box/Label"})
            EXPECT_EQ(GameObject::Find(path)->GetComponent<RectTransform>()->fit, RectTransform::Fit{})
                << path << " at " << scale;
    }
}

// Rows 280 x 40, 20 apart, in a panel with 20 of margin above and below: at twice the size
// each caption wraps to two lines, each row grows to 80, the rows keep their gaps and the
// panel its margins.
TEST_F(TextFit, AListsRowsGrowRoundTheirWrappedTextAndMoveApart) {
    JsonList rows;
    for (int i = 0; i < 3; ++i)
        rows.push_back(Element("Row" + std::to_string(i), {0, 60.0f - 60.0f * static_cast<float>(i)},
                               {280, 40}, {ImageOf()},
                               {Stretched("Caption", {Label("AAAAA BBBBB CCCCC", 16)})}));
    Load({CanvasEntry("Canvas", {Element("Panel", {0, 0}, {300, 200}, {ImageOf()}, rows)})});
    At(1);
    EXPECT_FLOAT_EQ(RectOf("/Canvas/Panel").height, 200);
    At(2.5f);  // 40 px: "AAAAA BBBBB" is 220 wide, "CCCCC" goes on a second line
    const Rect panel = RectOf("/Canvas/Panel");
    EXPECT_FLOAT_EQ(panel.height, 3 * 80 + 2 * 20 + 2 * 20);
    EXPECT_FLOAT_EQ(panel.width, 300);
    float above = panel.y + panel.height - 20;
    for (int i = 0; i < 3; ++i) {
        const Rect row = RectOf("/Canvas/Panel/Row" + std::to_string(i));
        EXPECT_FLOAT_EQ(row.height, 80) << i;
        EXPECT_FLOAT_EQ(row.y + row.height, above) << "row " << i << " keeps its gap";
        EXPECT_FLOAT_EQ(row.x, panel.x + 10) << i;
        above = row.y - 20;
    }
}

struct GrowCase {
    const char* alignment;
    // Which edges stay: left, right, bottom, top.
    bool left, right, bottom, top;
};

class TextGrowth : public TextFit, public ::testing::WithParamInterface<GrowCase> {};

// "AAAAAAAAAA" unwrapped in a 100 x 20 box at 40 px: 200 wide and 40 high.
TEST_P(TextGrowth, ATextGrowsAwayFromTheEdgeItsAlignmentHolds) {
    const GrowCase& c = GetParam();
    Load({CanvasEntry("Canvas",
                      {Element("Label", {0, 0}, {100, 20}, {Label("AAAAAAAAAA", 20, c.alignment, false)})})});
    At(1);
    const Rect before = RectOf("/Canvas/Label");
    At(2);
    const Rect after = RectOf("/Canvas/Label");
    EXPECT_FLOAT_EQ(after.width, 200);
    EXPECT_FLOAT_EQ(after.height, 40);
    const float cx = before.x + before.width / 2, cy = before.y + before.height / 2;
    EXPECT_FLOAT_EQ(c.left    ? after.x
                    : c.right ? after.x + after.width
                              : after.x + after.width / 2,
                    c.left    ? before.x
                    : c.right ? before.x + before.width
                              : cx);
    EXPECT_FLOAT_EQ(c.bottom ? after.y
                    : c.top  ? after.y + after.height
                             : after.y + after.height / 2,
                    c.bottom ? before.y
                    : c.top  ? before.y + before.height
                             : cy);
}

INSTANTIATE_TEST_SUITE_P(Alignments, TextGrowth,
                         ::testing::Values(GrowCase{"MiddleLeft", true, false, false, false},
                                           GrowCase{"MiddleRight", false, true, false, false},
                                           GrowCase{"MiddleCenter", false, false, false, false},
                                           GrowCase{"UpperLeft", true, false, false, true},
                                           GrowCase{"LowerRight", false, true, true, false}));

// A box whose text needs more height than the screen has is shrunk into it, text and all:
// the font shrinks with the box, so the text still fits.
TEST_F(TextFit, WhatTheScreenCannotHoldShrinksIntoIt) {
    std::string words = "AAAA";
    for (int i = 0; i < 40; ++i) words += " AAAA";
    Load({CanvasEntry("Canvas", {Element("Box", {0, 0}, {400, 600}, {ImageOf()},
                                         {Stretched("Body", {Label(words, 20)})})})});
    At(2);  // 40 px: four words a line, 11 lines of 40: 440 high; at 80 px, 21 lines: 1680
    EXPECT_FLOAT_EQ(RectOf("/Canvas/Box").height, 600) << "it still fits";
    At(4);
    const Rect box = RectOf("/Canvas/Box");
    const Text* body = GameObject::Find("/Canvas/Box/Body")->GetComponent<Text>();
    EXPECT_LE(box.y + box.height, 720 - 8 + 0.01f);
    EXPECT_GE(box.y, 8 - 0.01f);
    EXPECT_LT(body->drawScale(), 4);
    const Rect r = body->GetComponent<RectTransform>()->canvasRect();
    const TextExtent e = HalfWidthFont(*body, body->pixelFontSize(), r.width);
    EXPECT_LE(e.height, r.height + 0.01f) << "the shrunk text fits its shrunk box";
}

// A label and its shadow overlap as drawn and keep doing so; a marker that code places is
// neither moved nor in the way of the label below it.
TEST_F(TextFit, WhatOverlapsByDesignAndWhatCodePlacesStayPut) {
    nlohmann::json marker = Element("Marker", {0, -30}, {50, 50}, {ImageOf()});
    marker["components"][0]["placedByCode"] = true;
    Load({CanvasEntry("Canvas",
                      {Element("Panel", {0, 0}, {400, 200}, {ImageOf()},
                               {Element("TitleShadow", {2, 48}, {300, 40}, {Label("AAAA BBBB", 20)}),
                                Element("Title", {0, 50}, {300, 40}, {Label("AAAA BBBB", 20)}), marker})})});
    At(1);
    const Rect markerBefore = RectOf("/Canvas/Panel/Marker");
    At(4);  // 80 px: two lines of 80
    const Rect title = RectOf("/Canvas/Panel/Title"), shadow = RectOf("/Canvas/Panel/TitleShadow");
    EXPECT_FLOAT_EQ(title.height, 160);
    EXPECT_FLOAT_EQ(shadow.x - title.x, 2);
    EXPECT_FLOAT_EQ(shadow.y - title.y, -2);
    EXPECT_EQ(RectOf("/Canvas/Panel/Marker"), markerBefore) << "the title grew over it and it stayed";
}

// A box laid on the screen wider than the screen wraps its text at the screen's width.
TEST_F(TextFit, ABoxWiderThanTheScreenWrapsAtTheScreensWidth) {
    std::string words = "AAAAAAAA";
    for (int i = 0; i < 9; ++i) words += " AAAAAAAA";
    Load({CanvasEntry("Canvas", {Element("Tagline", {0, 0}, {2000, 40}, {Label(words, 20)})})});
    At(1);  // 10 words of 80 and 9 spaces of 10: 890, inside the screen
    EXPECT_FLOAT_EQ(RectOf("/Canvas/Tagline").width, 2000);
    At(2);  // 1780 wide on one line: more than the screen
    const Rect r = RectOf("/Canvas/Tagline");
    EXPECT_FLOAT_EQ(r.width, 1280 - 16);
    EXPECT_FLOAT_EQ(r.height, 2 * 40);
    EXPECT_FLOAT_EQ(r.x, 8);
}

}  // namespace
