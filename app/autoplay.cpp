#include "app/autoplay.h"

#include <iostream>

#include "game/core/game_manager.h"
#include "game/dino/dino_controller.h"
#include "game/flow/game_play_panel.h"
#include "game/menus/selection_menu.h"
#include "platform/core/application.h"
#include "platform/prefs/player_prefs.h"

namespace saurhunt {
namespace {

// A lost level is played again this many times before the bot gives up on it.
constexpr int kTries = 3;
// Seconds of real time a screen may stay up before the bot calls itself stuck: a level runs
// on its 500-second clock; the shop may need several rewarded videos of 10 s each.
constexpr double kMostInLevel = 700;
constexpr double kMostInMenus = 300;
constexpr double kCardSeconds = 1.0;
// Seconds after CONTINUE (and its video) before the bot restarts a level still lost: no
// video to show, or one that did not pay.
constexpr double kContinueWait = 3;

// The turntable's models: the dilophosaurus in its three skins (the bot takes the skin of
// its dinosaur's number when that skin is open; the dinosaur itself comes from the shop).
const char* const kModels[] = {"/ModelForest", "/ModelCanyon", "/ModelRiver"};
const char* const kModelLocks[] = {"", "/SelectionCanvas/LockImage1", "/SelectionCanvas/LockImage2"};

std::string GunPath(int dino) {
    return "/MenuCanvas/Shop/Pages/Dinos/Gun" + std::to_string(dino);
}

std::string LevelPath(int level) {
    return "/LevelCanvas/Grid/Level" + std::to_string(level);
}

int Equipped() {
    const GameManager* gm = GameManager::Instance().Get();
    return gm ? gm->selectedGun : 0;
}

// The coin badge as the player reads it, else the stored balance.
int Coins(const AutoplayView& view) {
    const std::string shown = view.TextOf("/MenuCanvas/Shop/CoinsBadge/Value");
    try {
        size_t used = 0;
        int n = std::stoi(shown, &used);
        if (used == shown.size()) return n;
    } catch (const std::exception&) {
    }
    return engine::PlayerPrefs::GetInt("TOTAL_STARS");
}

}  // namespace

Autoplay::Autoplay(engine::World& world, AutoplayPlan plan)
    : view_(world), hands_(world), plan_(std::move(plan)), level_(plan_.firstLevel) {
    if (plan_.dinos.empty()) plan_.dinos = {1};
}

void Autoplay::RunFrame() {
    if (stopped_) return;
    now_ = view_.Clock();
    const std::string scene = view_.SceneName();
    if (scene != scene_) {
        scene_ = scene;
        sceneSince_ = now_;
        nextPress_ = now_ + 0.3;
        levelEnded_ = false;
        continued_ = false;
        restarting_ = false;
        modelWanted_ = -1;
        hunter_.Reset();
        hands_.LetGo();
    }
    if (InScene() > (scene_ == "GamePlay" ? kMostInLevel : kMostInMenus))
        return GiveUp("stuck on the " + scene_ + " screen for " +
                      std::to_string(static_cast<int>(InScene())) + " s");
    // A full-screen ad covers everything: close it as soon as it lets the player.
    if (view_.AdShowing()) {
        hands_.LetGo();
        if (view_.AdClosable()) hands_.CloseAd();
        // What the ad paid shows a moment after it closes; look before asking for another.
        nextPress_ = now_ + 0.5;
        nextVideo_ = now_ + 2;
        if (continued_) continueAt_ = now_;
        return;
    }
    if (scene_ == "MainMenu") return MainMenu();
    if (scene_ == "DinoSelection") return DinoSelection();
    if (scene_ == "LevelSelection") return LevelSelection();
    if (scene_ == "Menu") return Menu();
    if (scene_ == "GamePlay") return GamePlay();
    GiveUp("the bot does not know the " + scene_ + " screen");
}

void Autoplay::MainMenu() {
    // The loading cover takes the clicks for its first seconds; the press is tried again.
    Press("/MenuCanvas/PlayButton");
}

void Autoplay::DinoSelection() {
    if (modelWanted_ < 0) modelWanted_ = (Done() ? 1 : Dino()) - 1;
    int shown = -1;
    for (int m = 0; m < 3; ++m)
        if (view_.Shown(kModels[m])) shown = m;
    if (shown < 0) return;
    if (shown < modelWanted_) {
        Press("/SelectionCanvas/NextButton");
    } else if (shown > modelWanted_) {
        Press("/SelectionCanvas/PrevButton");
    } else if (shown > 0 && view_.Shown(kModelLocks[shown])) {
        modelWanted_ = 0;  // that model is not open yet: the first one serves
    } else {
        Press("/SelectionCanvas/SelectButton");
    }
}

void Autoplay::LevelSelection() {
    // The unlock of the level won last is stored on the first frames of this screen.
    if (InScene() < 0.5) return;
    if (Done()) {
        report_.Finish();
        stopped_ = true;
        std::cout << "autoplay: done, " << report_.levels().size() << " levels played" << std::endl;
        engine::Application::Quit();
        return;
    }
    if (Equipped() != Dino()) {
        Press("/LevelCanvas/BackButton");  // to the menu scene and its shop
        return;
    }
    if (view_.Shown(LevelPath(level_) + "/Lock"))
        return GiveUp("level " + std::to_string(level_) +
                      " is locked in this save: play the levels before it (" + "--autoplay-levels 1-" +
                      std::to_string(level_) + ")");
    Press(LevelPath(level_) + "/Button");
}

void Autoplay::Menu() {
    if (!view_.Shown("/MenuCanvas/Shop")) {
        Press("/MenuCanvas/MainPanel/PlayButton");
        return;
    }
    Shop();
}

void Autoplay::Shop() {
    if (view_.Shown("/MenuCanvas/Shop/Dialogue")) {
        Press("/MenuCanvas/Shop/Dialogue/Box/CloseButton");
        return;
    }
    const int want = Done() ? Equipped() : Dino();
    int shown = 0;
    for (int d = 1; d <= 3; ++d)
        if (view_.Shown(GunPath(d))) shown = d;
    if (shown == 0) return;
    if (shown != want) {
        Press(shown < want ? "/MenuCanvas/Shop/NextButton" : "/MenuCanvas/Shop/PrevButton");
        return;
    }
    if (view_.Shown(GunPath(want) + "/Buy")) {
        // Not owned: rewarded videos until the balance covers the price, then buy.
        if (Coins(view_) >= SelectionMenu::Price(want))
            Press(GunPath(want) + "/Buy/BuyButton");
        else if (now_ >= nextVideo_ && Press("/MenuCanvas/Shop/VideoButton"))
            nextVideo_ = now_ + 3;
        return;
    }
    if (Equipped() != want) {
        Press(GunPath(want) + "/Owned/EquipButton");
        return;
    }
    Press("/MenuCanvas/Shop/StartMissionButton");
}

void Autoplay::GamePlay() {
    const bool complete = view_.Shown("/GameUI/Complete");
    const bool failed = view_.Shown("/GameUI/Fail");
    if (levelEnded_ && !complete && !failed) {
        // The level was restarted, or continued after a watched video: a new try. A restart
        // also earns a new continue.
        levelEnded_ = false;
        sceneSince_ = now_;
        hunter_.Reset();
        if (restarting_) continued_ = false;
        restarting_ = false;
    }
    if (!levelEnded_) {
        if (complete || failed) {
            hands_.LetGo();
            levelEnded_ = true;
            return LevelEnded(complete);
        }
        if (view_.Shown("/GameUI/Pause")) return void(Press("/GameUI/Pause/Box/ResumeButton"));
        if (view_.Shown("/GameUI/Quit")) return void(Press("/GameUI/Quit/Box/NoButton"));
        // The card before the first level: a moment to read it, as a player would.
        if (view_.Shown("/GameUI/HowToHunt")) {
            if (InScene() > kCardSeconds) Press("/GameUI/HowToHunt/Box/HuntButton");
            return;
        }
        return hunter_.Step(view_, hands_, now_);
    }
    if (complete) {
        Press("/GameUI/Complete/Box/NextButton");
    } else if (!continued_) {
        // The continue costs a rewarded video, watched to its end (the ad is closed above
        // once it lets the player); the overlay goes once it has paid.
        if (Press("/GameUI/Fail/Box/ContinueButton")) {
            continued_ = true;
            continueAt_ = now_;
        }
    } else if (now_ - continueAt_ > kContinueWait && lostInARow_ < kTries &&
               Press("/GameUI/Fail/Box/RestartButton")) {
        restarting_ = true;
    }
}

void Autoplay::LevelEnded(bool won) {
    AutoplayLevel l;
    l.level = engine::PlayerPrefs::GetInt("LevelNumber");
    l.dino = Equipped();
    l.won = won;
    if (const GamePlayPanel* panel = engine::FindObjectOfType<GamePlayPanel>()) l.timeLeft = panel->mapTime;
    l.preyEaten = GamePlayPanel::animalsToKill;
    if (const GamePlayPanel::LevelRow* row = GamePlayPanel::Row(l.level)) l.quota = row->quota;
    if (const DinoController* me = view_.Player())
        if (const engine::Image* bar = me->myHealthBar.Get()) l.health = bar->fillAmount();
    l.coins = engine::PlayerPrefs::GetInt("TOTAL_STARS");
    report_.Add(l);
    std::cout << AutoplayReport::Line(l) << std::endl;

    if (!won) {
        if (++lostInARow_ >= kTries)
            GiveUp("level " + std::to_string(level_) + " lost " + std::to_string(kTries) + " times in a row");
        return;
    }
    lostInARow_ = 0;
    if (++level_ > plan_.lastLevel) {
        level_ = plan_.firstLevel;
        ++dinoIndex_;
    }
}

void Autoplay::GiveUp(const std::string& why) {
    report_.Fail(why);
    stopped_ = true;
    hands_.LetGo();
    std::cout << "autoplay: gave up: " << why << std::endl;
    engine::Application::Quit();
}

bool Autoplay::Press(const std::string& path) {
    if (now_ < nextPress_) return false;
    nextPress_ = now_ + 0.25;
    return hands_.Click(path);
}

}  // namespace saurhunt
