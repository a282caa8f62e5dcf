// KeyBindings: the player's own keys and pad buttons for the game's actions, between a device
// and the input. A device backend asks which of the game's keys a key or button it read
// stands for; the input (and so a recording) only ever sees the game's keys, so a replay
// plays the same on a machine with other bindings.
#pragma once
#include <map>

#include "platform/input/input.h"

namespace engine {

class KeyBindings {
public:
    // Each pair is (the game's key for an action, the device key the player chose for it).
    // A key that stands for nothing else passes through as itself; the default key of an
    // action that moved away stands for nothing. Pad buttons are the Pad* keys by place.
    static void Set(const std::map<KeyCode, KeyCode>& gameToDevice);
    // No rebinding: every key stands for itself.
    static void Reset() { Set({}); }
    // The game's key for a key the device read (KeyCode::None: it does nothing now).
    static KeyCode ToGame(KeyCode device);
    // While the player picks a key for an action (the settings screen waits for one), every
    // key stands for itself, so the key read is the one pressed.
    static void Suspend(bool suspended) { suspended_ = suspended; }
    static bool Suspended() { return suspended_; }

private:
    static std::map<KeyCode, KeyCode>& DeviceToGame();
    static inline bool suspended_ = false;
};

}  // namespace engine
