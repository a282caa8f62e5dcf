// The game's data tables read while its classes register: the input's first byte picks the
// table, the rest is the file. Any text is a table or one DataError naming the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/dino/dino_species.h"
#include "game/wildlife/wildlife_traits.h"
#include "platform/core/load_context.h"

namespace {

void Wildlife(const engine::Json& j) {
    WildlifeTraits::Read(j, WildlifeTraits::kFile);
}
void Species(const engine::Json& j) {
    DinoSpeciesTable::Read(j, DinoSpeciesTable::kFile);
}

// Keep the order: seeds name a table by its index.
void (*const kTables[])(const engine::Json&) = {Wildlife, Species};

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
