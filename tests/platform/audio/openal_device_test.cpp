// The OpenAL backend on OpenAL Soft's file writer, which stands in for a sound card: what a
// source plays must come out of the device as sound, at the gain the system gives it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_device.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// Peak of the samples written so far (the writer's header may still say 0 bytes of data).
int PeakOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int peak = 0;
    // 16-bit samples follow the 'data' tag and its length.
    std::string text(bytes.begin(), bytes.end());
    size_t data = text.find("data");
    if (data == std::string::npos) return 0;
    for (size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
        int16_t s =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return peak;
}

// Runs the device until `enough` holds for the file or a generous bound passes.
template <class Pred>
void WaitFor(const fs::path& file, Pred enough) {
    for (int i = 0; i < 500 && !enough(file); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(OpenAlDeviceTest, PlayedClipComesOutAsSound) {
    const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
    fs::path dir = fs::path(tmp ? tmp : "/tmp") / "openal_device_test";
    fs::create_directories(dir);
    fs::path out = dir / "out.wav", conf = dir / "alsoft.conf";
    fs::remove(out);
    {
        std::ofstream c(conf);
        c << "[general]\ndrivers = wave\nchannels = mono\nsample-type = int16\n[wave]\nfile = "
          << out.string() << "\n";
    }
    setenv("ALSOFT_CONF", conf.string().c_str(), 1);
    std::unique_ptr<AudioDevice> device = OpenOpenAlDevice();
    if (!device) GTEST_SKIP() << "OpenAL Soft's file writer did not open";
    EXPECT_EQ(device->Name(), "openal");

    // Silence while nothing plays (the mixer's dither aside).
    WaitFor(out, [](const fs::path& f) { return fs::exists(f) && fs::file_size(f) > 8000; });
    EXPECT_LT(PeakOf(out), 50);

    auto tone = AudioClip::Tone("a440", 440, 2.0f, 0.8f, 22050);
    VoiceId voice = device->StartVoice(tone, 0.0f, true, 0.5f, 1.0f);
    ASSERT_NE(voice, 0u);
    // 0.8 of full scale at gain 0.5: about 0.4 of full scale comes out.
    WaitFor(out, [](const fs::path& f) { return PeakOf(f) > 8000; });
    int peak = PeakOf(out);
    EXPECT_GT(peak, 0.3 * 32767);
    EXPECT_LT(peak, 0.5 * 32767);
    device->StopVoice(voice);
    // Voices after the first reuse the device's sources.
    VoiceId again = device->StartVoice(tone, 0.5f, false, 1.0f, 2.0f);
    EXPECT_NE(again, 0u);
    EXPECT_NE(again, voice);
    device->StopVoice(again);
    device.reset();
    unsetenv("ALSOFT_CONF");
}

}  // namespace
