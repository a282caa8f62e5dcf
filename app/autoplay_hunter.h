// AutoplayHunter: the autoplay bot's hands and eyes inside a level. Each frame it reads the
// scene (the playing dinosaur, its locked prey, the HUD's ATTACK, EAT and FIGHT buttons, the
// prey and the enemy dinosaurs around) and answers with the joystick and HUD clicks only:
//
//   seek    turn toward the nearest living prey (or the one the dinosaur's own target rays
//           locked) with "Horizontal", walk with "Vertical";
//   attack  click ATTACK as soon as the HUD offers it (the rays lock prey up to 30 units);
//   eat     walk up to the kill, stand, click EAT until the prey is gone;
//   fight   click FIGHT while an enemy dinosaur is in biting reach;
//   flee    at low health, walk away from the nearest enemy until health is back;
//   unstick back off, turn and jump when a walk has not moved the dinosaur; give up on a prey
//           that has not been caught for a long while.
#pragma once
#include <map>
#include <string>

#include "app/autoplay_hands.h"
#include "app/autoplay_view.h"

namespace saurhunt {

class AutoplayHunter {
public:
    // One frame of play; `now` is the run's real time in seconds.
    void Step(const AutoplayView& view, AutoplayHands& hands, double now);
    // A new level: forgets what it knew of the last one.
    void Reset() { *this = AutoplayHunter(); }

private:
    struct Drive {
        float turn = 0;     // "Horizontal"
        float forward = 0;  // "Vertical"
    };
    Drive SteerTo(const engine::Vector3& from, const engine::Vector3& facing, const engine::Vector3& to,
                  float stopWithin) const;
    const SeenCreature* ChoosePrey(const std::vector<SeenCreature>& prey, const engine::Vector3& at,
                                   double now);
    void ClickEvery(AutoplayHands& hands, const std::string& path, double now, double seconds);
    bool Stuck(const engine::Vector3& at, const Drive& drive, double now);

    // When each HUD button may be clicked again.
    std::map<std::string, double> nextClick_;
    // The prey being chased, since when, and prey given up on (until when).
    const engine::GameObject* chased_ = nullptr;
    double chasedSince_ = 0;
    std::map<const engine::GameObject*, double> givenUp_;
    // Unsticking: where the dinosaur was a moment ago, and a back-off in progress.
    engine::Vector3 lastAt_{0};
    double lastAtTime_ = -1;
    double backOffUntil_ = 0;
    float backOffTurn_ = 1;
    double jumpUntil_ = 0;  // the jump key is held until then
    bool fleeing_ = false;
};

}  // namespace saurhunt
