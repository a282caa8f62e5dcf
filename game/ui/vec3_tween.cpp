/*
 * Registers one enter tween's duration and two end points, all marked Required.
 */
#include "game/ui/vec3_tween.h"

namespace Tandril::Widget {

SAURHUNT_RECORD_FIELDS(Vec3Tween) {
    t.Field("Time", &Vec3Tween::Time).Required();
    t.Field("To", &Vec3Tween::To).Required();
    t.Field("From", &Vec3Tween::From).Required();
}

}  // namespace Tandril::Widget
