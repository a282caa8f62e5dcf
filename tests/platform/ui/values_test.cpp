// Values the UI keeps within their ranges however they are written (code, scene data, a
// script's `set`), and what the renderer reads back (colours with canvas-group alpha, tints).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_draw_list.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using namespace uitest;

namespace {

// The value handed to the setter and the one the getter must give back.
struct FillCase {
    float written, read;
};

class FillAmount : public UIWorld, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmount, IsCutToZeroToOneFromCodeDataAndScripts) {
    const FillCase& c = GetParam();
    auto* image = GameObject::Create("Bar")->AddComponent<Image>();
    image->SetFillAmount(c.written);
    EXPECT_FLOAT_EQ(image->fillAmount(), c.read);

    // The same through reflection, as a scene file or a script `set` writes it.
    if (!std::isnan(c.written)) {
        // NaN is kept out of this half because JSON has no way to write it.
        LoadContext ctx;
        // The field is moved to 0.5, which no case expects, so the check below cannot pass on the
        // value left by the setter above.
        image->SetFillAmount(0.5f);
        SetField(*image, "fillAmount", Json(c.written), ctx);
        EXPECT_FLOAT_EQ(image->fillAmount(), c.read);
    }
}

// NaN needs its own case: every comparison with it is false, so a plain clamp would let it
// through. It has to read as 0.
INSTANTIATE_TEST_SUITE_P(Cases, FillAmount,
                         ::testing::Values(FillCase{0.25f, 0.25f}, FillCase{0, 0}, FillCase{1, 1},
                                           FillCase{-0.5f, 0}, FillCase{1.5f, 1}, FillCase{200, 1},
                                           FillCase{std::numeric_limits<float>::quiet_NaN(), 0}));

TEST_F(UIWorld, SceneDataWithAFillOutOfRangeLoadsCut) {
    // The data holds a whole number, 3, for a float field. It must be both accepted and cut to 1.
    Load({CanvasEntry("Canvas", {Element("Bar", {0, 0}, {100, 10},
                                         {ImageOf({{"imageType", "Filled"}, {"fillAmount", 3}})})})});
    EXPECT_FLOAT_EQ(GameObject::Find("/Canvas/Bar")->GetComponent<Image>()->fillAmount(), 1);
}

struct SliderCase {
    float minValue, maxValue;
    bool wholeNumbers;
    float written, read;
};

class SliderValue : public UIWorld, public ::testing::WithParamInterface<SliderCase> {};

TEST_P(SliderValue, StaysWithinItsRange) {
    const SliderCase& c = GetParam();
    auto* slider = GameObject::Create("Slider")->AddComponent<Slider>();
    // The range and the rounding are set before the value, because SetValue works with the limits
    // in force when it is called.
    slider->minValue = c.minValue;
    slider->maxValue = c.maxValue;
    slider->wholeNumbers = c.wholeNumbers;
    slider->SetValue(c.written);
    EXPECT_FLOAT_EQ(slider->value(), c.read);
}

// With whole numbers on, 2.6 rounds to 3, while 12.4 is above the range and ends at its top, 10.
// NaN falls to the minimum.
INSTANTIATE_TEST_SUITE_P(
    Cases, SliderValue,
    ::testing::Values(SliderCase{0, 100, false, 50, 50}, SliderCase{0, 100, false, 250, 100},
                      SliderCase{0, 100, false, -5, 0}, SliderCase{10, 20, false, 0, 10},
                      SliderCase{0, 10, true, 2.6f, 3}, SliderCase{0, 10, true, 12.4f, 10},
                      SliderCase{0, 1, false, std::numeric_limits<float>::quiet_NaN(), 0}));

TEST_F(UIWorld, ASliderFilledBeyondItsTopStopsThereAndTellsListenersOnce) {
    // The continue on the game-over screen adds 200 to a 0..100 health slider.
    auto* slider = GameObject::Create("Health")->AddComponent<Slider>();
    slider->maxValue = 100;
    std::vector<float> heard;
    slider->onValueChanged.AddListener([&](const MessageArg& a) { heard.push_back(std::get<float>(a)); });
    // The value asked for is at least 200 and is cut to 100, and listeners hear the cut value
    // rather than the one asked for.
    slider->SetValue(slider->value() + 200);
    EXPECT_FLOAT_EQ(slider->value(), 100);
    slider->SetValue(slider->value() + 200);  // no change, no call
    EXPECT_EQ(heard, std::vector<float>{100});
}

