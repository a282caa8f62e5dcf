// WidgetData: one widget kind of the database: its template and whether a popped instance
// is kept for the next push.
#pragma once
#include <string>

#include "game/ui/widget_name.h"
#include "platform/core/record.h"

namespace Tandril::Widget {

struct WidgetData {
    WidgetName Id = WidgetName::MainMenu;
    // The template's path under assets/ (the field's name is the data's own spelling).
    std::string perfabPath;
    bool PoolOnLoad = false;
    bool operator==(const WidgetData&) const = default;
    SAURHUNT_RECORD(WidgetData)
};

}  // namespace Tandril::Widget
