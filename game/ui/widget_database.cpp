/*
 * Loads the list of widget kinds, looks entries up by id and edits or sorts them in place. Nothing
 * keeps a kind from being listed twice; the earliest entry then wins a lookup.
 */
#include "game/ui/widget_database.h"

#include <algorithm>
#include <cctype>

namespace Tandril::Widget {

SAURHUNT_RECORD_FIELDS(WidgetDatabase) {
    t.Field("database", &WidgetDatabase::database);
}

namespace {
std::string NameOf(WidgetName id) {
    for (const auto& [name, value] : engine::EnumTraits<WidgetName>::Entries())
        if (value == id) return name;
    // A value outside the enum's table still gets a usable name, for instance "9".
    return std::to_string(static_cast<int>(id));
}
// Letters first without case, then lower case before upper, as people sort words.
bool Before(const std::string& a, const std::string& b) {
    // Takes unsigned char because std::tolower is undefined for negative values, which a plain
    // char may hold.
    const auto fold = [](unsigned char c) { return std::tolower(c); };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char x, char y) { return fold(x) < fold(y); });
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                      [&](char x, char y) { return fold(x) < fold(y); });
    if (less || greater) return less;
    // Reached only when the names differ at most in case: "setting" > "Setting" holds because 's'
    // is 115 and 'S' is 83, so the lower-case one goes first.
    return a > b;
}
}  // namespace

WidgetDatabase WidgetDatabase::Load(const std::string& path) {
    return engine::LoadRecord<WidgetDatabase>(path);
}

void WidgetDatabase::Remove(const WidgetData& data) {
    // Matches on all fields, and only the first equal entry goes.
    auto it = std::find(database.begin(), database.end(), data);
    if (it != database.end()) database.erase(it);
}

void WidgetDatabase::RemoveAt(int index) {
    if (index >= 0 && index < COUNT()) database.erase(database.begin() + index);
}

void WidgetDatabase::SortAlphabeticallyAtoZ() {
    std::stable_sort(database.begin(), database.end(), [](const WidgetData& a, const WidgetData& b) {
        return Before(NameOf(a.Id), NameOf(b.Id));
    });
}

const WidgetData* WidgetDatabase::Find(WidgetName id) const {
    for (const WidgetData& d : database)
        if (d.Id == id) return &d;
    return nullptr;
}

}  // namespace Tandril::Widget
