// Sound clips: short PCM sounds, loaded by path from assets/ or generated in code.
//
// A path ending in ".wav" is a RIFF/WAVE file (PCM, 8 or 16 bit, mono or stereo); a path
// ending in ".json" describes a generated sound (see docs/FORMATS.md, "Generated sounds"):
//
//   {"sampleRate": 22050, "seconds": 0.08,
//    "layers": [{"wave": "noise", "volume": 0.6, "attack": 0.002, "release": 0.07}]}
//
// Samples are kept as signed 16-bit, interleaved by channel, whatever the file held.
#pragma once
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/reflect.h"

namespace engine {

// A file that is not a sound this engine can play; the message names the file and the fault.
class AudioFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AudioClip : Asset {
    std::string name;
    int channels = 1;
    int frequency = 22050;         // samples per second, per channel
    std::vector<int16_t> samples;  // interleaved frames

    int frameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    // Seconds at pitch 1.
    float length() const { return frequency > 0 ? static_cast<float>(frameCount()) / frequency : 0.0f; }

    // Loads "sounds/x.wav" or "sounds/x.json" under the assets folder (cached by path when
    // reached through a scene field). Throws AudioFormatError or DataError naming the file.
    static std::shared_ptr<AudioClip> LoadAsset(const std::string& path);
    // Parses a WAV file held in memory; `source` names it in errors.
    static std::shared_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, const std::string& source);
    // Reads and parses a WAV file at a full file-system path.
    static std::shared_ptr<AudioClip> LoadWavFile(const std::string& fullPath);
    // Builds a generated sound from its JSON description; `file` names it in errors.
    static std::shared_ptr<AudioClip> FromDescription(const Json& description, const std::string& file);
    // A sine tone with short fades at both ends (no click).
    static std::shared_ptr<AudioClip> Tone(const std::string& name, float frequency, float seconds,
                                           float volume = 0.5f, int sampleRate = 22050);
    // A silent clip of the given length (tests, placeholders).
    static std::shared_ptr<AudioClip> Silence(const std::string& name, float seconds, int sampleRate = 22050);
};

// Writes a 16-bit PCM WAV file of `clip` (tests and tools make fixtures with it).
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace engine
