// comp_cs: the compsognathus: jumps with the virtual Space key, shows running as
// the bool "makePlayerRun", and raises and turns its head with the look control
// (mouse button 1 with "Mouse X" / "Mouse Y").
//
// The behaviour is DinoController's; this class gives it the species table and keeps the
// class's own three shared flags, which live for the whole run and are reset only by the
// start step of a comp_cs controller.
#pragma once
#include "game/dino/dino_controller.h"

class comp_cs final : public DinoController {
    SAURHUNT_COMPONENT(comp_cs)
public:
    comp_cs();

    static inline bool PlayerEatingAnimal = false;
    static inline bool attacking = false;
    static inline bool animalIsRunning = false;
};
