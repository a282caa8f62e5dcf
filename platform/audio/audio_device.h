// Where sound goes: a device backend behind one small interface, so a phone or browser
// build adds a backend and nothing else changes.
//
// The audio system keeps every source's state itself (playing, time, pause) and tells the
// device what to sound; a device never decides game state. The null device sounds nothing
// and says nothing: it serves headless runs, tests and machines without a sound card.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

struct AudioClip;

// 0 means "no voice" (the device could not start one; the sound simply is not heard).
using VoiceId = uint32_t;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual std::string Name() const = 0;
    // Starts sounding `clip` from `offset` seconds in.
    virtual VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip, float offset, bool loop,
                               float gain, float pitch) = 0;
    virtual void UpdateVoice(VoiceId voice, float gain, float pitch, bool loop) = 0;
    virtual void PauseVoice(VoiceId voice, bool paused) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
};

class NullAudioDevice final : public AudioDevice {
public:
    std::string Name() const override { return "null"; }
    VoiceId StartVoice(const std::shared_ptr<const AudioClip>&, float, bool, float, float) override {
        return ++next_;
    }
    void UpdateVoice(VoiceId, float, float, bool) override {}
    void PauseVoice(VoiceId, bool) override {}
    void StopVoice(VoiceId) override {}

private:
    VoiceId next_ = 0;
};

// Opens the default output device through OpenAL; nullptr (and no log line) when none opens.
std::unique_ptr<AudioDevice> OpenOpenAlDevice();

}  // namespace engine
