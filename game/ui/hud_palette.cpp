/*
 * Loads the HUD's colour table from JSON and hands out colours by palette and role. Read checks
 * roles, palettes and the choices of the "palette" setting against each other and throws a
 * DataError naming the field at the first mismatch. A table that loads therefore has a palette for
 * each choice and a colour for each role in it, which InForce relies on when it looks up the
 * chosen palette.
 */
#include "game/ui/hud_palette.h"

#include <stdexcept>

#include "game/core/game_settings.h"
#include "platform/core/asset.h"
#include "platform/core/codec.h"
#include "platform/core/load_context.h"

using engine::Json;

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& field, const std::string& message) {
    throw engine::DataError(file, "", field, message);
}

// The returned reference points into data, so data must outlive its use; Read copies what it
// keeps.
const Json& Member(const Json& data, const char* key, const std::string& file) {
    if (!data.is_object()) Fail(file, "", "expected an object with \"roles\" and \"palettes\"");
    auto it = data.find(key);
    if (it == data.end() || !it->is_object()) Fail(file, key, "expected an object");
    return *it;
}

}  // namespace

HudPalette HudPalette::Read(const Json& data, const std::string& file) {
    HudPalette out;
    // Only the keys count as role names; the text beside them is not read.
    for (const auto& [role, meaning] : Member(data, "roles", file).items()) out.roles_.push_back(role);
    if (out.roles_.empty()) Fail(file, "roles", "names no role");

    const GameSettings::Setting* setting = GameSettings::Find("palette");
    const Json& palettes = Member(data, "palettes", file);
    for (const auto& [name, table] : palettes.items()) {
        bool chosen = false;
        // A palette that no choice names could not be selected, so a misspelt name stops the load
        // here.
        for (const char* c : setting->choices) chosen = chosen || name == c;
        if (!chosen) Fail(file, "palettes." + name, "no choice of the \"palette\" setting names it");
        if (!table.is_object()) Fail(file, "palettes." + name, "expected an object of colours by role");
        auto& colours = out.palettes_[name];
        for (const auto& [role, value] : table.items()) {
            const std::string field = "palettes." + name + "." + role;
            if (!out.HasRole(role)) Fail(file, field, "no such role in \"roles\"");
            engine::LoadContext ctx;
            ctx.file = file;
            ctx.field = field;
            engine::Color c;
            engine::Codec<engine::Color>::Decode(c, value, ctx);
            // Written as a negated range test so that NaN, which fails both comparisons, is
            // refused as well.
            for (float part : {c.r, c.g, c.b, c.a})
                if (!(part >= 0 && part <= 1))
                    ctx.Fail("a colour's parts go from 0 to 1, got " + engine::Excerpt(value));
            colours[role] = c;
        }
        // With the HasRole check above, this makes each palette match the role list exactly: for
        // roles a and b, a table with only a fails here, and one with c fails above.
        for (const std::string& role : out.roles_)
            if (!colours.contains(role))
                Fail(file, "palettes." + name, "gives no colour for \"" + role + "\"");
    }
    // The opposite direction of the earlier check: each choice a player can make needs a palette.
    for (const char* c : setting->choices)
        if (!out.palettes_.contains(c)) Fail(file, "palettes", "has no palette \"" + std::string(c) + "\"");
    return out;
}

const HudPalette& HudPalette::Get() {
    // Read on the first call and kept until the program ends. If Read throws, the static stays
    // uninitialised and the next call tries again.
    static const HudPalette table = Read(engine::Assets::ReadJson(kFile), kFile);
    return table;
}

bool HudPalette::HasRole(std::string_view role) const {
    for (const std::string& r : roles_)
        if (r == role) return true;
    return false;
}

// Lets a caller reject a bad role against its own object and field, with the valid roles listed in
// the message.
void HudPalette::RequireRole(std::string_view role, const std::string& object, const char* field) const {
    if (HasRole(role)) return;
    std::string roles;
    for (const std::string& r : roles_) roles += (roles.empty() ? "" : ", ") + r;
    throw engine::DataError(kFile, object, field,
                            "no role \"" + std::string(role) + "\"; the roles are " + roles);
}

// Unknown names throw logic_error here, not DataError. The reference stays good as long as this
// HudPalette does.
const engine::Color& HudPalette::Colour(std::string_view palette, std::string_view role) const {
    auto p = palettes_.find(palette);
    if (p == palettes_.end()) throw std::logic_error("HudPalette: no palette " + std::string(palette));
    auto c = p->second.find(role);
    if (c == p->second.end()) throw std::logic_error("HudPalette: no role " + std::string(role));
    return c->second;
}

// Asks for the setting on each call, so a changed palette shows at the next call; a colour kept by
// the caller does not follow.
engine::Color HudPalette::InForce(std::string_view role) {
    return Get().Colour(GameSettings::Choice("palette"), role);
}
