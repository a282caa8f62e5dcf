// The audio service of the frame: advances every playing source at the end of each frame,
// applies the listener's volume and pause, and drives the device backend.
//
// Headless runs (Application::isHeadless) always use the null device; windowed runs open
// the default device through OpenAL and fall back to the null device, silently, when none
// opens. Tests may hand in their own device with SetDevice.
#pragma once
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/core/world.h"

namespace engine {

class AudioSource;

class AudioSystem final : public System {
public:
    AudioSystem();
    ~AudioSystem() override;

    int Order() const override { return 500; }
    void EndFrame() override;
    void Dump(Json& out) const override;

    AudioDevice& device() { return *device_; }
    std::string deviceName() const { return device_->Name(); }
    // Replaces the backend; voices on the old one are dropped (sources keep their state).
    void SetDevice(std::unique_ptr<AudioDevice> device);
    // Advances every source by `seconds` of sound time (what EndFrame does with the frame
    // time; tests call it directly too).
    void Advance(float seconds);
    int playingSourceCount() const;
    // The listener's pause as last applied (it takes effect at the end of each frame).
    bool listenerPaused() const { return listenerPaused_; }

    // Used by AudioSource.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    VoiceId StartVoice(AudioSource& source, const std::shared_ptr<AudioClip>& clip, float offset, bool loop,
                       float volumeScale);
    float GainFor(const AudioSource& source, float volumeScale) const;

private:
    void ApplyListener();
    std::unique_ptr<AudioDevice> device_;
    std::vector<AudioSource*> sources_;
    bool listenerPaused_ = false;
};

}  // namespace engine
