// The game's data tables (those read while its classes register, and the HUD's palettes):
// the input's first byte picks the table, the rest is the file. Any text is a table or one
// DataError naming the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/dino/dino_species.h"
#include "game/ui/hud_palette.h"
#include "game/wildlife/wildlife_traits.h"
#include "platform/core/load_context.h"

namespace {

void Wildlife(const engine::Json& j) {
    WildlifeTraits::Read(j, WildlifeTraits::kFile);
}
void Species(const engine::Json& j) {
    DinoSpeciesTable::Read(j, DinoSpeciesTable::kFile);
}
void Palettes(const engine::Json& j) {
    HudPalette::Read(j, HudPalette::kFile);
}

// Keep the order: seeds name a table by its index.
void (*const kTables[])(const engine::Json&) = {Wildlife, Species, Palettes};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    auto read = kTables[data[0] % std::size(kTables)];
    try {
        read(engine::ParseJson(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)));
    } catch (const engine::JsonTextError&) {
    } catch (const engine::DataError&) {
    }
    return 0;
}
