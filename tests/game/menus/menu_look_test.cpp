// The shipped menu scenes and the level as they look: a box that opens over another screen
// (the settings, the shop's message, the pause, the failed and won panels) is opaque, so the
// screen under it does not read through it (the main menu's title once showed through the
// settings box's own title, the level's objective through the failed panel's rows); and the
// main menu's buttons stand on its lighter ground (EXTRAS once hung below it).
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"
#include "tests/game/core/game_fixture.h"

namespace {

using namespace engine;

struct MenuLook : gametest::GameWorld {
    MenuLook() { PlayerPrefs::UseMemory(); }
    ~MenuLook() override {
        Screen::SetSize(1280, 720);
        PlayerPrefs::UseStore(nullptr);
    }
};

TEST_F(MenuLook, EveryBoxOverAnotherScreenHidesWhatIsUnderIt) {
    for (const char* scene : {"MainMenu", "Menu", "GamePlay"}) {
        SCOPED_TRACE(scene);
        world.LoadSceneNow(scene);
        int boxes = 0;
        for (const Scene* s : world.LoadedScenes())
            for (const GameObject* root : s->roots)
                for (Image* image : root->GetComponentsInChildren<Image>(true)) {
                    if (image->gameObject()->name != "Box") continue;
                    ++boxes;
                    EXPECT_FLOAT_EQ(image->color.a, 1.0f)
                        << image->gameObject()->Path() << " lets the screen under it show through";
                }
        EXPECT_GT(boxes, 0) << "no box to check";
    }
}

TEST_F(MenuLook, TheMainMenusButtonsStandOnItsGround) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Screen::SetSize(w, h);
        world.LoadSceneNow("MainMenu");
        RunReal(3);
        GameObject* glow = GameObject::Find("/MenuCanvas/Background/Glow");
        ASSERT_NE(glow, nullptr);
        const Rect g = glow->GetComponent<RectTransform>()->screenRect();
        int buttons = 0;
        for (const char* name :
             {"PlayButton", "SettingsButton", "RateButton", "InviteButton", "ExtrasButton"}) {
            GameObject* b = GameObject::Find(std::string("/MenuCanvas/") + name);
            ASSERT_NE(b, nullptr) << name;
            const Rect r = b->GetComponent<RectTransform>()->screenRect();
            EXPECT_TRUE(r.x >= g.x && r.y >= g.y && r.x + r.width <= g.x + g.width &&
                        r.y + r.height <= g.y + g.height)
                << name << " hangs off the menu's ground";
            ++buttons;
        }
        EXPECT_EQ(buttons, 5);
    }
}

}  // namespace
