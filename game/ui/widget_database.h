// WidgetDatabase: the data asset listing every widget kind (assets/widgets/WidgetDatabase.json,
// {"database": [WidgetData, ...]}); a file without the list reads as an empty one.
#pragma once
#include <string>
#include <vector>

#include "game/ui/widget_data.h"

namespace Tandril::Widget {

struct WidgetDatabase {
    std::vector<WidgetData> database;
    SAURHUNT_RECORD(WidgetDatabase)

    static inline const std::string kAsset = "widgets/WidgetDatabase.json";

    // Throws engine::DataError naming the file and the field.
    static WidgetDatabase Load(const std::string& path = kAsset);

    void Add(const WidgetData& data) { database.push_back(data); }
    void Remove(const WidgetData& data);
    void RemoveAt(int index);
    int COUNT() const { return static_cast<int>(database.size()); }
    const WidgetData& GameUI(int index) const { return database.at(static_cast<size_t>(index)); }
    std::vector<WidgetData>& GetDatabase() { return database; }
    // By the names of the kinds, letters compared without case first.
    void SortAlphabeticallyAtoZ();
    // The first entry of kind `id`, or none.
    const WidgetData* Find(WidgetName id) const;
};

}  // namespace Tandril::Widget
