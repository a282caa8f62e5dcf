// Sources on the null device: what game code sees of playing, stopping, looping, pitch,
// pausing, one-shots and the listener, frame by frame.
#include "platform/audio/audio_source.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_system.h"
#include "platform/core/dump.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

using namespace engine;

namespace {

// Remembers what the system asked of it, so the gain and pitch sent to a real device show.
class RecordingDevice final : public AudioDevice {
public:
    struct State {
        float gain = -1, pitch = -1;
        bool loop = false, paused = false, stopped = false;
    };
    std::map<VoiceId, State>* voices;
    explicit RecordingDevice(std::map<VoiceId, State>* v) : voices(v) {}
    std::string Name() const override { return "recording"; }
    VoiceId StartVoice(const std::shared_ptr<const AudioClip>&, float, bool loop, float gain,
                       float pitch) override {
        (*voices)[++next_] = {gain, pitch, loop, false, false};
        return next_;
    }
    void UpdateVoice(VoiceId v, float gain, float pitch, bool loop) override {
        auto& s = (*voices)[v];
        s.gain = gain;
        s.pitch = pitch;
        s.loop = loop;
    }
    void PauseVoice(VoiceId v, bool paused) override { (*voices)[v].paused = paused; }
    void StopVoice(VoiceId v) override { (*voices)[v].stopped = true; }

private:
    VoiceId next_ = 0;
};

// Frames of 1/8 s and clips of whole eighths keep every sum exact.
constexpr float kFrame = 0.125f;

struct AudioSourceTest : ::testing::Test {
    World world;
    LogCapture log;
    std::shared_ptr<AudioClip> halfSecond = AudioClip::Silence("half", 0.5f, 8000);
    AudioSourceTest() {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        Time::timeScale = 1;
    }
    ~AudioSourceTest() override {
        AudioListener::volume = 1.0f;
        AudioListener::pause = false;
        Time::timeScale = 1;
    }
    AudioSource* MakeSource(const std::shared_ptr<AudioClip>& clip, bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Speaker");
        auto* s = go->AddComponent<AudioSource>();
        s->playOnAwake = playOnAwake;
        s->clip = clip;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
};

TEST_F(AudioSourceTest, HeadlessRunsUseTheSilentDevice) {
    EXPECT_EQ(world.GetSystem<AudioSystem>().deviceName(), "null");
}

TEST_F(AudioSourceTest, ClipPlaysForItsLengthThenStops) {
    AudioSource* s = MakeSource(halfSecond);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    // The frame it starts in counts as its start; then the clip runs 4 frames of 1/8 s.
    Frames(1);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Frames(3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AudioSourceTest, PlayAgainRestartsFromTheBeginning) {
    AudioSource* s = MakeSource(halfSecond);
    s->Play();
    Frames(3);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    s->Play();
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
    Frames(4);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndItsTimeWraps) {
    AudioSource* s = MakeSource(halfSecond);
    s->loop = true;
    s->Play();
    Frames(1 + 6);  // 0.75 s of a 0.5 s clip
    EXPECT_TRUE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    // Turning the loop off lets it end at its next end.
    s->loop = false;
    Frames(1);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PitchScalesHowLongTheClipLasts) {
    struct Case {
        float pitch;
        int framesPlaying;  // frames after the start frame while it still plays
    };
    for (Case c : {Case{1.0f, 3}, Case{2.0f, 1}, Case{0.5f, 7}, Case{-2.0f, 1}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource* s = MakeSource(halfSecond);
        s->pitch = c.pitch;
        s->Play();
        Frames(1 + c.framesPlaying);
        EXPECT_TRUE(s->isPlaying());
        Frames(1);
        EXPECT_FALSE(s->isPlaying());
    }
}

TEST_F(AudioSourceTest, StopEndsAtOnceAndPauseHoldsTheTime) {
    AudioSource* s = MakeSource(halfSecond);
    s->Play();
    Frames(3);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(s->isPaused());
    Frames(10);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FLOAT_EQ(s->time(), 0.375f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FALSE(s->isPaused());
    EXPECT_FLOAT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, TimeScaleDoesNotSlowSound) {
    // A pause menu runs the game at 1/100 speed; its click must still end in real time.
    AudioSource* s = MakeSource(halfSecond);
    Time::timeScale = 0.01f;
    s->Play();
    Frames(1 + 4);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, ListenerPauseHoldsEverySoundAndDelaysNewOnes) {
    AudioSource* a = MakeSource(halfSecond);
    a->Play();
    Frames(2);
    AudioListener::pause = true;
    Frames(1);  // the frame in which the pause takes effect counts no time
    AudioSource* b = MakeSource(halfSecond);
    b->Play();
    Frames(20);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    EXPECT_FLOAT_EQ(a->time(), 0.125f);
    EXPECT_FLOAT_EQ(b->time(), 0.0f);
    AudioListener::pause = false;
    Frames(2);
    EXPECT_FLOAT_EQ(a->time(), 0.375f);
    EXPECT_FLOAT_EQ(b->time(), 0.25f);
    Frames(1);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
    Frames(1);
    EXPECT_FALSE(b->isPlaying());
}

// Something covering the screen (a full-screen ad) holds the game's time, and its sound too.
struct ScreenCover : System {
    bool on = false;
    bool HoldsGameTime() const override { return on; }
};

TEST_F(AudioSourceTest, AHoldOnGameTimeHoldsTheSoundUntilItEnds) {
    AudioSource* a = MakeSource(halfSecond);
    a->Play();
    Frames(2);
    world.GetSystem<ScreenCover>().on = true;
    Frames(20);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_FLOAT_EQ(a->time(), 0.125f);
    world.GetSystem<ScreenCover>().on = false;
    Frames(2);
    EXPECT_FLOAT_EQ(a->time(), 0.375f);
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndEndOnTheirOwn) {
    AudioSource* s = MakeSource(halfSecond);
    auto blip = AudioClip::Silence("blip", 0.25f, 8000);
    s->PlayOneShot(blip, 0.5f);
    s->PlayOneShot(blip, 0.5f);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_FLOAT_EQ(s->time(), 0.0f);  // no main clip plays
    Frames(1 + 1);
    s->Play();
    EXPECT_EQ(s->oneShotCount(), 2);  // Play leaves one-shots alone
    Frames(1);
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_TRUE(s->isPlaying());  // the main clip goes on
    s->PlayOneShot(blip, 1.0f);
    s->Stop();  // Stop ends one-shots too
    EXPECT_EQ(s->oneShotCount(), 0);
    EXPECT_FALSE(s->isPlaying());
    s->PlayOneShot(nullptr, 1.0f);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndDisablingStops) {
    AudioSource* s = MakeSource(nullptr);
    s->clip = halfSecond;
    s->SetEnabled(false);
    s->playOnAwake = true;
    s->Play();  // a disabled source does not start
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DeviceGainIsVolumeTimesListenerVolume) {
    std::map<VoiceId, RecordingDevice::State> voices;
    world.GetSystem<AudioSystem>().SetDevice(std::make_unique<RecordingDevice>(&voices));
    AudioSource* s = MakeSource(halfSecond);
    s->volume = 0.5f;
    s->pitch = 1.5f;
    s->loop = true;
    AudioListener::volume = 0.5f;
    s->Play();
    ASSERT_EQ(voices.size(), 1u);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.25f);
    EXPECT_FLOAT_EQ(voices[1].pitch, 1.5f);
    EXPECT_TRUE(voices[1].loop);

    s->PlayOneShot(halfSecond, 0.5f);
    EXPECT_FLOAT_EQ(voices[2].gain, 0.125f);

    // Changes reach playing voices by the end of the frame.
    s->mute = true;
    Frames(1);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.0f);
    s->mute = false;
    AudioListener::volume = 0.0f;
    Frames(1);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.0f);
    AudioListener::volume = 1.0f;
    s->volume = 3.0f;  // out of range counts as full volume
    Frames(1);
    EXPECT_FLOAT_EQ(voices[1].gain, 1.0f);

    AudioListener::pause = true;
    Frames(1);
    EXPECT_TRUE(voices[1].paused);
    AudioListener::pause = false;
    Frames(1);
    EXPECT_FALSE(voices[1].paused);
    s->Stop();
    EXPECT_TRUE(voices[1].stopped);
}

TEST_F(AudioSourceTest, ReflectedStateAndDump) {
    AudioSource* s = MakeSource(halfSecond);
    s->Play();
    Frames(2);
    Json entry = EncodeComponent(*s);
    EXPECT_EQ(entry["isPlaying"], true);
    EXPECT_FLOAT_EQ(entry["time"].get<float>(), 0.125f);
    EXPECT_EQ(entry["volume"], 1.0);

    // Scripts set the time and call operations by name.
    LoadContext ctx;
    SetField(*s, "time", Json(0.25), ctx);
    EXPECT_FLOAT_EQ(s->time(), 0.25f);
    EXPECT_TRUE(CallMethod(*s, "Pause"));
    EXPECT_TRUE(s->isPaused());
    EXPECT_TRUE(CallMethod(*s, "UnPause"));
    Json dump = DumpWorld(world);
    EXPECT_EQ(dump["audio"]["device"], "null");
    EXPECT_EQ(dump["audio"]["playing"], Json::array({"/Speaker"}));
    EXPECT_TRUE(CallMethod(*s, "Stop"));
    EXPECT_EQ(DumpWorld(world)["audio"]["playing"], Json::array());
}

TEST_F(AudioSourceTest, ListenerVolumeStaysInRange) {
    struct Case {
        float set, read;
    };
    for (Case c :
         {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.3f, 0.3f}, Case{1.0f, 1.0f}, Case{7.0f, 1.0f}}) {
        AudioListener::volume = c.set;
        EXPECT_FLOAT_EQ(AudioListener::volume, c.read) << c.set;
    }
    // The same through data (a script's `set` or a scene).
    const TypeInfo* type = TypeRegistry::Find("AudioListener");
    ASSERT_NE(type, nullptr);
    LoadContext ctx;
    for (const auto& st : type->statics)
        if (st.name == "volume") st.set(Json(2.5), ctx);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(EncodeStatics()["AudioListener.volume"], 1.0);
}

TEST_F(AudioSourceTest, SourcesLoadFromSceneData) {
    world.LoadSceneFromJson("T", Json::parse(R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "loop": true, "volume": 0.25, "pitch": 1.25}]}
    ]})"));
    auto* s = GameObject::Find("Music")->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->loop);
    EXPECT_FLOAT_EQ(s->volume, 0.25f);
    EXPECT_FLOAT_EQ(s->pitch, 1.25f);
    EXPECT_FALSE(s->isPlaying());  // no clip set
}

}  // namespace
