// AutoplayHands: the only ways the autoplay bot acts, the same a player and a script have:
// virtual axes and keys, clicks through the UI event system, and closing a full-screen ad.
// It calls no game operation and sets no field.
#pragma once
#include <map>
#include <string>

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace saurhunt {

class AutoplayHands {
public:
    explicit AutoplayHands(engine::World& world) : world_(world) {}

    // A click on the object at `path` as a player makes it; false when no button took it
    // (hidden, blocked by an overlay, not there).
    bool Click(const std::string& path);
    void Axis(const std::string& axis, float value);
    void Key(engine::KeyCode key, bool held);
    // Lets go of the joystick and every key the bot holds.
    void LetGo();
    // The close button of the full-screen ad on screen; false when there is none to press.
    bool CloseAd();

private:
    engine::World& world_;
    // What the bot holds, so that it writes a change only (a person may hold keys too).
    std::map<std::string, float> axes_;
    std::map<engine::KeyCode, bool> keys_;
};

}  // namespace saurhunt
