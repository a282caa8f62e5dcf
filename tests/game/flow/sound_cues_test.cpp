// The sounds of a level shown at the screen's edge, on the shipped gameplay scene: which edge
// a sound's marker takes, what the soundCues setting and the sound switch do, how a marker
// fades and how nearness shows.
#include "game/flow/sound_cues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/core/game_settings.h"
#include "game/flow/game_play_panel.h"
#include "game/flow/how_to_hunt.h"
#include "game/flow/sound_cue_markers.h"
#include "game/menus/level_selection.h"
#include "game/ui/hud_palette.h"
#include "game/wildlife/elephant_script.h"
#include "game/wildlife/enemy_dino_behaviour.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/object_path.h"
#include "platform/core/random.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "tests/game/core/game_fixture.h"
#include "tests/support/game/hud_pieces.h"

using namespace engine;

namespace {

using Edge = SoundCueMarkers::Edge;
// The search along an edge goes in steps of a few units.
constexpr float kSearchSlack = 6;

TEST(SoundCueMarkersPlace, TheEdgeNearestTheBearing) {
    const Vector2 lo(50, 50), hi(1230, 670);  // the frame's centre: (640, 360)
    struct Case {
        Vector3 inCamera;  // x right, y up, z ahead
        Edge edge;
        float along;  // the other coordinate of the marker's centre
    } cases[] = {
        {{20, 0, -5}, Edge::Right, 360 - 0.25f * 310 * 0.25f},  // behind on the right: low on the right
        {{-20, 3, -5}, Edge::Left, 360 - 0.25f * 310 * 0.25f},  // behind on the left (height plays no part)
        {{0, 0, -20}, Edge::Bottom, 640},                       // straight behind
        {{0, 0, 30}, Edge::Top, 640},                           // straight ahead
        {{30, 0, 15}, Edge::Right, 360 + 0.25f * 310 * 0.5f},   // ahead on the right: high on the right
        {{-10, 0, -30}, Edge::Bottom, 640 - 0.3f * 590 / 3},    // behind, a little left
        {{10, 0, 10}, Edge::Right, 360 + 0.25f * 310},          // half way between: a side
        {{0, 12, 0}, Edge::Bottom, 640},                        // right above the camera: no bearing
        {{std::nanf(""), 0, 5}, Edge::Bottom, 640},             // no place at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inCamera.x << ", " << c.inCamera.y << ", " << c.inCamera.z);
        const SoundCueMarkers::Placement p = SoundCueMarkers::Place(c.inCamera, lo, hi, 0.25f, 0.3f);
        EXPECT_EQ(p.edge, c.edge);
        const bool side = c.edge == Edge::Right || c.edge == Edge::Left;
        EXPECT_NEAR(
            side ? p.at.x : p.at.y,
            c.edge == Edge::Right || c.edge == Edge::Top ? (side ? hi.x : hi.y) : (side ? lo.x : lo.y),
            0.01f);
        EXPECT_NEAR(side ? p.at.y : p.at.x, c.along, 0.5f);
    }
}

// A marker slides along its edge to the nearest free place; on an edge with none, to where
// it covers least.
TEST(SoundCueMarkersPlace, OffTheHudsPieces) {
    const Vector2 lo(50, 50), hi(1230, 670);
    const SoundCueMarkers::Placement right{Edge::Right, {1230, 360}};
    const float side = 60;
    EXPECT_EQ(SoundCueMarkers::Clear(right, side, lo, hi, {}).at, right.at) << "nothing in the way";
    // A button from y 300 to 400 beside the edge: the marker (60 high) goes just above it,
    // 30 units nearer than below.
    const Rect button{1100, 300, 100, 100};
    const Vector2 moved = SoundCueMarkers::Clear(right, side, lo, hi, {button}).at;
    EXPECT_EQ(moved.x, 1230);
    EXPECT_GE(moved.y, 430);
    EXPECT_LT(moved.y, 440);
    // The whole edge taken but for a strip at y 580..640 where it is only half covered:
    // there it goes.
    const Rect wall{1150, 0, 200, 580}, half{1210, 580, 200, 100}, top{1150, 640, 200, 100};
    const Vector2 least = SoundCueMarkers::Clear(right, side, lo, hi, {wall, half, top}).at;
    EXPECT_NEAR(least.y, 610, kSearchSlack);
    // The box holds the chevron and the icon inward of it.
    const Rect box = SoundCueMarkers::Box(right, side);
    EXPECT_LT(box.x, 1230 - side);
    EXPECT_FLOAT_EQ(box.x + box.width, 1230 + side / 2);
    EXPECT_FLOAT_EQ(box.height, side);
}

// Two reports of one source make one cue, shown as its weightier kind until that has not
// been heard for a moment; old and future reports are dropped.
TEST(SoundCuesStore, OneCueASourceTheWeightierKindHolds) {
    SoundCues::Clear();
    SoundCues::Report(SoundCues::Kind::Growl, 7, {1, 0, 0}, 10.0);
    SoundCues::Report(SoundCues::Kind::Steps, 7, {2, 0, 0}, 10.1);
    SoundCues::Report(SoundCues::Kind::Flee, 8, {5, 0, 0}, 10.1);
    auto recent = SoundCues::Recent(10.2, 1.0);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].source, 7u);
    EXPECT_EQ(recent[0].kind, SoundCues::Kind::Growl) << "the roar holds over the steps";
    EXPECT_EQ(recent[0].where, Vector3(2, 0, 0)) << "but the place follows the source";
    const double later = 10.0 + SoundCues::kHoldSeconds + 0.05;
    SoundCues::Report(SoundCues::Kind::Steps, 7, {3, 0, 0}, later);
    recent = SoundCues::Recent(later + 0.05, 1.0);
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[0].kind, SoundCues::Kind::Steps);
    EXPECT_EQ(SoundCues::Recent(11.15, 1.0).size(), 1u) << "the prey's run, last heard at 10.1, is forgotten";
    EXPECT_TRUE(SoundCues::Recent(3.0, 1.0).empty()) << "a clock that went back (a new world) forgets all";
    SoundCues::Clear();
}

