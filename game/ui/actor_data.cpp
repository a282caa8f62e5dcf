/*
 * Lists ActorData's members for the record reader under their C++ names: the flags, the times, the
 * tween and loop choices and the two end values. Unlike the widget tween records, no field here is
 * marked Required.
 */
#include "game/ui/actor_data.h"

namespace Tandril::Actor {

SAURHUNT_RECORD_FIELDS(ActorData) {
    t.Field("IsActive", &ActorData::IsActive);
    t.Field("IsActing", &ActorData::IsActing);
    t.Field("Time", &ActorData::Time);
    t.Field("DelayTime", &ActorData::DelayTime);
    t.Field("TweenCount", &ActorData::TweenCount);
    t.Field("IsAutoPlay", &ActorData::IsAutoPlay);
    t.Field("IsLoop", &ActorData::IsLoop);
    t.Field("IsOnce", &ActorData::IsOnce);
    t.Field("TweenType", &ActorData::TweenType);
    t.Field("LoopType", &ActorData::LoopType);
    t.Field("From", &ActorData::From);
    t.Field("To", &ActorData::To);
}

}  // namespace Tandril::Actor
