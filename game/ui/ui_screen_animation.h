// UIScreenAnimation: a show/hide animation that a full-screen panel hands its showing and
// hiding to. A panel that carries one (on its own object) calls Show when it is enabled and
// Hide instead of deactivating itself; the animation deactivates the panel when it ends.
// The game's panels carry none, so they show and hide at once.
#pragma once
#include "platform/core/world.h"

class UIScreenAnimation : public engine::Component {
    SAURHUNT_COMPONENT(UIScreenAnimation)
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void CallBack_Show() = 0;
    virtual void CallBack_Hide() = 0;
};
