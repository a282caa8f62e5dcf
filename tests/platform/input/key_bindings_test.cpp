// The bindings between a device's keys and the game's: a key given to an action stands for
// that action's key, the key it left does nothing, a swap swaps, and the rest pass through.
#include "platform/input/key_bindings.h"

#include <gtest/gtest.h>

namespace {

using engine::KeyBindings;
using engine::KeyCode;

TEST(KeyBindings, MovedKeysStandForTheirActionsAndTheRestPassThrough) {
    struct Case {
        std::map<KeyCode, KeyCode> bindings;
        KeyCode device, game;
    };
    const Case cases[] = {
        {{}, KeyCode::Space, KeyCode::Space},
        {{{KeyCode::Space, KeyCode::Q}}, KeyCode::Q, KeyCode::Space},
        {{{KeyCode::Space, KeyCode::Q}}, KeyCode::Space, KeyCode::None},
        {{{KeyCode::Space, KeyCode::Q}}, KeyCode::W, KeyCode::W},
        {{{KeyCode::Space, KeyCode::E}, {KeyCode::E, KeyCode::Space}}, KeyCode::E, KeyCode::Space},
        {{{KeyCode::Space, KeyCode::E}, {KeyCode::E, KeyCode::Space}}, KeyCode::Space, KeyCode::E},
        {{{KeyCode::W, KeyCode::W}}, KeyCode::W, KeyCode::W},
        {{{KeyCode::PadSouth, KeyCode::PadNorth}}, KeyCode::PadNorth, KeyCode::PadSouth},
    };
    for (const Case& c : cases) {
        KeyBindings::Set(c.bindings);
        EXPECT_EQ(KeyBindings::ToGame(c.device), c.game) << engine::KeyName(c.device);
    }
    KeyBindings::Reset();
    EXPECT_EQ(KeyBindings::ToGame(KeyCode::Q), KeyCode::Q);
}

}  // namespace
