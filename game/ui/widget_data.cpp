/*
 * Maps a widget entry's JSON keys to its fields; Id and perfabPath are mandatory.
 */
#include "game/ui/widget_data.h"

namespace Tandril::Widget {

SAURHUNT_RECORD_FIELDS(WidgetData) {
    t.Field("Id", &WidgetData::Id).Required();
    t.Field("perfabPath", &WidgetData::perfabPath).Required();
    t.Field("PoolOnLoad", &WidgetData::PoolOnLoad);
}

}  // namespace Tandril::Widget
