// The menus' rules on small worlds made in code: the level unlock chain, the turntable's
// locks, the shop's buying, equipping and video reward, the rating popup, the settings and
// the typewriter.
#include <gtest/gtest.h>

#include <climits>

#include "game/core/app_constants.h"
#include "game/menus/auto_type.h"
#include "game/menus/dino_selection.h"
#include "game/menus/level_item.h"
#include "game/menus/level_selection.h"
#include "game/menus/rate_us.h"
#include "game/menus/selection_menu.h"
#include "game/menus/settings_menu.h"
#include "game/menus/store_pages.h"
#include "game/ui/ui_manager.h"
#include "platform/ads/ads_services.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/application.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/rect_transform.h"
#include "tests/game/core/game_fixture.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::RectTransform;

// Preferences live in memory and the GameManager is made here, before any menu object a derived
// fixture or a case adds. The level-won flag and the listener's volume and pause are static, so
// they outlive the world; the destructor puts them back so that one case's changes do not reach
// the next.
struct MenusTest : gametest::GameWorld {
    GameManager* gm = nullptr;
    MenusTest() {
        PlayerPrefs::UseMemory();
        gm = MakeGameManager();
        LevelSelection::Complete = false;
    }
    ~MenusTest() override {
        LevelSelection::Complete = false;
        engine::AudioListener::volume = 1.0f;
        engine::AudioListener::pause = false;
        PlayerPrefs::UseStore(nullptr);
    }
    // Children are numbered in the order of these calls, and the cases look them up by that
    // number, so reordering calls for one parent changes what GetChild(1) means. Returning the
    // child lets calls nest to build a deeper path.
    static GameObject* Child(GameObject* parent, const std::string& name, bool active = true) {
        GameObject* o = GameObject::Create(name);
        o->transform()->SetParent(parent->transform());
        o->SetActive(active);
        return o;
    }
};

// --- level selection -----------------------------------------------------------------------

struct LevelPicker : MenusTest {
    LevelSelection* picker = nullptr;
    std::vector<GameObject*> locks;
    LevelPicker() {
        picker = GameObject::Create("LevelSelection")->AddComponent<LevelSelection>();
        // The picker has nine separate lock fields rather than a list, so their addresses are
        // gathered here for the loop to fill. Level k sits at index k - 2: Lock2 at 0, Lock10 at
        // 8.
        engine::Handle<GameObject>* fields[] = {&picker->Lock2, &picker->Lock3, &picker->Lock4,
                                                &picker->Lock5, &picker->Lock6, &picker->Lock7,
                                                &picker->Lock8, &picker->Lock9, &picker->Lock10};
        for (int k = 2; k <= 10; ++k) {
            locks.push_back(GameObject::Create("Lock" + std::to_string(k)));
            *fields[k - 2] = locks.back();
        }
    }
    // Valid for levels 2 to 10 only. Level 1 has no lock, and asking for it would index before the
    // start of the vector.
    bool Locked(int level) const { return locks[level - 2]->activeSelf(); }
};

// A key that was never stored reads as 0, which matches no level's number, so a fresh install
// needs no setup to have its locks on.
TEST_F(LevelPicker, FreshInstallKeepsEveryLevelFromTwoLocked) {
    Frames(3);
    for (int k = 2; k <= 10; ++k) EXPECT_TRUE(Locked(k)) << k;
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockLevel2"), 0);
}

TEST_F(LevelPicker, AWonLevelUnlocksTheNextOnceAndTheFlagIsConsumed) {
    // Winning level 3 has to store 4 under UnlockLevel4: the key names the next level, and the
    // value repeats that level's number.
    PlayerPrefs::SetInt("LevelNumber", 3);
    LevelSelection::Complete = true;
    Frames(1);
    // Stored after that frame's lock check; the lock goes on the next frame.
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockLevel4"), 4);
    EXPECT_FALSE(LevelSelection::Complete);
    EXPECT_TRUE(Locked(4));
    Frames(1);
    EXPECT_FALSE(Locked(4));
    // Consumed: a later level number stores nothing more.
    PlayerPrefs::SetInt("LevelNumber", 5);
    Frames(2);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockLevel6"), 0);
}