constexpr int kFlee = static_cast<int>(SoundCues::Kind::Flee);
constexpr int kSteps = static_cast<int>(SoundCues::Kind::Steps);
constexpr int kGrowl = static_cast<int>(SoundCues::Kind::Growl);

struct SoundCuesTest : gametest::GameWorld {
    SoundCueMarkers* markers = nullptr;

    SoundCuesTest() {
        PlayerPrefs::UseMemory();
        HowToHunt::seen = false;
        GameSettings::Reset();
        SoundCues::Clear();
    }
    // Level 3 on a screen of w x h pixels, a few frames in, the creatures where seed 1 puts
    // them (none within earshot of the start).
    void Start(int w = 1280, int h = 720) {
        Screen::SetSize(w, h);
        Random::InitState(1);
        PlayerPrefs::SetInt("LevelNumber", 3);
        world.LoadSceneNow("GamePlay");
        Frames(10);
        GameObject* o = FindAtPath(world.LoadedScenes(), "/GameUI/InPlay/SoundCues");
        markers = o ? o->GetComponent<SoundCueMarkers>() : nullptr;
        ASSERT_NE(markers, nullptr);
    }
    ~SoundCuesTest() override {
        Screen::SetSize(1280, 720);
        AudioListener::volume = 1;
        GameSettings::Reset();
        GameSettings::Apply();
        SoundCues::Clear();
        ElephantScript::run = false;
        GamePlayPanel::animalsToKill = 0;
        GamePlayPanel::LevelIsComplete = false;
        GamePlayPanel::GameOver = false;
        LevelSelection::Complete = false;
        PlayerPrefs::UseStore(nullptr);
    }

