// Autoplay: the bot that plays the game from the main menu on, as a player would, for
// soaks, CI and anyone who wants to watch a run. Before each frame's hooks it looks at the
// scene that is up and answers through AutoplayHands only (virtual axes, clicks through the
// UI event system, the close button of a full-screen ad):
//
//   MainMenu        play;
//   DinoSelection   the turntable's skin of the number of the dinosaur to play when it is
//                   open, else the first one; select;
//   LevelSelection  the next level of the plan, once the dinosaur to play is the equipped
//                   one (otherwise back, to the menu scene and its shop);
//   Menu            the shop: page to the dinosaur, earn coins with rewarded videos when it
//                   is not owned yet, buy, equip, start the mission;
//   GamePlay        AutoplayHunter plays the level; at the end of it a summary line, then
//                   next (won), or (lost) once per try CONTINUE, which watches its rewarded
//                   video, and else restart (a few times at most).
//
// Once the plan is done (and the last won level's successor unlocked on the level
// selection) it quits the game. It gives up, with a reason, on a level lost too often, a
// level that is still locked and a screen it cannot get past.
#pragma once
#include <string>

#include "app/autoplay_hands.h"
#include "app/autoplay_hunter.h"
#include "app/autoplay_plan.h"
#include "app/autoplay_report.h"
#include "app/autoplay_view.h"
#include "platform/core/world.h"

namespace saurhunt {

class Autoplay {
public:
    Autoplay(engine::World& world, AutoplayPlan plan);

    // Looks and acts before the frame's hooks run.
    void RunFrame();

    const AutoplayPlan& plan() const { return plan_; }
    const AutoplayReport& report() const { return report_; }

private:
    // --- by scene ---
    void MainMenu();
    void DinoSelection();
    void LevelSelection();
    void Menu();
    void Shop();
    void GamePlay();

    // --- the plan ---
    int Dino() const { return plan_.dinos[dinoIndex_]; }
    void LevelEnded(bool won);
    void GiveUp(const std::string& why);
    bool Done() const { return dinoIndex_ >= plan_.dinos.size(); }

    // A click at most every few tenths of a second, so that each one is seen to act.
    bool Press(const std::string& path);
    double InScene() const { return now_ - sceneSince_; }

    AutoplayView view_;
    AutoplayHands hands_;
    AutoplayHunter hunter_;
    AutoplayPlan plan_;
    AutoplayReport report_;

    size_t dinoIndex_ = 0;
    int level_ = 1;
    int lostInARow_ = 0;
    bool stopped_ = false;

    std::string scene_;
    double now_ = 0;
    double sceneSince_ = 0;
    double nextPress_ = 0;
    double nextVideo_ = 0;
    bool levelEnded_ = false;  // this visit of the level has been summed up
    bool continued_ = false;   // this try of the level has asked for its continue
    bool restarting_ = false;  // restart pressed: the next fresh level is a new try
    double continueAt_ = 0;
    int modelWanted_ = -1;  // the turntable model to select
};

}  // namespace saurhunt
