// SceneLink: a button's way to another screen of the front door that no controller owns
// (the main menu's EXTRAS and the extras screen's BACK). It plays the click of the audio
// source on its own object, if there is one, and loads `sceneName`.
#pragma once
#include <string>

#include "platform/core/world.h"

class SceneLink : public engine::Component {
    SAURHUNT_COMPONENT(SceneLink)
public:
    std::string sceneName;

    void Load();
};