TEST_F(UIWorld, NarrowingASlidersRangeKeepsItsValueInside) {
    auto* slider = GameObject::Create("S")->AddComponent<Slider>();
    slider->maxValue = 100;
    slider->SetValue(80);
    // Nothing calls SetValue after this, so the 80 stored earlier must come back as 40 from the
    // narrower range alone. The normalized value is then 40 / 40 = 1.
    slider->maxValue = 40;
    EXPECT_FLOAT_EQ(slider->value(), 40);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);
}

TEST_F(UIWorld, ASliderLaysOutItsFillAndHandleAtTheValue) {
    // The value is 2.5 in a range of 0 to 10, a quarter of the way. The slider is 200 wide and
    // centred on x 640.
    Load({CanvasEntry("Canvas",
                      {Element("Slider", {0, 0}, {200, 20},
                               {{{"type", "Slider"},
                                 {"maxValue", 10},
                                 {"value", 2.5},
                                 {"fillRect", "/Canvas/Slider/Fill"},
                                 {"handleRect", "/Canvas/Slider/Handle"}}},
                               {Stretched("Fill", {ImageOf()}), Element("Handle", {0, 0}, {10, 20})})})});
    world.Step(kDt);
    auto* fill = GameObject::Find("/Canvas/Slider/Fill")->GetComponent<RectTransform>();
    auto* handle = GameObject::Find("/Canvas/Slider/Handle")->GetComponent<RectTransform>();
    // The slider spans x 540..740: a quarter of the way is x 590.
    EXPECT_NEAR(fill->screenRect().x, 540, 1e-3f);
    // A quarter of the 200 pixels is 50, so the fill runs from 540 to 590 and the handle is
    // centred on its right end.
    EXPECT_NEAR(fill->screenRect().width, 50, 1e-3f);
    EXPECT_NEAR(handle->screenRect().center().x, 590, 1e-3f);
}

TEST_F(UIWorld, DraggingASliderSetsItsValueFromThePointer) {
    Load({CanvasEntry("Canvas", {Element("Slider", {0, 0}, {200, 20},
                                         {ImageOf(), {{"type", "Slider"}, {"maxValue", 100}}})})});
    auto* slider = GameObject::Find("/Canvas/Slider")->GetComponent<Slider>();
    // The pointer is 50 pixels from the left end at 540, and 50 / 200 of a 0..100 range is 25.
    MouseDown({590, 360});
    EXPECT_NEAR(slider->value(), 25, 1e-3f);
    // The pointer is now outside the slider and even off the 1280 pixel screen, yet the drag goes
    // on and the value stops at the maximum.
    MouseDown({2000, 360});  // dragged far past the right end
    EXPECT_FLOAT_EQ(slider->value(), 100);
    MouseUp({2000, 360});
}