    struct Seen {
        int edge = -1;
        int kind = -1;
        Vector2 at{0};
        float size = 0, alpha = 0;
        Color colour;
        Rect chevronRect, iconRect;  // on screen, pixels
    };
    // The markers on screen: their edge and kind told by their pictures.
    std::vector<Seen> Shown() const {
        std::vector<Seen> out;
        for (const auto& handle : markers->markers) {
            GameObject* m = handle.Get();
            if (!m || !m->activeInHierarchy()) continue;
            Seen s;
            const auto* chevron = m->GetComponent<Image>();
            const auto* icon = m->transform()->Find("Icon")->gameObject()->GetComponent<Image>();
            for (size_t i = 0; i < markers->chevrons.size(); ++i)
                if (chevron->sprite == markers->chevrons[i]) s.edge = static_cast<int>(i);
            for (size_t i = 0; i < markers->icons.size(); ++i)
                if (icon->sprite == markers->icons[i]) s.kind = static_cast<int>(i);
            s.at = m->GetComponent<RectTransform>()->anchoredPosition;
            s.size = m->GetComponent<RectTransform>()->sizeDelta.x;
            s.alpha = chevron->color.a;
            s.colour = icon->color;
            s.chevronRect = m->GetComponent<RectTransform>()->screenRect();
            s.iconRect = icon->gameObject()->GetComponent<RectTransform>()->screenRect();
            out.push_back(s);
        }
        return out;
    }
    static void PutInCameraFrame(GameObject& creature, float right, float ahead) {
        gametest::PutInCameraFrame(creature, right, ahead);
    }
    std::vector<std::pair<std::string, Rect>> Pieces() { return gametest::HudPieces(world); }
    static bool Overlap(const Rect& a, const Rect& b) { return gametest::Overlap(a, b); }
    // An enemy closing in from off screen shows on the edge its bearing gives, as one marker
    // (its roar and its steps are one source), over none of the HUD's pieces.
    void EdgesForBearings(int w, int h) {
        Start(w, h);
        ASSERT_FALSE(GameSettings::Override("soundCues=on"));
        struct Case {
            float right, ahead;
            Edge edge;
        } cases[] = {
            {15, -4, Edge::Right},   // behind the camera on the right
            {-15, -4, Edge::Left},   // behind on the left
            {1, -13, Edge::Bottom},  // straight behind
            {16, 6, Edge::Right},    // ahead on the right, out of the picture
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "right " << c.right << ", ahead " << c.ahead);
            SoundCues::Clear();
            EnemyDinoBehaviour& enemy = Enemy(0);
            PutInCameraFrame(*enemy.gameObject(), c.right, c.ahead);
            Frames(2);
            const std::vector<Seen> shown = Shown();
            ASSERT_EQ(shown.size(), 1u) << "one marker for one enemy";
            EXPECT_EQ(shown[0].edge, c.edge);
            EXPECT_TRUE(shown[0].kind == kGrowl || shown[0].kind == kSteps) << shown[0].kind;
            for (const auto& [path, rect] : Pieces()) {
                EXPECT_FALSE(Overlap(shown[0].chevronRect, rect)) << "the chevron lies over " << path;
                EXPECT_FALSE(Overlap(shown[0].iconRect, rect)) << "the icon lies over " << path;
            }
            // Far away again, so the next case starts from an enemy that has not noticed anyone.
            PutInCameraFrame(*enemy.gameObject(), 0, -200);
            Frames(1);
        }
    }
    EnemyDinoBehaviour& Enemy(size_t index) {
        std::vector<EnemyDinoBehaviour*> all = FindObjectsOfType<EnemyDinoBehaviour>();
        EXPECT_GT(all.size(), index) << "the level has its enemies";
        return *all.at(index);
    }
};

TEST_F(SoundCuesTest, AnEnemyOffScreenShowsOnTheEdgeOfItsBearingWide) {
    EdgesForBearings(1280, 720);
}

TEST_F(SoundCuesTest, AnEnemyOffScreenShowsOnTheEdgeOfItsBearingUpright) {
    EdgesForBearings(720, 1280);
}

// A prey running off behind shows its own marker.
TEST_F(SoundCuesTest, APreyRunningOffBehindShows) {
    Start();
    ASSERT_FALSE(GameSettings::Override("soundCues=on"));
    SoundCues::Clear();
    GameObject* elephant = FindAtPath(world.LoadedScenes(), "/Elephant(Clone)");
    ASSERT_NE(elephant, nullptr);
    PutInCameraFrame(*elephant, -15, -4);
    ElephantScript::run = true;
    Frames(3);
    const std::vector<Seen> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].edge, Edge::Left);
    EXPECT_EQ(shown[0].kind, kFlee);
}

