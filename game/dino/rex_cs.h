// rex_cs: the tyrannosaur: no jump, running shown as the bool "makePlayerRun",
// a shorter body bent by Euler angles, and no arms to pose.
//
// The behaviour is DinoController's; this class gives it the species table and keeps the
// class's own three shared flags, which live for the whole run and are reset only by the
// start step of a rex_cs controller.
#pragma once
#include "game/dino/dino_controller.h"

class rex_cs final : public DinoController {
    SAURHUNT_COMPONENT(rex_cs)
public:
    rex_cs();

    static inline bool PlayerEatingAnimal = false;
    static inline bool attacking = false;
    static inline bool animalIsRunning = false;
};
