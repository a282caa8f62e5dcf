/*
 * Lets a button call Load by name; the click is started before the scene switch is requested.
 */
#include "game/menus/scene_link.h"

#include "game/core/scene_switch.h"
#include "platform/audio/audio_source.h"

SAURHUNT_REFLECT(SceneLink) {
    t.Field("sceneName", &SceneLink::sceneName);
    t.Method("Load", &SceneLink::Load);
}

void SceneLink::Load() {
    if (engine::AudioSource* click = GetComponent<engine::AudioSource>()) click->Play();
    SceneSwitch::Load(sceneName);
}
