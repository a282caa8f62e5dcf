// The loading screen's rules: the scene for each game mode and the percentage shown.
#include "game/flow/loading_screen.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadingScreenTest, SceneForTheGameMode) {
    EXPECT_EQ(LoadingScreen::SceneFor(0), "GamePlay");
    EXPECT_EQ(LoadingScreen::SceneFor(1), "GameAssault");
    EXPECT_EQ(LoadingScreen::SceneFor(2), "Menu");
    EXPECT_EQ(LoadingScreen::SceneFor(-1), "Menu");
}

TEST(LoadingScreenTest, PercentageIsTheProgressPlusATenthRoundedHalfToEven) {
    for (auto [progress, shown] : std::vector<std::pair<float, const char*>>{
             {0, "10 %"}, {0.5f, "60 %"}, {0.345f, "44 %"}, {0.9f, "100 %"}, {0.905f, "100 %"}, {1, "100 %"}})
        EXPECT_EQ(LoadingScreen::PercentText(progress), shown) << progress;
}

}  // namespace
