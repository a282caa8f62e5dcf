// dilo_cs: the dilophosaur: jumps by button, shows running as "State" 4, wears the
// skin chosen in the dinosaur selection and sets the world gravity from its scale. Its
// shared flags are the ones other classes read (`dilo_cs.attacking`,
// `dilo_cs.animalIsRunning`).
//
// The behaviour is DinoController's; this class gives it the species table and keeps the
// class's own three shared flags, which live for the whole run and are reset only by the
// start step of a dilo_cs controller.
#pragma once
#include "game/dino/dino_controller.h"

class dilo_cs final : public DinoController {
    SAURHUNT_COMPONENT(dilo_cs)
public:
    dilo_cs();

    static inline bool PlayerEatingAnimal = false;
    static inline bool attacking = false;
    static inline bool animalIsRunning = false;
};
