// The shipped menu scenes and the level: a box that opens over another screen (the settings,
// the shop's message, the pause, the failed and won panels) is opaque, so the screen under it
// does not read through it (the main menu's title once showed through the settings box's own
// title, the level's objective through the failed panel's rows).
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/image.h"
#include "tests/game/core/game_fixture.h"

namespace {

using namespace engine;

struct PopupCover : gametest::GameWorld {
    PopupCover() { PlayerPrefs::UseMemory(); }
    ~PopupCover() override { PlayerPrefs::UseStore(nullptr); }
};

TEST_F(PopupCover, EveryBoxOverAnotherScreenHidesWhatIsUnderIt) {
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

}  // namespace
