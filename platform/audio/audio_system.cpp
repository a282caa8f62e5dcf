#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace engine {

namespace {

// A player without a sound device hears nothing; say why, once per run, not per scene.
void SaySoundIsOff() {
    static bool said = false;
    if (said) return;
    said = true;
    Log("no sound device could be opened: sound is off for this run");
}

}  // namespace

AudioSystem::AudioSystem() {
    if (!Application::isHeadless) {
        device_ = OpenOpenAlDevice();
        if (!device_) SaySoundIsOff();
    }
    // Covers both a headless run and a failed open, so the other methods use device_ without a
    // null check.
    if (!device_) device_ = std::make_unique<NullAudioDevice>();
    listenerPaused_ = AudioListener::pause;
}

AudioSystem::~AudioSystem() {
    // Sources that outlive the system must not reach back into it.
    for (AudioSource* s : sources_) s->system_ = nullptr;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    for (AudioSource* s : sources_) {
        // A handle means something only to the device that gave it, so it is stopped there and
        // zeroed before the swap. The time positions are left alone.
        if (s->main_.active && s->main_.deviceVoice) device_->StopVoice(s->main_.deviceVoice);
        s->main_.deviceVoice = 0;
        for (auto& v : s->oneShots_) {
            if (v.deviceVoice) device_->StopVoice(v.deviceVoice);
            v.deviceVoice = 0;
        }
    }
    device_ = device ? std::move(device) : std::make_unique<NullAudioDevice>();
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioSystem::Unregister(AudioSource& source) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

float AudioSystem::GainFor(const AudioSource& source, float volumeScale) const {
    if (source.mute) return 0.0f;
    return std::clamp(source.volume, 0.0f, 1.0f) * volumeScale * AudioListener::volume *
           AudioListener::masterVolume;
}

VoiceId AudioSystem::StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float offset,
                                bool loop, float volumeScale) {
    VoiceId id = device_->StartVoice(clip, offset, loop, GainFor(source, volumeScale), source.pitch);
    // A sound started under the listener's pause waits for the pause to end.
    if (id && listenerPaused_) device_->PauseVoice(id, true);
    return id;
}

// A full-screen ad over the game (Time::held) holds its sound as the listener's pause does;
// closing it lets every sound go on from where it was.
void AudioSystem::ApplyListener() {
    bool paused = AudioListener::pause || Time::held;
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    for (AudioSource* s : sources_) {
        if (s->main_.active && s->main_.deviceVoice && !s->main_.paused)
            device_->PauseVoice(s->main_.deviceVoice, paused);
        for (auto& v : s->oneShots_)
            if (v.deviceVoice) device_->PauseVoice(v.deviceVoice, paused);
    }
}

void AudioSystem::Advance(float seconds) {
    ApplyListener();
    for (AudioSource* s : sources_) {
        float rate = std::fabs(s->pitch);
        // Returns false once a voice that does not loop has run its length.
        auto step = [&](AudioSource::Voice& v, bool loops, float volumeScale) {
            // A fresh voice only loses its flag in its first step, so it isn't charged for frame
            // time from before it started.
            if (v.fresh) {
                v.fresh = false;
            } else if (!listenerPaused_ && !v.paused) {
                v.time += seconds * rate;
                float length = v.clip->length();
                if (loops && length > 0) {
                    // A loop keeps its overshoot: time 2.5 in a 2 second clip becomes 0.5. A clip
                    // of length 0 would make fmod return NaN, so it takes the branch below and
                    // ends.
                    v.time = std::fmod(v.time, length);
                } else if (v.time >= length) {
                    if (v.deviceVoice) device_->StopVoice(v.deviceVoice);
                    return false;
                }
            }
            if (v.deviceVoice) device_->UpdateVoice(v.deviceVoice, GainFor(*s, volumeScale), s->pitch, loops);
            return true;
        };
        if (s->main_.active) {
            s->main_.loops = s->loop;
            if (!step(s->main_, s->loop, 1.0f)) s->main_ = AudioSource::Voice{};
        }
        auto& shots = s->oneShots_;
        // The predicate also advances the voice; remove_if calls it exactly once per element, so
        // no one-shot is stepped twice in a frame.
        shots.erase(std::remove_if(shots.begin(), shots.end(),
                                   [&](AudioSource::Voice& v) { return !step(v, false, v.volumeScale); }),
                    shots.end());
    }
}

void AudioSystem::EndFrame() {
    // Sound runs in real time: the time scale (0.01 under a pause menu) does not slow it.
    Advance(Time::unscaledDeltaTime);
}

int AudioSystem::playingSourceCount() const {
    return static_cast<int>(
        std::count_if(sources_.begin(), sources_.end(), [](AudioSource* s) { return s->isPlaying(); }));
}

void AudioSystem::Dump(Json& out) const {
    Json playing = Json::array();
    for (AudioSource* s : sources_)
        if (s->isPlaying() && s->gameObject()) playing.push_back(PathOf(s->gameObject()));
    out["audio"] = {
        {"device", device_->Name()},
        {"listener", {{"volume", AudioListener::volume.value()}, {"pause", AudioListener::pause}}},
        {"playing", playing}};
}

}  // namespace engine
