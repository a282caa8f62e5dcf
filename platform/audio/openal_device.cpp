// The OpenAL backend: one device and context for the whole run, one AL buffer per clip,
// AL sources taken from a small pool for each voice.
#include <AL/al.h>
#include <AL/alc.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"

namespace engine {
namespace {

// More voices than this at once are not heard (short effects; a phone mixes about as many).
constexpr size_t kMaxVoices = 32;

class OpenAlDevice final : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}
    ~OpenAlDevice() override {
        for (auto& [id, src] : voices_) alDeleteSources(1, &src);
        if (!free_.empty()) alDeleteSources(static_cast<ALsizei>(free_.size()), free_.data());
        for (auto& [key, b] : buffers_) alDeleteBuffers(1, &b.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    std::string Name() const override { return "openal"; }

    VoiceId StartVoice(const std::shared_ptr<const AudioClip>& clip, float offset, bool loop, float gain,
                       float pitch) override {
        if (!clip || clip->samples.empty()) return 0;
        ALuint buffer = BufferFor(clip);
        if (!buffer) return 0;
        ALuint src = TakeSource();
        if (!src) return 0;
        alSourcei(src, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(src, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        // Sounds are not placed in space: they play at the listener.
        alSourcei(src, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(src, AL_POSITION, 0, 0, 0);
        alSourcef(src, AL_GAIN, gain);
        alSourcef(src, AL_PITCH, AlPitch(pitch));
        alSourcef(src, AL_SEC_OFFSET, offset);
        alSourcePlay(src);
        VoiceId id = ++next_;
        voices_[id] = src;
        return id;
    }

    void UpdateVoice(VoiceId voice, float gain, float pitch, bool loop) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        alSourcef(it->second, AL_GAIN, gain);
        alSourcef(it->second, AL_PITCH, AlPitch(pitch));
        alSourcei(it->second, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }

    void PauseVoice(VoiceId voice, bool paused) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        if (paused)
            alSourcePause(it->second);
        else
            alSourcePlay(it->second);
    }

    void StopVoice(VoiceId voice) override {
        auto it = voices_.find(voice);
        if (it == voices_.end()) return;
        alSourceStop(it->second);
        alSourcei(it->second, AL_BUFFER, 0);
        free_.push_back(it->second);
        voices_.erase(it);
        DropUnusedBuffers();
    }

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0;
    };

    static float AlPitch(float pitch) { return std::clamp(std::abs(pitch), 0.01f, 4.0f); }

    ALuint BufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end() && !it->second.clip.expired()) return it->second.buffer;
        if (it != buffers_.end()) {
            alDeleteBuffers(1, &it->second.buffer);
            buffers_.erase(it);
        }
        ALuint b = 0;
        alGetError();
        alGenBuffers(1, &b);
        ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        alBufferData(b, format, clip->samples.data(),
                     static_cast<ALsizei>(clip->samples.size() * sizeof(int16_t)), clip->frequency);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return 0;
        }
        buffers_[clip.get()] = {clip, b};
        return b;
    }

    ALuint TakeSource() {
        if (!free_.empty()) {
            ALuint s = free_.back();
            free_.pop_back();
            return s;
        }
        if (voices_.size() >= kMaxVoices) return 0;
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        return alGetError() == AL_NO_ERROR ? s : 0;
    }

    // A clip nobody holds any more gives its buffer back (none of its voices is left).
    void DropUnusedBuffers() {
        for (auto it = buffers_.begin(); it != buffers_.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.buffer);
                it = buffers_.erase(it);
            } else {
                ++it;
            }
        }
    }

    ALCdevice* device_;
    ALCcontext* context_;
    VoiceId next_ = 0;
    std::unordered_map<VoiceId, ALuint> voices_;
    std::vector<ALuint> free_;
    std::unordered_map<const AudioClip*, Buffer> buffers_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenOpenAlDevice() {
    // Without a sound card the library and the system's sound layer under it print their
    // diagnostics straight to stderr; the game falls back quietly, so hide them while opening.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    ALCdevice* device = nullptr;
    {
        std::fflush(stderr);
        int saved = dup(STDERR_FILENO);
        int sink = open("/dev/null", O_WRONLY);
        if (saved >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
        device = alcOpenDevice(nullptr);
        std::fflush(stderr);
        if (saved >= 0 && sink >= 0) dup2(saved, STDERR_FILENO);
        if (sink >= 0) close(sink);
        if (saved >= 0) close(saved);
    }
    if (!device) return nullptr;
    // The library's own null output plays into nothing: for the player that is no sound.
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    if (name && std::string_view(name) == "No Output") {
        alcCloseDevice(device);
        return nullptr;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace engine
