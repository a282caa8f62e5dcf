// ControlsTable: what every input does, for each of the three dinosaurs, with the default
// key and pad button of each action that can be bound. The README's controls table is
// written from it (`saurhunt --print-controls`, tools/readme_controls.py), and the settings
// screen has one binding row for each of its actions that has a key or pad setting, so the
// docs, the screen and the defaults cannot drift apart.
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input/input.h"

class ControlsTable {
public:
    struct Row {
        const char* action;                // in the README ("walk forward")
        const char* caption;               // on the settings screen ("FORWARD"); empty: not a binding row
        const char* keySetting;            // GameSettings' binding of the key ("key.forward"), or empty
        const char* padSetting;            // GameSettings' binding of the pad button ("pad.jump"), or empty
        const char* keyAlso;               // what else the keyboard (or mouse) does it with, or empty
        const char* padAlso;               // what else the pad does it with, or empty
        std::array<const char*, 3> dinos;  // dilo_cs, comp_cs, rex_cs
    };
    static const std::vector<Row>& Rows();
    // The rows the settings screen lists, in order: those with a key or pad setting.
    static std::vector<const Row*> BindingRows();
    // The row of a binding setting ("key.jump", "pad.jump"), or nullptr.
    static const Row* RowOf(std::string_view setting);

    // A key or pad button as a player reads it: "Left Shift", "Space", "W", "A (south)".
    static std::string KeyWords(engine::KeyCode key);

    // The README's table, in Markdown, from the defaults.
    static std::string Markdown();
};
