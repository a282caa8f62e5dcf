// Low health shown by more than a colour: the stripes over the bar and the sign come below
// the threshold, follow the bar's fill, and go again above it.
#include "game/flow/health_warning.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

// Builds a small health bar by hand: the fill, the stripes and the sign are siblings under one
// parent. HealthWarning sits on that parent, which stays active, so hiding the stripes and the
// sign does not disable the component that must show them again.
struct HealthWarningTest : gametest::GameWorld {
    Image* bar = nullptr;
    Image* stripes = nullptr;
    GameObject* sign = nullptr;
    HealthWarningTest() {
        GameObject* back = GameObject::Create("HealthBack");
        bar = GameObject::Create("HealthBar")->AddComponent<Image>();
        stripes = GameObject::Create("LowStripes")->AddComponent<Image>();
        sign = GameObject::Create("LowSign");
        for (GameObject* o : {bar->gameObject(), stripes->gameObject(), sign})
            o->transform()->SetParent(back->transform());
        stripes->gameObject()->SetActive(false);
        sign->SetActive(false);
        auto* w = back->AddComponent<HealthWarning>();
        w->bar = bar;
        w->stripes = stripes;
        w->lowSign = sign;
    }
};

// The threshold is 0.25 and is itself not low: 0.25 hides the warning, 0.249 shows it. The cases
// alternate, so each one must switch both objects over from the previous state.
TEST_F(HealthWarningTest, ShownBelowTheThresholdOnly) {
    struct Case {
        float fill;
        bool low;
    } cases[] = {{1, false}, {0.2f, true}, {0.25f, false}, {0.249f, true}, {0.6f, false}, {0.01f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fill);
        bar->SetFillAmount(c.fill);
        Frames(1);
        EXPECT_EQ(stripes->gameObject()->activeSelf(), c.low);
        EXPECT_EQ(sign->activeSelf(), c.low);
        if (c.low) {
            EXPECT_FLOAT_EQ(stripes->fillAmount(), c.fill) << "the stripes cover the fill, no more";
        }
    }
}

}  // namespace