// There is no level after 10, so the win has nothing to unlock and the flag stays raised. It is
// spent as soon as the level number has a successor: with 1 stored, the next frame writes
// UnlockLevel2 = 2 and clears it.
TEST_F(LevelPicker, TheLastLevelStoresNothingAndKeepsTheFlag) {
    PlayerPrefs::SetInt("LevelNumber", 10);
    LevelSelection::Complete = true;
    Frames(2);
    EXPECT_TRUE(LevelSelection::Complete);
    PlayerPrefs::SetInt("LevelNumber", 1);
    Frames(1);
    EXPECT_EQ(PlayerPrefs::GetInt("UnlockLevel2"), 2);
    EXPECT_FALSE(LevelSelection::Complete);
}

TEST_F(LevelPicker, EachLockIsDecidedByItsOwnKeyHoldingItsOwnNumber) {
    PlayerPrefs::SetInt("UnlockLevel5", 5);
    // A value that is merely non-zero is not enough: 1 under UnlockLevel3 is not 3, so that lock
    // stays. Nor does an open level 5 open the ones before it, as locks 2 and 4 show.
    PlayerPrefs::SetInt("UnlockLevel3", 1);
    Frames(1);
    EXPECT_FALSE(Locked(5));
    EXPECT_TRUE(Locked(3));
    EXPECT_TRUE(Locked(2));
    EXPECT_TRUE(Locked(4));
}

TEST_F(MenusTest, LevelTilesAreNamedByTheirLevelAndABadNameStaysLocked) {
    // The stored 2 is the highest open level and counts as open itself: tile 2 loses its lock
    // while tile 3 gets one.
    PlayerPrefs::SetInt(AppConstants::LEVEL_Sniper, 2);
    // Face is child 0 and Lock is child 1, the index checked below. The lock starts hidden, so
    // finding it active afterwards shows that the tile itself switched it on.
    auto tile = [&](const std::string& name) {
        GameObject* t = GameObject::Create(name);
        Child(t, "Face");
        Child(t, "Lock", false);
        return t->AddComponent<LevelItem>();
    };
    LevelItem* open = tile("2");
    LevelItem* shut = tile("3");
    LevelItem* bad = tile("11");
    LevelItem* word = tile("Level1");
    Frames(1);
    EXPECT_EQ(open->level, 2);
    EXPECT_FALSE(open->transform()->GetChild(1)->gameObject()->activeSelf());
    EXPECT_TRUE(shut->transform()->GetChild(1)->gameObject()->activeSelf());
    // "11" is a number past the last level and "Level1" is not a bare number; both give level 0.
    // Since 0 is below the stored 2, a plain "level <= stored" test would open such a tile, so
    // level 0 has to be locked as a case of its own.
    EXPECT_EQ(bad->level, 0);
    EXPECT_EQ(word->level, 0);
    EXPECT_TRUE(bad->transform()->GetChild(1)->gameObject()->activeSelf());
}

// --- the turntable -------------------------------------------------------------------------

struct Turntable : MenusTest {
    DinoSelection* chooser = nullptr;
    GameObject* lock1 = nullptr;
    GameObject* lock2 = nullptr;
    // Each model starts on the same spot as the start marker Cube2, while Cube, the display spot,
    // is left where it was created. The three models are in turntable order, so the chooser's
    // counter is an index into this list.
    Turntable() {
        chooser = GameObject::Create("DinoSelection")->AddComponent<DinoSelection>();
        GameObject* display = GameObject::Create("Cube");
        GameObject* start = GameObject::Create("Cube2");
        start->transform()->SetPosition({-16, 0, 14});
        chooser->Cube = display;
        chooser->Cube2 = start;
        for (int i = 0; i < 3; ++i) {
            GameObject* model = GameObject::Create("Model" + std::to_string(i));
            model->transform()->SetPosition({-16, 0, 14});
            chooser->Dino.push_back(model);
        }
        chooser->LockImage1 = lock1 = GameObject::Create("LockImage1");
        chooser->LockImage2 = lock2 = GameObject::Create("LockImage2");
    }
    // Long enough for a model to finish its run to the display spot. Steps are refused until then,
    // so cases call this between one button press and the next.
    void Arrive() { Frames(120); }
};