TEST_F(UIWorld, ATogglesClickFlipsItAndShowsItsCheckMarkOnlyWhenOn) {
    // The check mark covers the whole toggle but has raycastTarget off, so it does not take the
    // second click, made while it is showing.
    Load({{{"name", "Counter"}, {"components", {{{"type", "UIClickCounter"}}}}},
          CanvasEntry("Canvas",
                      {Element("Toggle", {0, 0}, {40, 40},
                               {ImageOf(), {{"type", "Toggle"}, {"graphic", "/Canvas/Toggle/Check"}}},
                               {Stretched("Check", {ImageOf({{"raycastTarget", false}})})})})});
    auto* toggle = GameObject::Find("/Canvas/Toggle")->GetComponent<Toggle>();
    auto* check = GameObject::Find("/Canvas/Toggle/Check")->GetComponent<Image>();
    std::vector<bool> heard;
    toggle->onValueChanged.AddListener([&](const MessageArg& a) { heard.push_back(std::get<bool>(a)); });
    // The toggle starts off, and the check mark must be hidden after the loading frame, before any
    // click.
    EXPECT_FALSE(check->enabled());
    MouseClick({640, 360});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    MouseClick({640, 360});
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(check->enabled());
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

TEST_F(UIWorld, NestedCanvasGroupsMultiplyAlphaAndClampIt) {
    Load(
        {CanvasEntry("Canvas", {Stretched("Outer", {{{"type", "CanvasGroup"}, {"alpha", 0.5}}},
                                          {Stretched("Inner", {{{"type", "CanvasGroup"}, {"alpha", 0.5}}},
                                                     {Element("Icon", {0, 0}, {10, 10},
                                                              {ImageOf({{"color", {1, 0, 0, 0.8}}})})})})})});
    auto* icon = GameObject::Find("/Canvas/Outer/Inner/Icon")->GetComponent<Image>();
    // The image's own alpha is multiplied by both groups: 0.8 x 0.5 x 0.5 = 0.2. The red channel
    // is left alone.
    EXPECT_NEAR(icon->DrawColor().a, 0.2f, 1e-5f);
    EXPECT_FLOAT_EQ(icon->DrawColor().r, 1);

    auto* outer = GameObject::Find("/Canvas/Outer")->GetComponent<CanvasGroup>();
    // An alpha of 7 is cut to 1, so the icon goes to 0.8 x 1 x 0.5 = 0.4. No frame is run in
    // between, so the new alpha has to show at once.
    outer->SetAlpha(7);
    EXPECT_FLOAT_EQ(outer->alpha(), 1);
    EXPECT_NEAR(icon->DrawColor().a, 0.4f, 1e-5f);

    // The renderer's list carries the same colour and the rectangle in pixels.
    auto items = CollectUIDrawList();
    // The two groups have no graphic of their own, so the icon is the only entry. The check stops
    // the test before an empty list is indexed.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].graphic, icon);
    EXPECT_NEAR(items[0].color.a, 0.4f, 1e-5f);
    // The icon is 10 wide and centred on x 640, so its left edge is at 635.
    EXPECT_NEAR(items[0].screenRect.x, 635, 1e-3f);
}

TEST_F(UIWorld, AButtonTintsItsGraphicWhenPressedAndWhenDisabled) {
    Load({{{"name", "Counter"}, {"components", {{{"type", "UIClickCounter"}}}}},
          CanvasEntry("Canvas", {Element("Button", {0, 0}, {200, 80},
                                         {ImageOf(),
                                          {{"type", "Button"},
                                           {"pressedColor", {0.5, 0.5, 0.5, 1}},
                                           {"disabledColor", {1, 1, 1, 0.25}}}})})});
    auto* button = GameObject::Find("/Canvas/Button")->GetComponent<Button>();
    auto* image = GameObject::Find("/Canvas/Button")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(image->DrawColor().r, 1);
    MouseDown({640, 360});
    EXPECT_TRUE(button->pressed());
    // The tint is multiplied into the image's own colour, here 1 x 0.5.
    EXPECT_FLOAT_EQ(image->DrawColor().r, 0.5f);
    MouseUp({640, 360});
    EXPECT_FALSE(button->pressed());
    // The button is released first, so the colour read below comes from the disabled state and not
    // from a press. The flag is a plain field, and a frame is run before the tint is read.
    button->interactable = false;
    world.Step(kDt);
    EXPECT_FLOAT_EQ(image->DrawColor().a, 0.25f);
}

TEST_F(UIWorld, ABadSpritePathIsADataErrorNamingTheFile) {
    try {
        world.LoadSceneFromJson(
            "Bad",
            {{"objects",
              {CanvasEntry("Canvas",
                           {Element("Icon", {0, 0}, {10, 10}, {ImageOf({{"sprite", "ui/nope.json"}})})})}}},
            "scenes/Bad.json");
        FAIL() << "loaded";
    } catch (const DataError& e) {
        // The file meant here is the missing sprite, not the scene that refers to it.
        EXPECT_NE(std::string(e.what()).find("ui/nope.json"), std::string::npos) << e.what();
    }
}

}  // namespace
