/*
 * Registers Recorder's fields and methods by name, for scene data and delayed calls by name.
 */
#include "tests/platform/core/recorder.h"

using coretest::Recorder;

SAURHUNT_REFLECT(Recorder) {
    t.Field("label", &Recorder::label);
    t.Field("updates", &Recorder::updates);
    t.Field("other", &Recorder::other);
    t.Method("Ping", &Recorder::Ping);
    t.Method("PingWith", &Recorder::PingWith);
}
