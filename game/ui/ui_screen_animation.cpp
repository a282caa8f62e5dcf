/*
 * Registers the four animation calls by name on the abstract base; derived animations supply the
 * bodies.
 */
#include "game/ui/ui_screen_animation.h"

SAURHUNT_REFLECT(UIScreenAnimation) {
    t.Method("Show", &UIScreenAnimation::Show);
    t.Method("Hide", &UIScreenAnimation::Hide);
    t.Method("CallBack_Show", &UIScreenAnimation::CallBack_Show);
    t.Method("CallBack_Hide", &UIScreenAnimation::CallBack_Hide);
}
