// The UICheck scene in the assets folder: it loads, its button counts clicks, and the
// overlay blocks the button once switched on.
#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/script_click.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_click_counter.h"
#include "tests/platform/ui/ui_scene.h"

using namespace engine;
using namespace uitest;

namespace {

TEST_F(UIWorld, TheUICheckSceneCountsClicksUntilTheOverlayIsOn) {
    world.LoadSceneNow("UICheck");
    world.Step(kDt);
    auto* counter = GameObject::Find("/UICheck")->GetComponent<UIClickCounter>();
    GameObject& button = *GameObject::Find("/Canvas/Button");
    std::string why;
    // On a refusal the reason is left in the string, so it is printed if the check fails.
    EXPECT_TRUE(ScriptClick(button, why)) << why;
    // This click goes through the pointer and the hit test, the one before through the script
    // call. Each adds one, hence 2.
    MouseClick(button.GetComponent<RectTransform>()->screenRect().center());
    EXPECT_EQ(counter->clicks, 2);

    counter->ShowOverlay();
    // The script click respects the overlay like a real one: it names the blocker and leaves the
    // count at 2.
    EXPECT_FALSE(ScriptClick(button, why));
    EXPECT_EQ(why, "/Canvas/Button is blocked by /Canvas/Overlay");
    EXPECT_EQ(counter->clicks, 2);

    auto* bar = GameObject::Find("/Canvas/HPBar")->GetComponent<Image>();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 0.75f);
    // The check stops the test here, as the next line reads through the pointer.
    ASSERT_NE(bar->sprite, nullptr);
    EXPECT_EQ(bar->sprite->texture, "ui/textures/white.png");
    EXPECT_FLOAT_EQ(GameObject::Find("/Canvas/Slider")->GetComponent<Slider>()->value(), 40);
}

}  // namespace
