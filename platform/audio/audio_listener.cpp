/*
 * Registers the two class-wide settings, volume and pause, for reflection.
 */
#include "platform/audio/audio_listener.h"

namespace engine {

SAURHUNT_REFLECT(AudioListener) {
    t.Static("volume", &AudioListener::volume);
    t.Static("pause", &AudioListener::pause);
}

}  // namespace engine
