// Clip loading: WAV files written by the test (good, truncated, unsupported) and sounds
// generated from their descriptions.
#include "platform/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// A hand-built WAV file, so each header field can be set wrong on purpose.
struct WavSpec {
    // The defaults describe a file the reader accepts, 16-bit mono integer PCM, so a test changes
    // only the field it is about. The data bytes are written as they stand, with no check against
    // bits or channels, which makes odd sizes possible.
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    std::vector<uint8_t> data;
    bool extraChunk = false;
};

// WAV numbers are little-endian, so the low byte goes first whatever the host's order: 1000, or
// 0x03E8, becomes E8 03.
void Put16(std::vector<uint8_t>& o, uint16_t v) {
    o.push_back(static_cast<uint8_t>(v));
    o.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& o, uint32_t v) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Chunk names are exactly four bytes without a terminator, so shorter ones need padding, as in
// "fmt " with its space.
void Tag(std::vector<uint8_t>& o, const char* t) {
    for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(t[i]));
}

// Everything after the RIFF size field is built first, because that field must hold its length.
// Without the extra chunk the layout is 12 bytes of RIFF header, 24 of format chunk and 8 of data
// header, so samples start at byte 44. The cut positions in the bad-file test depend on this.
std::vector<uint8_t> BuildWav(const WavSpec& w) {
    std::vector<uint8_t> body;
    Tag(body, "WAVE");
    if (w.extraChunk) {  // an odd-sized chunk the reader must skip, with its pad byte
        Tag(body, "LIST");
        // The declared size leaves out the pad byte: it says 3 while 4 bytes follow.
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    Tag(body, "fmt ");
    Put32(body, 16);
    Put16(body, w.format);
    Put16(body, w.channels);
    Put32(body, w.rate);
    // Bytes per second, multiplied before dividing: 8000 * 1 * 16 / 8 = 16000. The next field is
    // the bytes in one frame, 2 for the same format.
    Put32(body, w.rate * w.channels * w.bits / 8);
    Put16(body, static_cast<uint16_t>(w.channels * w.bits / 8));
    Put16(body, w.bits);
    Tag(body, "data");
    Put32(body, static_cast<uint32_t>(w.data.size()));
    body.insert(body.end(), w.data.begin(), w.data.end());
    std::vector<uint8_t> out;
    Tag(out, "RIFF");
    Put32(out, static_cast<uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

// An empty result means the bytes were accepted. Only AudioFormatError is caught, so an exception
// of another type escapes and fails the calling test.
std::string ErrorOf(const std::vector<uint8_t>& bytes) {
    try {
        AudioClip::FromWav(bytes, "sounds/test.wav");
    } catch (const AudioFormatError& e) {
        return e.what();
    }
    return "";
}

TEST(WavTest, SixteenBitMono) {
    WavSpec w;
    // The extremes of the 16-bit range are included to show that samples pass through unscaled.
    // The cast to unsigned keeps the bit pattern.
    for (int16_t s : {0, 1000, -1000, 32767, -32768}) Put16(w.data, static_cast<uint16_t>(s));
    auto clip = AudioClip::FromWav(BuildWav(w), "sounds/a.wav");
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 8000);
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{0, 1000, -1000, 32767, -32768}));
    EXPECT_FLOAT_EQ(clip->length(), 5.0f / 8000);
}

TEST(WavTest, EightBitStereoAfterAnUnknownChunk) {
    WavSpec w;
    w.channels = 2;
    w.bits = 8;
    w.rate = 11025;
    w.extraChunk = true;
    // 8-bit WAV samples are unsigned with silence at 128, so each becomes (value - 128) * 256: 255
    // gives 32512 and 0 gives -32768.
    w.data = {128, 255, 0, 128};  // two frames: (0, +max), (-max, 0)
    auto clip = AudioClip::FromWav(BuildWav(w), "sounds/b.wav");
    EXPECT_EQ(clip->channels, 2);
    EXPECT_EQ(clip->frameCount(), 2);
    EXPECT_EQ(clip->samples, (std::vector<int16_t>{0, 127 << 8, -128 << 8, 0}));
}

