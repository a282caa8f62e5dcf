#include "platform/input/key_bindings.h"

namespace engine {

std::map<KeyCode, KeyCode>& KeyBindings::DeviceToGame() {
    static std::map<KeyCode, KeyCode> table;
    return table;
}

void KeyBindings::Set(const std::map<KeyCode, KeyCode>& gameToDevice) {
    std::map<KeyCode, KeyCode>& table = DeviceToGame();
    table.clear();
    // First the keys that were left: an action's own key does nothing once it moved away...
    for (const auto& [game, device] : gameToDevice)
        if (game != device) table[game] = KeyCode::None;
    // ...unless the player gave that key to another action.
    for (const auto& [game, device] : gameToDevice)
        if (game != device) table[device] = game;
}

KeyCode KeyBindings::ToGame(KeyCode device) {
    if (suspended_) return device;
    const std::map<KeyCode, KeyCode>& table = DeviceToGame();
    auto it = table.find(device);
    return it == table.end() ? device : it->second;
}

}  // namespace engine