TEST_F(Turntable, StepsOnlyOnceTheModelHasArrivedAndShowsTheLevelLocks) {
    Frames(1);
    EXPECT_FALSE(lock1->activeSelf());
    chooser->NextButton();  // still running in
    EXPECT_EQ(chooser->counter, 0);
    Arrive();
    EXPECT_TRUE(chooser->NextDino);
    // The run from (-16, 0, 14) to the origin is about 21.3 units long. Arriving means coming
    // within 2 units of the spot, not landing exactly on it.
    EXPECT_LE(engine::Math::Distance(chooser->Dino[0]->transform()->position(), {0, 0, 0}), 2.0f);
    chooser->NextButton();
    EXPECT_EQ(chooser->counter, 1);
    EXPECT_TRUE(lock1->activeSelf());
    // The model that leaves is hidden and also put back at the start, so that it can run in again
    // if the player steps back to it.
    EXPECT_FALSE(chooser->Dino[0]->activeSelf());
    EXPECT_EQ(chooser->Dino[0]->transform()->position(), engine::Vector3(-16, 0, 14));
    Arrive();
    chooser->NextButton();
    EXPECT_EQ(chooser->counter, 2);
    EXPECT_FALSE(lock1->activeSelf());
    EXPECT_TRUE(lock2->activeSelf());
    Arrive();
    chooser->NextButton();  // already the last
    EXPECT_EQ(chooser->counter, 2);
    // No wait is needed before this press: the refused Next started no new run, so the chooser is
    // still ready. Two presses then bring the counter from 2 to 0.
    chooser->PreviousButton();
    Arrive();
    chooser->PreviousButton();
    EXPECT_EQ(chooser->counter, 0);
    EXPECT_FALSE(lock1->activeSelf());
    EXPECT_FALSE(lock2->activeSelf());
}

TEST_F(Turntable, LevelsThreeAndSixOpenTheSecondAndThirdModels) {
    PlayerPrefs::SetInt("UnlockLevel3", 3);
    PlayerPrefs::SetInt("UnlockLevel6", 6);
    Frames(1);
    Arrive();
    chooser->NextButton();
    EXPECT_FALSE(lock1->activeSelf());
    Arrive();
    chooser->NextButton();
    EXPECT_FALSE(lock2->activeSelf());
    chooser->SelectButton();
    EXPECT_EQ(DinoSelection::skinCounter, 2);
    // The chosen skin is static and the fixture does not reset it, so the case puts it back by
    // hand for those that follow.
    DinoSelection::skinCounter = 0;
}

// --- the shop ------------------------------------------------------------------------------

struct Shop : MenusTest {
    SelectionMenu* shop = nullptr;
    UIManager* ui = nullptr;
    std::vector<GameObject*> displays;
    GameObject* video = nullptr;
    // The order of children matters here. In a display, Info is 0, Owned is 1 and Buy is 2; in the
    // dialogue, the text is 0 and the video button is 1. Gun 1 begins owned and on show, the other
    // two unowned and hidden. The first frame runs only once everything is wired together.
    Shop() {
        GameObject* panel = GameObject::Create("Shop");
        shop = panel->AddComponent<SelectionMenu>();
        shop->Name = SCREEN_NAME::SELECTION_MENU;
        for (int n = 1; n <= 3; ++n) {
            GameObject* d = GameObject::Create("Gun" + std::to_string(n));
            Child(d, "Info");
            GameObject* owned = Child(d, "Owned", n == 1);
            Child(Child(owned, "EquipButton"), "Label")->AddComponent<engine::Text>()->text = "Chose";
            Child(d, "Buy", n != 1);
            d->SetActive(n == 1);
            displays.push_back(d);
            shop->guns.push_back(d);
        }
        shop->coinsText = GameObject::Create("Coins")->AddComponent<engine::Text>();
        GameObject* dialogue = GameObject::Create("Dialogue");
        shop->dialogueText = Child(dialogue, "Text")->AddComponent<engine::Text>();
        video = Child(dialogue, "WatchVideo");
        dialogue->SetActive(false);
        shop->dialogue = dialogue;
        GameObject* u = GameObject::Create("UI");
        ui = u->AddComponent<UIManager>();
        ui->UI_LIST.push_back(shop);
        Frames(1);
    }
    bool Owned(int n) const { return displays[n - 1]->transform()->GetChild(1)->gameObject()->activeSelf(); }
    // Follows the display's children by index: Owned, then its EquipButton, then that button's
    // Label. Adding a child ahead of one of these in the fixture would break the path.
    std::string Label(int n) const {
        return displays[n - 1]
            ->transform()
            ->GetChild(1)
            ->GetChild(0)
            ->GetChild(0)
            ->gameObject()
            ->GetComponent<engine::Text>()
            ->text;
    }
};

