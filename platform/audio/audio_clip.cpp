// Clip loading: the WAV reader, the writer used for fixtures, and the sound generator.
#include "platform/audio/audio_clip.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/core/scene.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// WAV numbers are little-endian, so the bytes 22 56 (hex) give 0x5622, which is 22050. The caller
// must make sure two bytes are there.
uint16_t Read16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t Read32(const uint8_t* p) {
    // Each byte is widened to unsigned before the shift; a top byte of 0x80 or more shifted by 24
    // as an int would not fit.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xff));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xff));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

[[noreturn]] void Bad(const std::string& source, const std::string& message) {
    throw AudioFormatError(source + ": " + message);
}

// Returns the extension with its dot, so "Roar.WAV" gives ".wav", and an empty string when the
// path has no dot.
std::string EndsWithLower(const std::string& path) {
    auto dot = path.rfind('.');
    if (dot == std::string::npos) return "";
    std::string ext = path.substr(dot);
    // std::tolower is undefined for negative values, which a plain char may hold, hence the
    // unsigned char cast.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

// --- Generated sounds ---------------------------------------------------------------------

float NumberField(const Json& obj, const char* key, float fallback, const std::string& file,
                  const std::string& where, float lo, float hi) {
    // The fallback is returned without a range check, so callers must pass one that is already
    // valid.
    if (!obj.contains(key)) return fallback;
    const Json& v = obj[key];
    if (!v.is_number()) throw DataError(file, "", where + key, "expected a number, got " + v.dump());
    float f = v.get<float>();
    // Written as a negated "inside the range" test so that a NaN is refused too.
    if (!(f >= lo && f <= hi))
        throw DataError(
            file, "", where + key,
            "must be between " + std::to_string(lo) + " and " + std::to_string(hi) + ", got " + v.dump());
    return f;
}

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// Times are in seconds. The defaults also shape Tone, which sets only frequency, volume and
// duration; a duration left at 0 adds no samples.
struct Layer {
    Wave wave = Wave::Sine;
    float frequency = 440, endFrequency = 440, volume = 0.5f;
    float start = 0, duration = 0, attack = 0.005f, release = 0.01f, smooth = 0;
    uint32_t seed = 1;
};

Layer ParseLayer(const Json& j, const std::string& file, const std::string& where, float seconds) {
    if (!j.is_object())
        throw DataError(file, "", where, "a layer is an object like {\"wave\": \"sine\", ...}");
    Layer l;
    if (j.contains("wave")) {
        const Json& w = j["wave"];
        std::string name = w.is_string() ? w.get<std::string>() : "";
        if (name == "sine")
            l.wave = Wave::Sine;
        else if (name == "square")
            l.wave = Wave::Square;
        else if (name == "saw")
            l.wave = Wave::Saw;
        else if (name == "triangle")
            l.wave = Wave::Triangle;
        else if (name == "noise")
            l.wave = Wave::Noise;
        else
            throw DataError(file, "", where + "wave",
                            "expected sine, square, saw, triangle or noise, got " + w.dump());
    }
    // The order matters, because later fields lean on earlier ones: endFrequency falls back to
    // frequency, and duration is limited by what start leaves. In a 0.5 s sound with start 0.2,
    // duration defaults to 0.3 and may not exceed it. The minimum of 1 Hz keeps the sweep ratio in
    // Mix from dividing by zero.
    l.frequency = NumberField(j, "frequency", 440, file, where, 1, 20000);
    l.endFrequency = NumberField(j, "endFrequency", l.frequency, file, where, 1, 20000);
    l.volume = NumberField(j, "volume", 0.5f, file, where, 0, 1);
    l.start = NumberField(j, "start", 0, file, where, 0, seconds);
    l.duration = NumberField(j, "duration", seconds - l.start, file, where, 0, seconds - l.start);
    l.attack = NumberField(j, "attack", 0.005f, file, where, 0, 60);
    l.release = NumberField(j, "release", 0.01f, file, where, 0, 60);
    // Capped below 1, because at 1 the filter in Mix would give new input no weight and the layer
    // would be silent.
    l.smooth = NumberField(j, "smooth", 0, file, where, 0, 0.999f);
    l.seed = static_cast<uint32_t>(NumberField(j, "seed", 1, file, where, 0, 1e9f));
    return l;
}

// Adds one layer on top of what `out` already holds, so layers can overlap. The sum may leave
// -1..1; ToPcm16 clamps it afterwards.
void Mix(const Layer& l, int rate, std::vector<float>& out) {
    int first = static_cast<int>(l.start * rate);
    int count = static_cast<int>(l.duration * rate);
    double phase = 0;
    uint32_t noise = l.seed * 2654435761u + 1;
    float filtered = 0;
    for (int i = 0; i < count && first + i < static_cast<int>(out.size()); ++i) {
        float t = static_cast<float>(i) / rate;
        // Goes from 0 on the first sample to 1 on the last, so a sweep from 880 to 220 Hz passes
        // 440 halfway. A single-sample layer would divide by zero without the guard.
        float progress = count > 1 ? static_cast<float>(i) / (count - 1) : 0.0f;
        // An exponential sweep sounds even across the range (a roar falls, a chirp rises).
        float freq = l.frequency * std::pow(l.endFrequency / l.frequency, progress);
        // Phase is counted in cycles and summed sample by sample, which keeps the wave continuous
        // while the frequency changes. Wrapping it to its fraction gives the shapes below one
        // period from 0 to 1.
        phase += freq / rate;
        phase -= std::floor(phase);
        float p = static_cast<float>(phase);
        float s = 0;
        switch (l.wave) {
            case Wave::Sine:
                s = std::sin(2 * kPi * p);
                break;
            case Wave::Square:
                s = p < 0.5f ? 1.0f : -1.0f;
                break;
            case Wave::Saw:
                s = 2 * p - 1;
                break;
            case Wave::Triangle:
                // Rises from -1 at p = 0 through 0 at p = 0.25 to 1 at p = 0.5, then falls back.
                s = 1 - 4 * std::fabs(p - 0.5f);
                break;
            case Wave::Noise:
                // Unsigned arithmetic wraps, so a given seed repeats the same noise on every run.
                // The top 24 bits are scaled to -1 up to just under 1; the frequency has no effect
                // on this wave.
                noise = noise * 1664525u + 1013904223u;
                s = static_cast<float>(noise >> 8) / static_cast<float>(1u << 23) - 1.0f;
                break;
        }
        // A one-pole low-pass: 0 leaves the wave unchanged, while 0.9 takes only a tenth of each
        // new sample and dulls the sound.
        filtered = l.smooth * filtered + (1 - l.smooth) * s;
        float env = 1;
        // The fade-in starts at exactly 0, and the fade-out is half way down when half the release
        // time is left. Where the two overlap in a short layer the lower one wins, so full level
        // may not be reached. Zero lengths skip the division.
        if (l.attack > 0 && t < l.attack) env = t / l.attack;
        float left = l.duration - t;
        if (l.release > 0 && left < l.release) env = std::min(env, std::max(0.0f, left / l.release));
        out[static_cast<size_t>(first + i)] += filtered * env * l.volume;
    }
}

std::vector<int16_t> ToPcm16(const std::vector<float>& mix) {
    std::vector<int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        float v = std::clamp(mix[i], -1.0f, 1.0f);
        // Scaling by 32767 makes both extremes fit in 16 bits: -1 becomes -32767, and 0.5 becomes
        // 16384 after rounding.
        pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return pcm;
}

}  // namespace

// Walks the chunks in whatever order they come, remembering where the format and the samples lie,
// and checks everything before building the clip. The pointers lead into `bytes`, which stays
// unchanged throughout. If a chunk type is repeated, the last one counts.
std::shared_ptr<AudioClip> AudioClip::FromWav(const std::vector<uint8_t>& bytes, const std::string& source) {
    // The length test comes first so that neither comparison reads past the end. The size stored
    // in bytes 4 to 7 is ignored.
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Bad(source, "not a RIFF/WAVE sound file");
    const uint8_t* fmt = nullptr;
    const uint8_t* data = nullptr;
    uint32_t fmtSize = 0, dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        uint32_t size = Read32(chunk + 4);
        size_t body = pos + 8;
        // Compared by subtraction because adding a huge size to the position could wrap where
        // size_t is 32 bits. The loop condition guarantees that `body` is within the buffer, so
        // the subtraction cannot go below zero.
        if (size > bytes.size() - body) {
            if (std::memcmp(chunk, "data", 4) == 0)
                Bad(source, "truncated: the sample data says " + std::to_string(size) + " bytes but only " +
                                std::to_string(bytes.size() - body) + " follow");
            Bad(source,
                "truncated inside the '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' chunk");
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            fmt = bytes.data() + body;
            fmtSize = size;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = bytes.data() + body;
            dataSize = size;
        }
        // Chunks are padded to an even length.
        pos = body + size + (size & 1u);
    }
    if (!fmt) Bad(source, "no 'fmt ' chunk (truncated or not a sound file)");
    // The reads below reach up to byte 15 of this chunk.
    if (fmtSize < 16) Bad(source, "the 'fmt ' chunk is too short");
    uint16_t format = Read16(fmt);
    uint16_t channels = Read16(fmt + 2);
    uint32_t rate = Read32(fmt + 4);
    uint16_t bits = Read16(fmt + 14);
    // The extensible header carries the real format in the first two bytes of its GUID.
    if (format == 0xFFFE && fmtSize >= 40) format = Read16(fmt + 24);
    if (format != 1)
        Bad(source, "unsupported encoding " + std::to_string(format) + " (only PCM, 8 or 16 bit, is played)");
    if (bits != 8 && bits != 16)
        Bad(source, "unsupported sample size of " + std::to_string(bits) + " bits (only 8 or 16)");
    if (channels != 1 && channels != 2)
        Bad(source, "unsupported channel count " + std::to_string(channels) + " (only mono or stereo)");
    if (rate < 1000 || rate > 192000) Bad(source, "implausible sample rate " + std::to_string(rate));
    if (!data) Bad(source, "no 'data' chunk (truncated?)");
    // The checks above leave 1, 2 or 4 here, never 0. A stereo 16-bit frame takes 4 bytes, so 4098
    // bytes of data would be refused with 2 left over.
    size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    if (dataSize % frameBytes != 0) Bad(source, "truncated: the sample data ends inside a sample");

    auto clip = std::make_shared<AudioClip>();
    clip->name = source;
    clip->channels = channels;
    clip->frequency = static_cast<int>(rate);
    // Counts the samples of all channels together, not frames. An empty data chunk gives a clip
    // with no samples.
    size_t count = dataSize / (bits / 8);
    clip->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // 8-bit WAV samples are unsigned around 128, so 128 becomes 0, 255 becomes 32512 and 0
        // becomes -32768.
        if (bits == 8)
            clip->samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) << 8);
        else
            clip->samples[i] = static_cast<int16_t>(Read16(data + 2 * i));
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadWavFile(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw AudioFormatError(fullPath + ": cannot open the sound file");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromWav(bytes, fullPath);
}

