/*
 * Holds one fixed table of the game's inputs and answers from it: the whole table, the rows that
 * name a setting, the row of a given setting, or a Markdown rendering. Markdown() builds the key
 * and pad cells through Cell, which takes the default from GameSettings::Table() and words it with
 * KeyWords, so the text follows the settings table and not the player's own bindings. The table is
 * built on first use and does not change afterwards, which is why pointers to its rows can be
 * handed out.
 */
#include "game/core/controls_table.h"

#include <cctype>

#include "game/core/game_settings.h"

using engine::KeyCode;

const std::vector<ControlsTable::Row>& ControlsTable::Rows() {
    // The initialisers go by position: action, caption, keySetting, padSetting, keyAlso, padAlso,
    // then the three dinosaurs. The first six are all const char*, so two swapped strings still
    // compile and land in the wrong column. Unused ones are "" and not nullptr, because the
    // functions below dereference them.
    static const std::vector<Row> rows = {
        {"walk forward",
         "FORWARD",
         "key.forward",
         "",
         "or the up arrow",
         "left stick",
         {"walk forward", "walk forward", "walk forward"}},
        {"walk back",
         "WALK BACK",
         "key.back",
         "",
         "or the down arrow",
         "left stick",
         {"walk back", "walk back", "walk back"}},
        {"turn left",
         "TURN LEFT",
         "key.left",
         "",
         "or the left arrow",
         "left stick",
         {"turn left", "turn left", "turn left"}},
        {"turn right",
         "TURN RIGHT",
         "key.right",
         "",
         "or the right arrow",
         "left stick",
         {"turn right", "turn right", "turn right"}},
        {"run",
         "RUN",
         "key.run",
         "",
         "with forward",
         "either shoulder",
         {"nothing (it runs with the HUD RUN button)", "run", "run"}},
        {"jump (the rex: bite)",
         "JUMP / BITE",
         "key.jump",
         "pad.jump",
         "",
         "",
         {"nothing (it jumps with the HUD JUMP button)", "jump (held: jumps again on landing)",
          "bite, standing or on the move"}},
        {"crouch",
         "CROUCH",
         "key.crouch",
         "",
         "",
         "",
         {"crouch; with forward, crouch-walk", "crouch; with forward, crouch-walk", "nothing"}},
        {"growl", "GROWL", "key.growl", "pad.growl", "", "", {"growl", "growl", "growl"}},
        {"attack move",
         "ATTACK MOVE",
         "",
         "pad.attack",
         "left mouse button",
         "",
         {"nothing", "an attack move (with the run key, the other one)", "nothing"}},
        {"look",
         "",
         "",
         "",
         "right mouse button held and moved",
         "right stick",
         {"nothing", "raise and turn the head", "nothing"}},
        {"idle poses", "", "", "", "1 to 7", "", {"idle poses", "idle poses", "idle poses"}},
        {"walk and turn: the HUD joystick (mouse or finger)",
         "",
         "",
         "",
         "",
         "",
         {"walk and turn", "walk and turn", "walk and turn"}},
        {"the HUD RUN button",
         "",
         "",
         "",
         "",
         "",
         {"run on and off (drains the sprint bar)", "run on and off (drains the sprint bar)",
          "run on and off (drains the sprint bar)"}},
        {"the HUD JUMP button (the rex: BITE)", "", "", "", "", "", {"jump", "jump", "bite"}},
        {"the HUD ROAR button", "", "", "", "", "", {"growl", "growl", "growl"}},
        {"the HUD ATTACK, EAT and FIGHT buttons",
         "",
         "",
         "",
         "",
         "",
         {"kill the locked prey, eat it, strike an enemy", "same", "same"}},
        {"back (the back key on phones)",
         "",
         "",
         "",
         "Escape",
         "Start",
         {"asks whether to quit the game", "same", "same"}},
    };
    return rows;
}

// Keeps a row that names at least one setting, in table order: "attack move" qualifies by its pad
// setting alone, "look" is left out. The pointers refer to the static table, so they stay valid
// after the call.
std::vector<const ControlsTable::Row*> ControlsTable::BindingRows() {
    std::vector<const Row*> out;
    for (const Row& r : Rows())
        if (*r.keySetting || *r.padSetting) out.push_back(&r);
    return out;
}

const ControlsTable::Row* ControlsTable::RowOf(std::string_view setting) {
    // The empty test matters: rows without a key or pad setting hold "" there, and an empty name
    // would otherwise match the first of them.
    for (const Row& r : Rows())
        if (!setting.empty() && (setting == r.keySetting || setting == r.padSetting)) return &r;
    return nullptr;
}

std::string ControlsTable::KeyWords(KeyCode key) {
    switch (key) {
        case KeyCode::PadSouth:
            return "A (south)";
        case KeyCode::PadEast:
            return "B (east)";
        case KeyCode::PadWest:
            return "X (west)";
        case KeyCode::PadNorth:
            return "Y (north)";
        case KeyCode::Return:
            return "Enter";
        default:
            break;
    }
    const std::string name = engine::KeyName(key);
    // Cuts the five letters of "Alpha", so "Alpha7" reads "7". The range test needs Alpha0 to
    // Alpha9 to be consecutive in KeyCode.
    if (key >= KeyCode::Alpha0 && key <= KeyCode::Alpha9) return name.substr(5);
    // "LeftShift" reads "Left Shift".
    std::string words;
    for (char c : name) {
        // No space goes before the first letter, so "W" stays "W". The cast is there because
        // std::isupper is undefined for a negative char.
        if (!words.empty() && std::isupper(static_cast<unsigned char>(c))) words += ' ';
        words += c;
    }
    return words;
}

namespace {
std::string DefaultOf(const char* setting) {
    const GameSettings::Setting* s = GameSettings::Find(setting);
    // A name the table lacks becomes an empty key name instead of a null dereference; a setting
    // that is found must have a string default, or get throws.
    return ControlsTable::KeyWords(engine::KeyCodeFromName(s ? s->byDefault.get<std::string>() : ""));
}

// "W (`key.forward`), or the up arrow"; "left mouse button"; "-" for nothing.
std::string Cell(const char* setting, const char* also) {
    std::string cell = *setting ? DefaultOf(setting) + " (`" + setting + "`)" : "";
    // The conversion of `also` makes this a string concatenation, since two bare const char*
    // cannot be added. For "key.run" and "with forward" the cell becomes "Left Shift (`key.run`),
    // with forward".
    if (*also) cell += (cell.empty() ? "" : ", ") + std::string(also);
    return cell.empty() ? "-" : cell;
}
}  // namespace

std::string ControlsTable::Markdown() {
    std::string out =
        "| Action | Key | Pad | Dilophosaurus | Compsognathus | Rex |\n"
        "|---|---|---|---|---|---|\n";
    for (const Row& r : Rows()) {
        // Nothing here escapes the text, so a '|' inside a row would open an extra column. The
        // order of dinos must match the heading above, and the "same" entries lean on the columns
        // to their left.
        out += std::string("| ") + r.action + " | " + Cell(r.keySetting, r.keyAlso) + " | " +
               Cell(r.padSetting, r.padAlso) + " | " + r.dinos[0] + " | " + r.dinos[1] + " | " + r.dinos[2] +
               " |\n";
    }
    return out;
}