TEST(WavTest, WriterAndReaderAgree) {
    auto tone = AudioClip::Tone("a440", 440, 0.1f, 0.5f, 22050);
    // The samples are already 16-bit, so encoding and reading back must be exact, with no
    // tolerance.
    auto back = AudioClip::FromWav(EncodeWav(*tone), "tone.wav");
    EXPECT_EQ(back->samples, tone->samples);
    EXPECT_EQ(back->frequency, 22050);
}

TEST(WavTest, BadFilesGiveOneClearError) {
    WavSpec good;
    good.data.assign(100, 0);
    std::vector<uint8_t> whole = BuildWav(good);

    // Each bad file is a copy of the good one with one property changed, so the expected message
    // can have only one cause.
    WavSpec floatFormat = good;
    floatFormat.format = 3;
    WavSpec wide = good;
    wide.bits = 24;
    // 99 bytes are 33 whole 24-bit samples and, below, 96 bytes are 8 whole six-channel frames.
    // The data size therefore gives no second reason to refuse either file.
    wide.data.assign(99, 0);
    WavSpec surround = good;
    surround.channels = 6;
    surround.data.assign(96, 0);
    WavSpec halfSample = good;
    // 101 bytes are 50 samples and one byte over.
    halfSample.data.assign(101, 0);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* message;
    };
    // The whole file is 144 bytes. Dropping 10 leaves 90 of the declared 100 sample bytes. The
    // format chunk's content runs from byte 20 to 36, so cutting at 30 lands inside it and cutting
    // at 36 ends cleanly before any data chunk.
    std::vector<Case> cases = {
        {"empty", {}, "not a RIFF/WAVE sound file"},
        {"not a sound", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, "not a RIFF/WAVE sound file"},
        {"cut in the samples",
         {whole.begin(), whole.end() - 10},
         "truncated: the sample data says 100 bytes but only 90"},
        {"cut in the header", {whole.begin(), whole.begin() + 30}, "truncated inside the 'fmt ' chunk"},
        {"header only", {whole.begin(), whole.begin() + 36}, "no 'data' chunk"},
        {"float samples", BuildWav(floatFormat), "unsupported encoding 3"},
        {"24-bit samples", BuildWav(wide), "unsupported sample size of 24 bits"},
        {"six channels", BuildWav(surround), "unsupported channel count 6"},
        {"odd byte count", BuildWav(halfSample), "ends inside a sample"},
    };
    for (const Case& c : cases) {
        std::string error = ErrorOf(c.bytes);
        // The message must carry the path given to FromWav. A file wrongly accepted yields an
        // empty string and fails here too.
        EXPECT_NE(error.find("sounds/test.wav: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WavTest, FilesOnDisk) {
    const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
    std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "audio_clip_test";
    std::filesystem::create_directories(dir);
    auto path = (dir / "beep.wav").string();
    {
        auto bytes = EncodeWav(*AudioClip::Tone("beep", 880, 0.05f));
        // The stream lives in its own block so that it is flushed and closed before the file is
        // read back. Binary mode keeps bytes that look like line ends unchanged on every platform.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    auto clip = AudioClip::LoadWavFile(path);
    EXPECT_NEAR(clip->length(), 0.05f, 1e-3f);
    try {
        AudioClip::LoadWavFile((dir / "missing.wav").string());
        FAIL() << "a missing file must not load";
    } catch (const AudioFormatError& e) {
        EXPECT_NE(std::string(e.what()).find("missing.wav: cannot open"), std::string::npos) << e.what();
    }
}

TEST(GeneratedSoundTest, LayersMixIntoOneClip) {
    // At 8000 samples a second, 0.5 s is 4000 frames. The noise fills frames 0 to 2000 with a
    // release as long as itself, so it fades all the way. The sine starts at frame 2000 and gives
    // no duration.
    Json click = Json::parse(R"({"sampleRate": 8000, "seconds": 0.5, "layers": [
        {"wave": "noise", "volume": 0.5, "duration": 0.25, "attack": 0, "release": 0.25},
        {"wave": "sine", "frequency": 200, "endFrequency": 100, "start": 0.25, "volume": 0.8}
    ]})");
    auto clip = AudioClip::FromDescription(click, "sounds/click.json");
    EXPECT_EQ(clip->frequency, 8000);
    EXPECT_EQ(clip->frameCount(), 4000);
    // The largest absolute sample in the half-open range from..to; widening to int first lets
    // -32768 be negated without overflow.
    auto peak = [&](int from, int to) {
        int p = 0;
        for (int i = from; i < to; ++i)
            p = std::max(p, std::abs(static_cast<int>(clip->samples[static_cast<size_t>(i)])));
        return p;
    };
    // Noise at the start, fading out; the tone owns the second half.
    EXPECT_GT(peak(0, 200), 8000);
    EXPECT_LT(peak(1900, 2000), 2000);
    EXPECT_GT(peak(3000, 3500), 20000);
    // The sine's volume of 0.8 peaks near 26214, just under this limit of about 26542, so no noise
    // may be left over in this stretch.
    EXPECT_LT(peak(3000, 3500), 32768 * 0.81);
    // The same description gives the same sound (noise is seeded).
    EXPECT_EQ(AudioClip::FromDescription(click, "again.json")->samples, clip->samples);
}

TEST(GeneratedSoundTest, BadDescriptionsNameTheField) {
    struct Case {
        const char* json;
        const char* field;
        const char* message;
    };
    // Layers are counted from zero, so an error in the second one is reported as layers[1]. Its
    // first layer is empty, which shows that a layer without fields is not itself an error.
    for (Case c : {
             Case{R"({"layers": [{}]})", "seconds", "missing"},
             Case{R"({"seconds": 0.5})", "layers", "non-empty array"},
             Case{R"({"seconds": 0.5, "layers": [{"wave": "kazoo"}]})", "layers[0].wave",
                  "expected sine, square"},
             Case{R"({"seconds": 0.5, "layers": [{}, {"volume": 2}]})", "layers[1].volume", "between"},
             Case{R"({"seconds": "long", "layers": [{}]})", "seconds", "expected a number"},
         }) {
        try {
            AudioClip::FromDescription(Json::parse(c.json), "sounds/x.json");
            // ADD_FAILURE records the failure and carries on, so the remaining cases still run;
            // FAIL would leave the test.
            ADD_FAILURE() << c.json << " loaded";
        } catch (const DataError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("sounds/x.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.field), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

TEST(GeneratedSoundTest, ToneHasItsLengthAndNoClickAtTheEnds) {
    auto tone = AudioClip::Tone("t", 440, 0.2f, 0.5f, 22050);
    EXPECT_NEAR(tone->length(), 0.2f, 1e-4f);
    EXPECT_LT(std::abs(tone->samples.front()), 200);
    // The end needs a fade to pass: 0.2 s holds 88 whole cycles, and a plain sine at half volume
    // would stop one sample short of zero, at about 2000 in size.
    EXPECT_LT(std::abs(tone->samples.back()), 200);
}

}  // namespace

namespace {

TEST(GeneratedSoundTest, ShippedSoundsLoadByPath) {
    for (const char* path : {"sounds/click.json", "sounds/roar.json", "sounds/step.json"}) {
        auto clip = LoadAssetCached<AudioClip>(path);
        EXPECT_GT(clip->length(), 0.0f) << path;
        EXPECT_EQ(clip->path, path);
        // The clips are compared as pointers, so this asks for the same object and not merely
        // equal samples.
        EXPECT_EQ(LoadAssetCached<AudioClip>(path), clip) << "loaded once, then cached";
    }
    // The name is the file name without folder or extension.
    EXPECT_EQ(AudioClip::LoadAsset("sounds/roar.json")->name, "roar");
    // An unsupported extension and a missing file both give AudioFormatError, while a path that
    // climbs out with ".." gives DataError, so callers that handle failures must expect both
    // types.
    EXPECT_THROW(AudioClip::LoadAsset("sounds/roar.mp3"), AudioFormatError);
    EXPECT_THROW(AudioClip::LoadAsset("sounds/none.wav"), AudioFormatError);
    EXPECT_THROW(AudioClip::LoadAsset("../secret.wav"), DataError);
}

}  // namespace