TEST_F(Shop, TooFewCoinsOffersTheVideoAndStoresNothing) {
    // One coin short of the 10000 price, so this pins the lower side of the comparison. A refused
    // purchase must leave both the balance and the ownership key as they were.
    PlayerPrefs::SetInt(AppConstants::TOTAL_STARS, 9999);
    shop->OnGunNextButton();
    shop->OnBuyButton();
    EXPECT_TRUE(shop->dialogue->activeSelf());
    EXPECT_TRUE(video->activeSelf());
    EXPECT_EQ(shop->dialogueText->text, "Not enough money. watch video to get some!");
    EXPECT_EQ(PlayerPrefs::GetInt(AppConstants::TOTAL_STARS), 9999);
    EXPECT_EQ(PlayerPrefs::GetInt("IS_LOCKED_GUN2"), 0);
    EXPECT_FALSE(Owned(2));
}

// No video to offer: with ads off the shop says rewarded coins are unavailable; with ads
// on but nothing loaded, that there is no video right now. Neither pays.
TEST_F(Shop, WithoutAVideoTheShopSaysWhyAndPaysNothing) {
    PlayerPrefs::SetInt(AppConstants::TOTAL_STARS, 100);
    // The ads switch is static. Restoring it in a destructor covers every way out of the case,
    // including a failure that ends it early.
    struct AdsSwitch {
        ~AdsSwitch() { engine::AdsServices::adsOn = true; }
    } restore;
    engine::AdsServices::adsOn = false;
    shop->OnGunNextButton();
    shop->OnBuyButton();
    EXPECT_EQ(shop->dialogueText->text,
              "Not enough money. Rewarded coins are unavailable while ads are off.");
    EXPECT_FALSE(video->activeSelf()) << "no video to offer";
    shop->OnCloseDialogueButton();
    // Pressed with the dialogue closed: the button has to open it again to give its reason, and
    // the text is now about the video alone, without the "Not enough money" part.
    shop->OnRewardedVideoButton();
    EXPECT_TRUE(shop->dialogue->activeSelf());
    EXPECT_EQ(shop->dialogueText->text, "Rewarded coins are unavailable while ads are off.");
    engine::AdsServices::adsOn = true;
    shop->OnRewardedVideoButton();
    EXPECT_EQ(shop->dialogueText->text, "No video available right now.");
    // Leaves a few frames for a late reward to show up before the balance is compared.
    Frames(5);
    EXPECT_EQ(PlayerPrefs::GetInt(AppConstants::TOTAL_STARS), 100);
}

TEST_F(Shop, ExactlyThePriceBuysAndLeavesNothing) {
    // The balance equals the price, which must be enough: 10000 - 10000 leaves 0. With 9999 the
    // same purchase is refused.
    PlayerPrefs::SetInt(AppConstants::TOTAL_STARS, 10000);
    shop->OnGunNextButton();
    shop->OnGunNextButton();
    EXPECT_EQ(shop->currentGun, 3);
    EXPECT_TRUE(displays[2]->activeSelf());
    EXPECT_FALSE(displays[1]->activeSelf());
    shop->OnBuyButton();
    EXPECT_EQ(shop->coinsText->text, "0");
    EXPECT_EQ(PlayerPrefs::GetInt(AppConstants::TOTAL_STARS), 0);
    // The key reads the other way round from its name: 1 means the gun is owned, and 0, also the
    // value when nothing is stored, means it is still to be bought.
    EXPECT_EQ(PlayerPrefs::GetInt("IS_LOCKED_GUN3"), 1);
    EXPECT_TRUE(Owned(3));
    EXPECT_FALSE(video->activeSelf());
    EXPECT_EQ(shop->dialogueText->text, "Bought Sucessfully");
    // Next on the last display keeps it on show and refreshes it.
    shop->OnGunNextButton();
    EXPECT_EQ(shop->index, 3);
    EXPECT_TRUE(displays[2]->activeSelf());
    EXPECT_TRUE(Owned(3));
}

