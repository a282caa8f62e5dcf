/*
 * Keeps the latest cue of each sound source in one shared map. Reports write to it under the
 * source's id; Recent prunes it, then hands back a sorted copy. Ages are taken against the
 * caller's `now`, so reports and reads must use the same clock. Showing stands apart: it reads
 * settings and volume and never touches the map.
 */
#include "game/flow/sound_cues.h"

#include <algorithm>
#include <unordered_map>

#include "game/core/game_settings.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

// Built on first use, so the map exists whatever runs first. Callers share it without a lock and
// so must stay on one thread.
std::unordered_map<uint64_t, SoundCues::Cue>& CuesHeard() {
    static std::unordered_map<uint64_t, SoundCues::Cue> heard;
    return heard;
}

// Nothing older is ever shown.
constexpr double kCueForgetSeconds = 2;
// Past this many sources a report sweeps out the forgotten ones, so a level played without
// the markers keeps no more than the sources of the last seconds.
constexpr size_t kCueSweepAt = 256;

// An age equal to `seconds` is kept, and a negative age means the clock went back. With now 10 and
// seconds 1, a cue heard at 9.0 stays, while 8.9 and 10.5 go.
void ForgetCues(double now, double seconds) {
    std::erase_if(CuesHeard(), [&](const auto& entry) {
        const double age = now - entry.second.heard;
        return age > seconds || age < 0;
    });
}

}  // namespace

void SoundCues::Report(Kind kind, const engine::GameObject& source) {
    Report(kind, source.GetInstanceID(), source.transform()->position(), engine::Time::time);
}

// The sweep must come before the insertion: a fresh entry still has `heard` at 0 and would be
// swept itself once `now` is past 2.
void SoundCues::Report(Kind kind, uint64_t source, const engine::Vector3& where, double now) {
    auto& heard = CuesHeard();
    if (heard.size() >= kCueSweepAt) ForgetCues(now, kCueForgetSeconds);
    auto [it, fresh] = heard.try_emplace(source);
    Cue& cue = it->second;
    // The same or a weightier kind takes over at once and renews the hold; a lighter one waits.
    // After a bite at 10.0, steps at 10.2 leave the kind at Attack, and steps at 10.4 change it,
    // 0.4 being over the hold. Place and `heard` are updated either way.
    if (fresh || now < cue.heard || kind >= cue.kind || now - cue.kindHeard > kHoldSeconds) {
        cue.kind = kind;
        cue.kindHeard = now;
    }
    cue.source = source;
    cue.where = where;
    cue.heard = now;
}

// The pruning is lasting: a call with a short window also removes cues that a later call with a
// longer one would have returned.
std::vector<SoundCues::Cue> SoundCues::Recent(double now, double seconds) {
    ForgetCues(now, seconds);
    std::vector<Cue> out;
    out.reserve(CuesHeard().size());
    for (const auto& entry : CuesHeard()) out.push_back(entry.second);
    // Source ids are unique in the map, so the last comparison settles every tie and the map's own
    // order never shows in the result.
    std::sort(out.begin(), out.end(), [](const Cue& a, const Cue& b) {
        if (a.kind != b.kind) return a.kind > b.kind;
        if (a.heard != b.heard) return a.heard > b.heard;
        return a.source < b.source;
    });
    return out;
}

void SoundCues::Clear() {
    CuesHeard().clear();
}

bool SoundCues::Showing() {
    const std::string mode = GameSettings::Choice("soundCues");
    // Either volume at zero is enough for auto. A value other than "auto" and "on" counts as off.
    if (mode == "auto")
        return engine::AudioListener::volume <= 0.0f || GameSettings::Fraction("masterVolume") <= 0.0f;
    return mode == "on";
}
