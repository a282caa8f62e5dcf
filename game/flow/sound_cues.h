// SoundCues: the sounds of a level as the game makes them, for players who cannot hear
// them: an enemy dinosaur's steps while it closes in, its roar when it notices the player
// and its bite, the player's growl, a prey's run. The creatures report each one where it
// happens (the ongoing ones every frame); SoundCueMarkers shows the recent ones at the
// screen's edge. Nothing in the game reads them back, so they change no rule.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/math.h"

namespace engine {
class GameObject;
}

class SoundCues {
public:
    // In rising order of weight: a source heard two ways at once shows the weightier.
    enum class Kind { Flee, Steps, Growl, Attack };
    static constexpr int kKinds = 4;

    struct Cue {
        uint64_t source = 0;  // the maker's instance id: one cue a source
        Kind kind = Kind::Steps;
        engine::Vector3 where{0};
        double heard = 0;      // game time of the last report
        double kindHeard = 0;  // game time `kind` was last reported
    };

    // `source` makes a sound of `kind` now, where it stands.
    static void Report(Kind kind, const engine::GameObject& source);
    static void Report(Kind kind, uint64_t source, const engine::Vector3& where, double now);
    // The cues reported within `seconds` before `now`, weightiest kind first then freshest;
    // older ones (and any from a later clock, a world since restarted) are forgotten.
    static std::vector<Cue> Recent(double now, double seconds);
    static void Clear();

    // Whether the markers are wanted: the "soundCues" setting, whose auto means while the
    // game's sound is off (its sound switch, or the master volume at 0).
    static bool Showing();

    // A weightier kind holds a source's cue this long before a lighter one may take over.
    static constexpr double kHoldSeconds = 0.35;
};
