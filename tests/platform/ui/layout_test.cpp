// Rectangle layout: anchors, pivot, position, size and scale give the element's rectangle
// in canvas units and in screen pixels, through the parent chain.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/dump.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using namespace uitest;

namespace {

// A failure is reported at the lines in here and not at the call, so the caller has to be told
// from the values.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

struct LayoutCase {
    const char* name;
    // Anchors are fractions of the parent, the pivot a fraction of the element itself. Position
    // and size are in canvas units, and the size is added to the span between the anchors.
    Vector2 anchorMin, anchorMax, pivot, position, size;
    float scale;
    Rect expected;  // in canvas units on a 400 x 200 canvas
};

class Layout : public UIWorld, public ::testing::WithParamInterface<LayoutCase> {};

// A 400 x 200 canvas shown on an 800 x 400 screen: two pixels per canvas unit.
TEST_P(Layout, AnchorsPivotAndSizeGiveTheRectangle) {
    const LayoutCase& c = GetParam();
    // 800 x 400 against a reference of 400 x 200 gives the factor of two used for the screen
    // rectangle below.
    Screen::SetSize(800, 400);
    auto* canvasObject = GameObject::Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->referenceResolution = {400, 200};
    canvasObject->AddComponent<RectTransform>();
    auto* element = GameObject::Create("Element");
    element->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = element->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.position;
    rt->sizeDelta = c.size;
    // Only x and y are scaled; the scale comes from the transform and not from the rectangle's own
    // fields.
    element->transform()->SetLocalScale(Vector3(c.scale, c.scale, 1));

    // Read with no frame stepped since the fields were set, so the rectangles have to follow the
    // fields at once.
    ExpectRect(rt->canvasRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    ExpectRect(rt->screenRect(), 2 * c.expected.x, 2 * c.expected.y, 2 * c.expected.width,
               2 * c.expected.height);
}

// UpperRightCorner: the anchor (400, 200) moved by -10 is (390, 190), and a pivot at the element's
// own upper right takes off the size, giving (340, 140). StretchedWithMargin: the anchors span 400
// x 200, and a size of -20 leaves 380 x 180, 10 in from each side. ScaledAboutPivot: 100 x 50
// doubled about the centre (200, 100) starts at (100, 50).
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"CentredPoint",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   1,
                   {150, 75, 100, 50}},
        LayoutCase{"LowerLeftCorner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {30, 40}, 1, {10, 20, 30, 40}},
        LayoutCase{"UpperRightCorner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, 1, {340, 140, 50, 50}},
        LayoutCase{
            "PivotOffCentre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, 1, {200, 50, 100, 50}},
        LayoutCase{
            "StretchedWithMargin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, 1, {10, 10, 380, 180}},
        LayoutCase{"BottomBar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, 1, {0, 5, 400, 30}},
        LayoutCase{"ScaledAboutPivot",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {100, 50},
                   2,
                   {100, 50, 200, 100}},
        LayoutCase{
            "ScaledAboutLowerLeftPivot", {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}, 3, {10, 10, 60, 60}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(UIWorld, ChildrenAreLaidOutInsideTheirScaledParent) {
    Load({CanvasEntry("Canvas", {{{"name", "Panel"},
                                  {"scale", {2, 2, 1}},
                                  {"components", {{{"type", "RectTransform"}, {"sizeDelta", {100, 50}}}}},
                                  {"children",
                                   {Stretched("Fill"),
                                    {{"name", "Corner"},
                                     {"components",
                                      {{{"type", "RectTransform"},
                                        {"anchorMin", {1, 1}},
                                        {"anchorMax", {1, 1}},
                                        {"pivot", {1, 1}},
                                        {"sizeDelta", {10, 10}}}}}}}}}})});
    auto* panel = GameObject::Find("/Canvas/Panel")->GetComponent<RectTransform>();
    auto* fill = GameObject::Find("/Canvas/Panel/Fill")->GetComponent<RectTransform>();
    // Anchor and pivot are both the upper right, so the corner hangs from the panel's corner at
    // (540 + 200, 310 + 100) = (740, 410). Its 20 x 20 pixels then start at (720, 390).
    auto* corner = GameObject::Find("/Canvas/Panel/Corner")->GetComponent<RectTransform>();
    // The panel: 100 x 50 at the centre of 1280 x 720, doubled about its centre.
    ExpectRect(panel->screenRect(), 540, 310, 200, 100);
    // Fill is 100 x 50 in its own units, as large as the unscaled panel, and is doubled only
    // through its parent's scale.
    ExpectRect(fill->screenRect(), 540, 310, 200, 100);
    // The corner's 10 x 10 is doubled with its parent and sits in the parent's upper right.
    ExpectRect(corner->screenRect(), 720, 390, 20, 20);
    // Its own rectangle stays in its own units.
    ExpectRect(corner->rect(), -10, -10, 10, 10);
}

struct ScaleCase {
    int screenWidth, screenHeight;
    // 0 follows the screen's width, 1 its height; values in between mix the two ratios.
    float match;
    float expected;
};

class CanvasScale : public UIWorld, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScale, ReferenceResolutionMapsOntoTheScreen) {
    const ScaleCase& c = GetParam();
    Screen::SetSize(c.screenWidth, c.screenHeight);
    auto* canvas = GameObject::Create("Canvas")->AddComponent<Canvas>();
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.expected, 1e-4f);
    // The canvas size times the factor must give the screen width back for every match value. On
    // 1920 x 720 with match 1 the factor is 1, so the canvas is 1920 units wide and not the
    // reference 1280.
    EXPECT_NEAR(canvas->size().x * canvas->scaleFactor(), static_cast<float>(c.screenWidth), 1e-2f);
}

// On 1920 x 720 the width ratio is 1.5 and the height ratio 1. Half way between them the factor is
// the square root of 1.5 x 1, about 1.225, and not the plain average 1.25.
INSTANTIATE_TEST_SUITE_P(Cases, CanvasScale,
                         ::testing::Values(ScaleCase{1280, 720, 0, 1}, ScaleCase{2560, 1440, 0, 2},
                                           ScaleCase{2560, 1440, 1, 2}, ScaleCase{1920, 720, 0, 1.5f},
                                           ScaleCase{1920, 720, 1, 1},
                                           ScaleCase{1920, 720, 0.5f, std::sqrt(1.5f)},
                                           ScaleCase{640, 720, 0, 0.5f}));

TEST_F(UIWorld, ElementsFollowTheScreenSize) {
    Load({CanvasEntry("Canvas", {Element("Box", {0, 0}, {200, 100})})});
    auto* box = GameObject::Find("/Canvas/Box")->GetComponent<RectTransform>();
    ExpectRect(box->screenRect(), 540, 310, 200, 100);
    // Nothing is laid out by hand and no frame is stepped: the same component gives the new
    // rectangle when read again. Size and place both double, from 200 x 100 at (540, 310) to 400 x
    // 200 at (1080, 620).
    Screen::SetSize(2560, 1440);
    ExpectRect(box->screenRect(), 1080, 620, 400, 200);
}

TEST_F(UIWorld, OffsetsRoundTripThroughPositionAndSize) {
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    auto* element = GameObject::Create("E");
    element->transform()->SetParent(canvasObject->transform(), false);
    auto* rt = element->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    // Off centre and different in x and y, so a conversion that left out the pivot or mixed up the
    // axes would show in the offsets read back.
    rt->pivot = {0.25f, 0.75f};
    // The offsets are the distances of the lower left and upper right corners from their anchors.
    // Inward on both sides they make the size delta negative: -30 - 10 = -40 across and -40 - 20 =
    // -60 up.
    rt->SetOffsets({10, 20}, {-30, -40});
    EXPECT_NEAR(rt->offsetMin().x, 10, 1e-4f);
    EXPECT_NEAR(rt->offsetMin().y, 20, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().x, -30, 1e-4f);
    EXPECT_NEAR(rt->offsetMax().y, -40, 1e-4f);
    // The stretched element keeps 1280 - 40 = 1240 by 720 - 60 = 660, starting at the lower left
    // offset.
    ExpectRect(rt->canvasRect(), 10, 20, 1280 - 40, 720 - 60);
}

TEST_F(UIWorld, TheDumpShowsTheRectangleInScreenPixels) {
    Load({CanvasEntry("Canvas", {Element("Box", {100, 0}, {200, 100})})});
    Json dump = DumpObject(*GameObject::Find("/Canvas/Box"));
    // Found by its type, so the test does not depend on the order of the components in the dump.
    const Json* rt = nullptr;
    for (const Json& c : dump["components"])
        if (c["type"] == "RectTransform") rt = &c;
    // Stops the test here if the entry is absent, as the lines below follow the pointer; the whole
    // dump is printed to show what was there.
    ASSERT_NE(rt, nullptr) << dump.dump();
    // The box is centred 100 to the right of the middle, so its left edge is 640 + 100 - 100 =
    // 640.
    EXPECT_FLOAT_EQ((*rt)["screenRect"]["x"].get<float>(), 640);
    EXPECT_FLOAT_EQ((*rt)["screenRect"]["width"].get<float>(), 200);
    // The size is dumped as it was set, in canvas units, next to the rectangle in pixels.
    EXPECT_EQ((*rt)["sizeDelta"], Json::array({200, 100}));
}

}  // namespace