// The nearer of two enemies shows larger and stronger.
TEST_F(SoundCuesTest, ANearerSoundShowsStronger) {
    Start();
    ASSERT_FALSE(GameSettings::Override("soundCues=on"));
    PutInCameraFrame(*Enemy(0).gameObject(), 8, -4);
    PutInCameraFrame(*Enemy(1).gameObject(), -22, -1);
    Frames(2);
    const std::vector<Seen> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    const Seen& near = shown[0].edge == Edge::Right ? shown[0] : shown[1];
    const Seen& far = shown[0].edge == Edge::Right ? shown[1] : shown[0];
    ASSERT_EQ(near.edge, Edge::Right);
    ASSERT_EQ(far.edge, Edge::Left);
    EXPECT_GT(near.size, far.size);
    EXPECT_GT(near.alpha, far.alpha);
}

// A marker takes its kind's colour from the palette in force.
TEST_F(SoundCuesTest, TheMarkersTakeThePalettesColours) {
    Start();
    ASSERT_FALSE(GameSettings::Override("soundCues=on"));
    for (const char* palette : {"default", "deuteranopia", "high-contrast"}) {
        SCOPED_TRACE(palette);
        ASSERT_FALSE(GameSettings::Override(std::string("palette=") + palette));
        Input::System().SetKey(KeyCode::E, true);
        Frames(1);
        const std::vector<Seen> shown = Shown();
        ASSERT_EQ(shown.size(), 1u);
        const Color want = HudPalette::Get().Colour(palette, "cueGrowl");
        EXPECT_NEAR(shown[0].colour.r, want.r, 1e-5f);
        EXPECT_NEAR(shown[0].colour.g, want.g, 1e-5f);
        EXPECT_NEAR(shown[0].colour.b, want.b, 1e-5f);
    }
    Input::System().SetKey(KeyCode::E, false);
}

// A level starts quiet (nothing heard in the last one shows); the player's growl shows (the
// dinosaur is ahead of the camera: the top), stays a moment, fades and is gone a second
// after the growl ends.
TEST_F(SoundCuesTest, AGrowlShowsThenFades) {
    ASSERT_FALSE(GameSettings::Override("soundCues=on"));
    SoundCues::Report(SoundCues::Kind::Growl, 12345, {40, 4, 60}, Time::time);
    Start();
    ASSERT_TRUE(Shown().empty()) << "a quiet start";
    Input::System().SetKey(KeyCode::E, true);
    Frames(2);
    Input::System().SetKey(KeyCode::E, false);
    Frames(1);
    std::vector<Seen> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].kind, kGrowl);
    EXPECT_EQ(shown[0].edge, Edge::Top);
    const float full = shown[0].alpha;
    Frames(36);  // 0.6 s after
    shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_LT(shown[0].alpha, full * 0.8f);
    Frames(30);  // 1.1 s after
    EXPECT_TRUE(Shown().empty());
}

// auto shows the markers while the sound is off (the sound switch, or the master volume at
// 0); on and off say so whatever the sound does; none over a lost level.
TEST_F(SoundCuesTest, AutoFollowsTheSoundAndOffShowsNone) {
    Start();
    struct Case {
        const char* setting;
        float soundSwitch, masterVolume;
        bool shown;
    } cases[] = {
        {"auto", 1, 1, false},    {"auto", 0, 1, true}, {"auto", 1, 0, true},
        {"auto", 1, 0.3f, false}, {"on", 1, 1, true},   {"off", 0, 0, false},
    };
    EnemyDinoBehaviour& enemy = Enemy(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.setting << ", switch " << c.soundSwitch << ", volume " << c.masterVolume);
        SoundCues::Clear();
        ASSERT_FALSE(GameSettings::Override(std::string("soundCues=") + c.setting));
        ASSERT_FALSE(GameSettings::Override("masterVolume=" + std::to_string(c.masterVolume)));
        GameSettings::Apply();
        AudioListener::volume = c.soundSwitch;
        PutInCameraFrame(*enemy.gameObject(), 15, -4);
        Frames(2);
        EXPECT_EQ(Shown().size(), c.shown ? 1u : 0u);
        PutInCameraFrame(*enemy.gameObject(), 0, -200);
        Frames(1);
    }
    ASSERT_FALSE(GameSettings::Override("soundCues=on"));
    PutInCameraFrame(*enemy.gameObject(), 15, -4);
    GamePlayPanel::GameOver = true;
    Frames(2);
    EXPECT_TRUE(Shown().empty());
}

}  // namespace
