// LevelSelection: the level-selection scene's controller. Ten level buttons under lock
// overlays, the unlock chain kept under "UnlockLevel2".."UnlockLevel10", and the loading
// panel shown once a level is chosen.
//
// A won level only raises Complete; the chain advances here, on the next visit: the level
// stored last under "LevelNumber" unlocks the one after it.
#pragma once
#include <array>

#include "platform/core/world.h"

class LevelSelection : public engine::Component {
    SAURHUNT_COMPONENT(LevelSelection)
public:
    // Lock overlays of levels 2..10 (Lock2 .. Lock10); each covers its level's button.
    engine::Handle<engine::GameObject> Lock2, Lock3, Lock4, Lock5, Lock6, Lock7, Lock8, Lock9, Lock10;
    engine::Handle<engine::GameObject> LoadingPanel;
    bool LoadingPanelActive = false;

    // A level was just won; the next visit to level selection unlocks the following one.
    static inline bool Complete = false;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void Level1() { OnLevel(1); }
    void Level2() { OnLevel(2); }
    void Level3() { OnLevel(3); }
    void Level4() { OnLevel(4); }
    void Level5() { OnLevel(5); }
    void Level6() { OnLevel(6); }
    void Level7() { OnLevel(7); }
    void Level8() { OnLevel(8); }
    void Level9() { OnLevel(9); }
    void Level10() { OnLevel(10); }
    void BackButton();

    // Hides the lock of each level whose key holds its own number.
    void UnlockLevels();
    // Stores the unlock of the level after the one stored under "LevelNumber".
    void SetUnlockLevel();

    // "UnlockLevel" + level.
    static std::string UnlockKey(int level);
    static bool IsUnlocked(int level);

private:
    void OnLevel(int level);
    void PlayClick() const;
    engine::Handle<engine::GameObject>& Lock(int level);
};