TEST_F(Shop, EquippingMovesTheConfirmedLabel) {
    EXPECT_EQ(gm->selectedGun, 1);
    shop->OnEquipButton();  // the one already equipped
    EXPECT_EQ(Label(1), "CONFIRMED");
    // Ownership is written straight to the preferences while display 2 is hidden. The display
    // picks it up when Next brings it on show, without a purchase.
    AppConstants::SetBool("IS_LOCKED_GUN2", true);
    shop->OnGunNextButton();
    EXPECT_TRUE(Owned(2));
    shop->OnEquipButton();
    // Equipping gun 2 must also turn gun 1's label back; otherwise two displays would claim to be
    // the equipped one.
    EXPECT_EQ(Label(1), "Chose");
    EXPECT_EQ(Label(2), "CONFIRMED");
    EXPECT_EQ(gm->selectedGun, 2);
}

TEST_F(Shop, NoDinosaurEquippedKeepsTheScene) {
    // 0 stands for nothing equipped, since guns count from 1. The mission must then be refused
    // with a message, and the game status must not move on from BEGIN.
    gm->selectedGun = 0;
    shop->OnStartMissionButton();
    EXPECT_EQ(shop->dialogueText->text, "You must select a dino to start mission");
    EXPECT_FALSE(video->activeSelf());
    EXPECT_EQ(gm->gameStatus, GAME_STATUS::BEGIN);
}

TEST_F(Shop, ARewardedVideoPaysTwoThousandOncePerVideo) {
    PlayerPrefs::SetInt(AppConstants::TOTAL_STARS, 150);
    shop->dialogue->SetActive(true);
    // The reward enters through the GameManager, not the shop, yet the shop's coin text and
    // dialogue must follow: 150 + 2000 gives 2150 and the box closes. The extra frames below check
    // that the same video does not pay again.
    gm->OnRewardedVideoAdCompleted();
    EXPECT_EQ(PlayerPrefs::GetInt(AppConstants::TOTAL_STARS), 2150);
    EXPECT_EQ(shop->coinsText->text, "2150");
    EXPECT_FALSE(shop->dialogue->activeSelf());
    Frames(5);
    EXPECT_EQ(PlayerPrefs::GetInt(AppConstants::TOTAL_STARS), 2150);
}

TEST_F(Shop, ARewardedVideoOnABalanceNearTheLimitStopsAtTheLimit) {
    // Adding 2000 here would overflow a signed int, which is undefined behaviour in C++, so the
    // sum has to be capped before it is stored.
    PlayerPrefs::SetInt(AppConstants::TOTAL_STARS, INT_MAX - 5);
    shop->dialogue->SetActive(true);
    gm->OnRewardedVideoAdCompleted();
    EXPECT_EQ(PlayerPrefs::GetInt(AppConstants::TOTAL_STARS), INT_MAX);
    EXPECT_EQ(shop->coinsText->text, std::to_string(INT_MAX));
}

TEST_F(Shop, TheCarouselSlidesOnePageAtATimeWithinThreePages) {
    GameObject* content = GameObject::Create("Pages");
    shop->mainObject = content;
    shop->isLocal = true;
    // Pages lie 1655 units apart: page 1 at 0, page 2 at -1655, page 3 at -3310. If the second
    // call were not ignored, swipeNumber would already be 3.
    shop->SwipeLeft();
    shop->SwipeLeft();  // ignored: a slide is running
    EXPECT_EQ(shop->swipeNumber, 2);
    Frames(40);
    EXPECT_TRUE(shop->isReady);
    EXPECT_NEAR(content->transform()->localPosition().x, -1655, 1e-3);
    shop->SwipeLeft();
    Frames(40);
    shop->SwipeLeft();  // already on the last page
    EXPECT_EQ(shop->swipeNumber, 3);
    EXPECT_NEAR(content->transform()->localPosition().x, -3310, 1e-3);
    // Works at once because the refused swipe on page 3 started no slide; otherwise this one would
    // be ignored as well.
    shop->SwipeRight();
    Frames(40);
    EXPECT_EQ(shop->swipeNumber, 2);
    EXPECT_NEAR(content->transform()->localPosition().x, -1655, 1e-3);
}

