// LevellSelection: the menu scene's level panel (LEVEL_SELECTION). One tile per level; an
// open level's tile grows when chosen, sets the game manager's current level and shows the
// play button, which leads on to the shop.
#pragma once
#include <vector>

#include "game/ui/ui_screen.h"
#include "platform/core/math.h"

class LevellSelection : public UIScreen {
    SAURHUNT_COMPONENT(LevellSelection)
public:
    // Element i is the tile of level i + 1.
    std::vector<engine::Handle<engine::GameObject>> levelsSniper;
    engine::Handle<engine::GameObject> playButton;
    // The level whose tile is enlarged; 0: none.
    int previousLevel = 0;

    void OnEnable() override;
    void OnDisable() override;

    void OnLevelButton(int level);
    void OnPlayButton();
    void OnBackButton();

    static inline const engine::Vector3 kNormalScale{1.816087f, 2.830868f, 4.150995f};
    static inline const engine::Vector3 kEnlargedScale{2.052178f, 3.198881f, 4.690625f};

private:
    void ScaleTile(int level, const engine::Vector3& scale);
};
