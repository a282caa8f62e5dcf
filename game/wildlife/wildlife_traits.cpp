/*
 * Loads the table of class differences once, rejects repeated class names, and then answers
 * lookups by class name from that one copy.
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
void CheckOnce(const std::vector<Row>& rows, const char* list) {
    std::set<std::string> seen;
    for (size_t i = 0; i < rows.size(); ++i)
        if (!seen.insert(rows[i].className).second) {
            LoadContext ctx;
            ctx.file = WildlifeTraits::kFile;
            // If rows 0 and 2 of prey share a name, the error points at prey[2].className, the
            // later of the two.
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
    // There is no row to return here, so Fail has to leave by throwing.
    ctx.Fail("no row for " + className);
}

}  // namespace

const WildlifeTraits& WildlifeTraits::Get() {
    // If loading throws, the static stays unset and the next call tries again. Once set it is
    // const, so references to its rows stay valid.
    static const WildlifeTraits table = [] {
        WildlifeTraits t = engine::LoadRecord<WildlifeTraits>(kFile);
        CheckOnce(t.prey, "prey");
        CheckOnce(t.enemies, "enemies");
        return t;
    }();
    return table;
}

const AnimalTraits& WildlifeTraits::Prey(const std::string& className) const {
    return Find(prey, className, "prey");
}

const EnemyDinoTraits& WildlifeTraits::Enemy(const std::string& className) const {
    return Find(enemies, className, "enemies");
}