// On screen the pages are UI: the slide moves their rectangle, so the next page shows.
TEST_F(Shop, TheCarouselSlidesAUiPageByItsRectangle) {
    GameObject* content = GameObject::Create("Pages");
    auto* rect = content->AddComponent<RectTransform>();
    shop->mainObject = content;
    shop->isLocal = true;
    shop->SwipeLeft();
    Frames(40);
    EXPECT_NEAR(rect->anchoredPosition.x, -1655, 1e-3);
    EXPECT_NEAR(content->transform()->localPosition().x, -1655, 1e-3) << "a model on the page goes with it";
}

// --- rating, settings, store pages ---------------------------------------------------------

struct Rating : MenusTest {
    RateUS* rate = nullptr;
    Rating() {
        GameObject* popup = GameObject::Create("RateUs");
        rate = popup->AddComponent<RateUS>();
        // The thank-you note and the lit stars all start hidden. Star i belongs to rating i + 1,
        // so a rating of 3 lights indices 0 to 2.
        rate->ThankYou = Child(popup, "ThankYou", false);
        for (int i = 0; i < 5; ++i)
            rate->YellowStars.push_back(Child(popup, "Lit" + std::to_string(i), false));
        Frames(1);
    }
};

TEST_F(Rating, HighRatingsOpenTheStorePageAndThePopupClosesTwoGameSecondsLater) {
    struct Case {
        int stars;
        bool opensStore;
    };
    for (Case c : {Case{1, false}, Case{3, false}, Case{4, true}, Case{5, true}}) {
        // The same popup serves all four ratings. The previous pass ended with it closed, so Open
        // has to show it again.
        rate->Open();
        // The list of opened addresses is static and may already hold entries from earlier cases,
        // so only its growth is compared.
        const size_t opened = engine::Application::openedUrls().size();
        engine::CallMethod(*rate, "Rate" + std::to_string(c.stars));
        EXPECT_EQ(engine::Application::openedUrls().size(), opened + (c.opensStore ? 1 : 0)) << c.stars;
        if (c.opensStore) {
            EXPECT_EQ(engine::Application::openedUrls().back(), StorePages::Settings().storePage);
        }
        for (int i = 0; i < 5; ++i) EXPECT_EQ(rate->YellowStars[i]->activeSelf(), i < c.stars) << c.stars;
        EXPECT_TRUE(rate->ThankYou->activeSelf());
        // The two runs bracket the closing time: still open at 1.9 seconds, closed by 2.1.
        RunReal(1.9);
        EXPECT_TRUE(rate->gameObject()->activeSelf());
        RunReal(0.2);
        EXPECT_FALSE(rate->gameObject()->activeSelf()) << c.stars;
    }
}

TEST_F(Rating, StoppedGameTimeKeepsThePopupOpen) {
    rate->Rate2();
    // Three real seconds exceed the two-second delay, but at scale 0 game time stands still, so
    // the closing moment is not reached.
    engine::Time::timeScale = 0;
    RunReal(3);
    EXPECT_TRUE(rate->gameObject()->activeSelf());
}

TEST(StorePagesTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool web;
    };
    for (Case c :
         {Case{"https://play.example.com/a", true}, Case{"http://x.example", true}, Case{"", false},
          Case{"https://", false}, Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
          Case{"https://a.example/ b", false}, Case{"HTTPS-ish", false}}) {
        const size_t before = engine::Application::openedUrls().size();
        EXPECT_EQ(StorePages::Open(c.url, "test page"), c.web) << c.url;
        EXPECT_EQ(engine::Application::openedUrls().size(), before + (c.web ? 1 : 0)) << c.url;
    }
}

struct Settings : MenusTest {
    SettingsMenu* menu = nullptr;
    Settings() {
        menu = GameObject::Create("Settings")->AddComponent<SettingsMenu>();
        menu->controllerText = GameObject::Create("Controls")->AddComponent<engine::Text>();
        menu->modeText = GameObject::Create("Mode")->AddComponent<engine::Text>();
        // Both texts start empty; this first frame fills in the current choices that the cases
        // compare with.
        Frames(1);
    }
};

