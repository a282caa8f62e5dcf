/*
 * Turns the traits JSON into two lists of rows and answers lookups by class name. Read parses the
 * records and then rejects a class name repeated within one list, and Get runs it on the asset
 * file and keeps the table. Prey and Enemy return references into the table they are called on, so
 * that table must outlive them.
 */
#include "game/wildlife/wildlife_traits.h"

#include <set>

using engine::LoadContext;

SAURHUNT_RECORD_FIELDS(WildlifeTraits) {
    t.Field("prey", &WildlifeTraits::prey).Required();
    t.Field("enemies", &WildlifeTraits::enemies).Required();
}

namespace {

// Each class once: a second row would be read by nobody.
template <class Row>
void CheckOnce(const std::vector<Row>& rows, const char* list, const std::string& file) {
    std::set<std::string> seen;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!seen.insert(rows[i].className).second) {
            LoadContext ctx;
            ctx.file = file;
            // The later row is the one named: a repeat at index 2 of prey is reported as
            // prey[2].className.
            ctx.field = std::string(list) + "[" + std::to_string(i) + "].className";
            ctx.Fail(rows[i].className + " has a row already");
        }
}

template <class Row>
const Row& Find(const std::vector<Row>& rows, const std::string& className, const char* list) {
    for (const Row& r : rows)
        if (r.className == className) return r;
    LoadContext ctx;
    ctx.file = WildlifeTraits::kFile;
    ctx.field = list;
    ctx.Fail("no row for " + className);
}

}  // namespace

WildlifeTraits WildlifeTraits::Read(const engine::Json& data, const std::string& file) {
    WildlifeTraits t = engine::ReadRecord<WildlifeTraits>(data, file);
    CheckOnce(t.prey, "prey", file);
    CheckOnce(t.enemies, "enemies", file);
    return t;
}

const WildlifeTraits& WildlifeTraits::Get() {
    // If Read throws, the static stays uninitialised and the next call tries the file again.
    static const WildlifeTraits table = Read(engine::Assets::ReadJson(kFile), kFile);
    return table;
}

const AnimalTraits& WildlifeTraits::Prey(const std::string& className) const {
    return Find(prey, className, "prey");
}

const EnemyDinoTraits& WildlifeTraits::Enemy(const std::string& className) const {
    return Find(enemies, className, "enemies");
}
