// SelectionMenu: the menu scene's shop (SELECTION_MENU). Three dinosaurs, bought with coins
// ("TOTAL_STARS") and then equipped as GameManager::selectedGun; a rewarded video pays 2000
// coins; a carousel slides the panel's content between three pages.
//
// Display i (dinosaur i + 1) has its owned group as child 1 (child 0 of that group is the
// equip label) and its buy group as child 2. The message box's child 1 is the watch-video
// button.
#pragma once
#include <vector>

#include "game/ui/ui_screen.h"
#include "platform/tween/tween_args.h"
#include "platform/ui/text.h"

class SelectionMenu : public UIScreen {
    SAURHUNT_COMPONENT(SelectionMenu)
public:
    enum class TWEEN_TYPE { TRANSLATE = 0, ROTATE = 1, SCALE = 2 };

    std::vector<engine::Handle<engine::GameObject>> guns;
    engine::Handle<engine::Text> coinsText;
    engine::Handle<engine::GameObject> dialogue;
    engine::Handle<engine::Text> dialogueText;
    int currentGun = 1;
    int previousGun = 1;
    int index = 1;

    // The carousel.
    engine::Handle<engine::GameObject> mainObject;
    TWEEN_TYPE tweenType = TWEEN_TYPE::TRANSLATE;
    engine::Vector3 fromValue{0, 0, 0};
    engine::Vector3 toValue{0, 0, 0};
    engine::Ease easeType = engine::Ease::Linear;
    engine::TweenLoop loopType = engine::TweenLoop::None;
    bool isLocal = false;
    float tweeningTime = 0.5f;
    std::string callBackMessageName;
    engine::Handle<engine::GameObject> callBackTargetObject;
    bool isReady = true;
    int swipeNumber = 1;

    void Start() override;
    void OnEnable() override;

    void OnGunNextButton();
    void OnGunPrevButton();
    void OnEquipButton();
    void OnBuyButton();
    void OnStartMissionButton();
    void OnRewardedVideoButton();
    void OnCloseDialogueButton();
    void OnBackButton();
    void SwipeLeft();
    void SwipeRight();
    void UpdateToValue(engine::Vector3 newValue);
    void StartTween_CallBack();

    // The shop's rewarded video has been watched to its end.
    void OnRewardedVideoCompletedShop();

    // Coins for dinosaur `gun`; 0 for a number outside 1..3.
    static int Price(int gun);
    static constexpr int kRewardCoins = 2000;
    static constexpr float kPageWidth = 1655;

    static inline const std::string kNoMoney = "Not enough money. watch video to get some!";
    // Without a video to watch: ads switched off, or none loaded yet.
    static inline const std::string kNoMoneyAdsOff =
        "Not enough money. Rewarded coins are unavailable while ads are off.";
    static inline const std::string kAdsOff = "Rewarded coins are unavailable while ads are off.";
    static inline const std::string kNoVideo = "No video available right now.";
    static inline const std::string kBought = "Bought Sucessfully";
    static inline const std::string kNoDino = "You must select a dino to start mission";
    static inline const std::string kChose = "Chose";
    static inline const std::string kConfirmed = "CONFIRMED";

private:
    void StepGun(int step);
    void ShowOwned(int gun, bool owned);
    void SetEquipLabel(int gun, const std::string& label);
    void ShowDialogue(const std::string& message, bool withVideo);
    void StartSlide(float dx);
    engine::GameObject* Display(int gun) const;
};

SAURHUNT_ENUM(SelectionMenu::TWEEN_TYPE, {"TRANSLATE", SelectionMenu::TWEEN_TYPE::TRANSLATE},
              {"ROTATE", SelectionMenu::TWEEN_TYPE::ROTATE}, {"SCALE", SelectionMenu::TWEEN_TYPE::SCALE})
