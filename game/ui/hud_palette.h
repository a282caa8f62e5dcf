// HudPalette: the colours that carry meaning on the HUD (the bars, the buttons, the arrow to
// the prey, the enemies' bars, the failed level's warning), by role, one table per palette:
// assets/ui/palettes.json, written by tools/palettes.py. The "palette" setting names the
// palette in force; PaletteColour puts a role's colour on an image or a text.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json_text.h"
#include "platform/core/math.h"

class HudPalette {
public:
    static constexpr const char* kFile = "ui/palettes.json";

    // The table, read the first time it is asked for; a broken file is a DataError.
    static const HudPalette& Get();
    // A table from its JSON, checked as Get() checks the file: one palette for each choice
    // of the "palette" setting and no other, each giving every role once as a colour with
    // parts from 0 to 1. `file` names it in errors.
    static HudPalette Read(const engine::Json& data, const std::string& file);

    const std::vector<std::string>& Roles() const { return roles_; }
    bool HasRole(std::string_view role) const;
    // A scene's object that names a role the table lacks: a DataError naming the object and
    // its field, and the roles there are.
    void RequireRole(std::string_view role, const std::string& object, const char* field) const;
    // The colour of `role` in `palette` (both of the table).
    const engine::Color& Colour(std::string_view palette, std::string_view role) const;
    // The colour of `role` in the palette in force.
    static engine::Color InForce(std::string_view role);

private:
    std::vector<std::string> roles_;
    std::map<std::string, std::map<std::string, engine::Color, std::less<>>, std::less<>> palettes_;
};
