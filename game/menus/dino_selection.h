// DinoSelection: the skin turntable. One model at a time (the dilophosaurus in each of its
// skins) runs in from the start marker (Cube2) to the display marker (Cube) and turns there;
// next and previous step through the models once the one on show has arrived, and skinName
// names the one on show. Models 1 and 2 sit behind lock images until the level chain has
// opened level 3 and level 6; a lock image covers the select button, which publishes the
// chosen index as skinCounter.
#pragma once
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/text.h"

class DinoSelection : public engine::Component {
    SAURHUNT_COMPONENT(DinoSelection)
public:
    // The models in display order; each has an Animator with the bool parameter "Run".
    std::vector<engine::Handle<engine::GameObject>> Dino;
    engine::Handle<engine::GameObject> Cube;
    engine::Handle<engine::GameObject> Cube2;
    engine::Handle<engine::GameObject> LockImage1;
    engine::Handle<engine::GameObject> LockImage2;
    int counter = 0;
    bool NextDino = false;
    // The name of the model on show: entry counter of skinNames (nothing when unset).
    engine::Handle<engine::Text> skinName;
    std::vector<std::string> skinNames;

    // The chosen skin; dilo_cs applies entry skinCounter of its skins at start.
    static inline int skinCounter = 0;

    void Start() override;
    void Update() override;

    void NextButton();
    void PreviousButton();
    void SelectButton();
    void BackButton();

    static constexpr float kArrivedDistance = 2.0f;
    static constexpr float kTurnDegreesPerSecond = 50.0f;
    static constexpr float kRunSpeed = 20.0f;

private:
    void PlayClick() const;
    void ShowLocksFor(int index);
    void SendBack(int index);
    engine::GameObject* Model(int index) const;
    void SetRun(engine::GameObject& model, bool run) const;
};