std::shared_ptr<AudioClip> AudioClip::LoadAsset(const std::string& path) {
    std::string ext = EndsWithLower(path);
    std::shared_ptr<AudioClip> clip;
    if (ext == ".wav") {
        std::string full = Assets::FullPath(path);
        std::ifstream in(full, std::ios::binary);
        if (!in) throw AudioFormatError(path + ": cannot open the sound file " + full);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Passing the asset path rather than the full one makes parse errors name the file as
        // scenes do.
        clip = FromWav(bytes, path);
    } else if (ext == ".json") {
        clip = FromDescription(Assets::ReadJson(path), path);
    } else {
        throw AudioFormatError(path + ": a sound is a .wav file or a .json sound description");
    }
    // Replaces the name set by the loader with the bare file name: "sounds/roar.wav" becomes
    // "roar". Only the last dot is cut, so "a.b.wav" keeps "a.b".
    auto slash = path.find_last_of('/');
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    clip->name = base.substr(0, base.rfind('.'));
    clip->path = path;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromDescription(const Json& d, const std::string& file) {
    if (!d.is_object())
        throw DataError(file, "", "", "a sound description is an object with \"seconds\" and \"layers\"");
    if (!d.contains("seconds"))
        throw DataError(file, "", "seconds", "missing: the sound's length in seconds");
    // The fallback is never used, since a missing field was refused just above.
    float seconds = NumberField(d, "seconds", 0, file, "", 0.001f, 30);
    int rate = static_cast<int>(NumberField(d, "sampleRate", 22050, file, "", 8000, 96000));
    if (!d.contains("layers") || !d["layers"].is_array() || d["layers"].empty())
        throw DataError(file, "", "layers", "expected a non-empty array of layers");
    // Rounded up, while Mix rounds a layer's length down: 0.25 s at 22050 Hz gives 5513 samples,
    // of which a full-length layer fills 5512 and the last stays silent.
    std::vector<float> mix(static_cast<size_t>(std::ceil(seconds * rate)), 0.0f);
    for (size_t i = 0; i < d["layers"].size(); ++i) {
        // The trailing dot lets field names be appended, so an error reads "layers[2].volume".
        std::string where = "layers[" + std::to_string(i) + "].";
        Mix(ParseLayer(d["layers"][i], file, where, seconds), rate, mix);
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = file;
    clip->frequency = rate;
    clip->channels = 1;
    clip->samples = ToPcm16(mix);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Tone(const std::string& name, float frequency, float seconds,
                                           float volume, int sampleRate) {
    Layer l;
    // Equal start and end frequencies hold the pitch steady. Out-of-range arguments are pulled
    // into range here, whereas a JSON description throws.
    l.frequency = l.endFrequency = std::max(1.0f, frequency);
    l.volume = std::clamp(volume, 0.0f, 1.0f);
    l.duration = std::max(0.0f, seconds);
    std::vector<float> mix(static_cast<size_t>(std::ceil(l.duration * sampleRate)), 0.0f);
    Mix(l, sampleRate, mix);
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = sampleRate;
    clip->samples = ToPcm16(mix);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Silence(const std::string& name, float seconds, int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->frequency = sampleRate;
    // A negative length gives an empty clip.
    clip->samples.assign(static_cast<size_t>(std::ceil(std::max(0.0f, seconds) * sampleRate)), 0);
    return clip;
}

std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
    std::vector<uint8_t> out;
    uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: the whole header is 44 bytes, so 36 of them
    // remain to be counted with the samples.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    // Format 1 is plain PCM, the encoding FromWav accepts.
    Put16(out, 1);
    Put16(out, static_cast<uint16_t>(clip.channels));
    Put32(out, static_cast<uint32_t>(clip.frequency));
    // Bytes per second, then bytes per frame: 44100 and 2 for a mono clip at 22050 Hz.
    Put32(out, static_cast<uint32_t>(clip.frequency * clip.channels * 2));
    Put16(out, static_cast<uint16_t>(clip.channels * 2));
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    // The cast keeps the bit pattern, so -1 is written as FF FF and FromWav reads it back
    // unchanged.
    for (int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace engine