TEST_F(Settings, ControlsAndModeStepThroughTheirThreeChoices) {
    EXPECT_EQ(menu->controllerText->text, "ARCADE");
    EXPECT_EQ(menu->modeText->text, "EASY");
    std::vector<std::string> labels;
    // Four presses on three choices, so the last one shows that the cycle wraps: ARCADE, the
    // starting label, comes back third and SINGLE follows it again. The modes likewise go from 1
    // to 2, 3 and back to 1.
    for (int i = 0; i < 4; ++i) {
        menu->OnControlsIndicatorButton();
        labels.push_back(menu->controllerText->text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"SINGLE", "Multiplayer", "ARCADE", "SINGLE"}));
    std::vector<int> modes;
    for (int i = 0; i < 3; ++i) {
        menu->OnModeIndicatorButton();
        modes.push_back(gm->mode);
    }
    EXPECT_EQ(modes, (std::vector<int>{2, 3, 1}));
    EXPECT_EQ(menu->modeText->text, "EASY");
}

TEST_F(Settings, SoundMutesTheListenerAndMusicPausesAllAudio) {
    // The two buttons act on different controls: sound sets the listener's volume to 0 or 1, while
    // music sets its pause flag. Each is pressed twice to show that it also undoes itself.
    menu->OnSoundIndicatorButton();
    EXPECT_FALSE(gm->isSound);
    EXPECT_EQ(engine::AudioListener::volume, 0.0f);
    menu->OnSoundIndicatorButton();
    EXPECT_TRUE(gm->isSound);
    EXPECT_EQ(engine::AudioListener::volume, 1.0f);
    menu->OnMusicIndicatorButton();
    EXPECT_TRUE(engine::AudioListener::pause);
    menu->OnMusicIndicatorButton();
    EXPECT_FALSE(engine::AudioListener::pause);
    // Nothing of it is saved.
    EXPECT_EQ(PlayerPrefs::GetInt("isSound"), 0);
}

// --- the typewriter ------------------------------------------------------------------------

TEST_F(MenusTest, TheTypewriterBlinksTypesRestsAndStartsAgain) {
    engine::Text* text = GameObject::Create("Typer")->AddComponent<engine::Text>();
    text->text = "Hunt";
    auto* typer = GameObject::Create("AutoType")->AddComponent<AutoType>();
    typer->Typer = text;
    typer->AutoPlay = true;
    typer->letterPause = 0.1f;
    const float dt = 0.01f;
    Frames(1, dt);
    // The typewriter takes its message from the text's content at the start and then overwrites
    // the text, so the words survive only in message().
    EXPECT_EQ(typer->message(), "Hunt");
    EXPECT_EQ(text->text, "_");
    // Blink steps of 0.2 s from t = 0; each check falls inside a step.
    RunReal(0.3, dt);
    // The cursor shows on even steps and is blank on odd ones. At t = 0.31 the step is 0.31 / 0.2,
    // rounded down to 1, so the text is empty.
    EXPECT_EQ(text->text, "");
    RunReal(1.4, dt);  // t = 1.71, the ninth step
    EXPECT_EQ(text->text, "_");
    RunReal(0.15, dt);  // typing began at 1.8
    EXPECT_EQ(text->text, "H");
    // One letter per frame plus letterPause: the last at about 2.13.
    RunReal(0.3, dt);
    // Each letter takes 0.1 s plus a 0.01 s frame, so the four appear at about 1.80, 1.91, 2.02
    // and 2.13. This check is at t = 2.16.
    EXPECT_EQ(text->text, "Hunt");
    // Five seconds of rest after the last letter's pause, then again from an empty text.
    RunReal(4.9, dt);
    // The last letter's pause ends near 2.24 and the rest near 7.24. This check at 7.06 falls just
    // before that, and the next one, at 7.36, lands in the first blink step of the new round.
    EXPECT_EQ(text->text, "Hunt");
    RunReal(0.3, dt);
    EXPECT_EQ(text->text, "_");
    // Stopping does more than end the typing: it hides the object that holds the text.
    typer->StopTyping();
    EXPECT_FALSE(text->gameObject()->activeSelf());
}

}  // namespace
