// The goal a player can follow on the shipped gameplay scene: the prey counter and the win
// and fail panels' tallies, the pointer to the nearest living prey, and the how-to-hunt card
// before the first level. None of them may change what the level counts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "game/dino/dino_controller.h"
#include "game/flow/game_play_panel.h"
#include "game/flow/how_to_hunt.h"
#include "game/flow/level_tally.h"
#include "game/flow/prey_pointer.h"
#include "game/menus/level_selection.h"
#include "platform/animation/animator.h"
#include "platform/core/object_path.h"
#include "platform/input/input.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/script_click.h"
#include "platform/ui/text.h"
#include "tests/game/core/game_fixture.h"
#include "tests/support/game/hud_pieces.h"

using namespace engine;

namespace {

struct HudTest : gametest::GameWorld {
    HudTest() {
        PlayerPrefs::UseMemory();
        HowToHunt::seen = false;
    }
    ~HudTest() override {
        HowToHunt::forPlayers = false;
        HowToHunt::seen = false;
        GamePlayPanel::animalsToKill = 0;
        GamePlayPanel::LevelIsComplete = false;
        GamePlayPanel::GameOver = false;
        LevelSelection::Complete = false;
        Time::timeScale = 1;
        Text::sizeScale = 1;
        Screen::SetSize(1280, 720);
        PlayerPrefs::UseStore(nullptr);
    }
    void Level(int number) {
        PlayerPrefs::SetInt("LevelNumber", number);
        world.LoadSceneNow("GamePlay");
    }
    GameObject* At(const std::string& path) { return FindAtPath(world.LoadedScenes(), path); }
    std::string TextAt(const std::string& path) {
        GameObject* o = At(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "(no text at " + path + ")";
    }
    void Tap(KeyCode key) {
        Input::System().SetKey(key, true);
        Frames(1);
        Input::System().SetKey(key, false);
        Frames(1);
    }
};

TEST(LevelTallyText, PreyAndTime) {
    EXPECT_EQ(LevelTally::PreyText(0, 1), "0 / 2");
    EXPECT_EQ(LevelTally::PreyText(7, 10), "7 / 7");
    EXPECT_EQ(LevelTally::PreyText(3, 0), "3") << "no level, no quota";
    EXPECT_EQ(LevelTally::PreyText(3, 11), "3");
    EXPECT_EQ(LevelTally::TimeText(0), "00:00");
    EXPECT_EQ(LevelTally::TimeText(59.9f), "00:59");
    EXPECT_EQ(LevelTally::TimeText(500), "08:20");
    EXPECT_EQ(LevelTally::TimeText(6000), "100:00");
    EXPECT_EQ(LevelTally::TimeText(-3), "00:00");
    EXPECT_EQ(LevelTally::TimeText(std::nanf("")), "00:00");
}

TEST(PreyPointerPlace, OverThePreyOnScreenElseAtTheFramesEdge) {
    const Vector2 size(1000, 600), lo(100, 200), hi(900, 500);  // the screen's centre: (500, 300)
    struct Case {
        Vector3 screen;
        bool onScreen;
        Vector2 at;
        int direction;
    } cases[] = {
        {{500, 300, 10}, true, {500, 344}, 6},              // in view: over it, pointing down
        {{500, 580, 10}, true, {500, 556}, 6},              // near the top: kept on the screen
        {{950, 100, 10}, true, {950, 144}, 6},              // on screen outside the frame: still over it
        {{1500, 350, 10}, false, {900, 325}, 0},            // off to the right: the right side
        {{-500, 350, 10}, false, {100, 325}, 4},            // off to the left
        {{500, 2000, 10}, false, {500, 500}, 2},            // far above: the top
        {{1400, 1250, 10}, false, {784, 500}, 1},           // up and right: where the ray leaves the screen
        {{500, 250, -10}, false, {500, 500}, 2},            // behind, under the centre: mirrored, points up
        {{500, 500, -10}, false, {500, 200}, 6},            // behind, above the centre: points down
        {{300, 350, -10}, false, {900, 200}, 0},            // behind on the left: mirrored to the right
        {{500, 300, -10}, false, {500, 200}, 6},            // straight behind: down
        {{std::nanf(""), 350, -10}, false, {500, 200}, 6},  // no projection: down
    };
    // A frame squeezed to a line (a short screen): the arrow keeps to the line, at the end
    // on the prey's side.
    const PreyPointer::Placement flat = PreyPointer::Place({1500, 900, 10}, size, {100, 300}, {900, 300});
    EXPECT_NEAR(flat.at.x, 900, 0.5f);
    EXPECT_NEAR(flat.at.y, 300, 0.5f);
    EXPECT_EQ(flat.direction, 1);
    for (const Case& c : cases) {
        const PreyPointer::Placement p = PreyPointer::Place(c.screen, size, lo, hi);
        SCOPED_TRACE(testing::Message()
                     << "screen " << c.screen.x << ", " << c.screen.y << ", " << c.screen.z);
        EXPECT_EQ(p.onScreen, c.onScreen);
        EXPECT_NEAR(p.at.x, c.at.x, 0.5f);
        EXPECT_NEAR(p.at.y, c.at.y, 0.5f);
        EXPECT_EQ(p.direction, c.direction);
    }
}

// The counter and the pointer follow the level as it is played, and the win panel's tally
// agrees with the counter.
TEST_F(HudTest, CounterAndPointerFollowTheLevel) {
    Level(1);
    Frames(30);
    EXPECT_EQ(TextAt("/GameUI/InPlay/Prey/Value"), "0 / 2");
    ASSERT_FALSE(PreyPointer::LivingPrey().empty()) << "level 1 has prey";
    EXPECT_TRUE(At("/GameUI/InPlay/PreyPointer/Arrow")->activeSelf());
    EXPECT_EQ(TextAt("/GameUI/InPlay/PreyPointer/Distance/Value").back(), 'm');

    GamePlayPanel::animalsToKill = 1;
    Frames(1);
    EXPECT_EQ(TextAt("/GameUI/InPlay/Prey/Value"), "1 / 2");
    GamePlayPanel::animalsToKill = 2;
    Frames(2);
    ASSERT_TRUE(GamePlayPanel::LevelIsComplete);
    EXPECT_EQ(TextAt("/GameUI/Complete/Box/Main/PreyValue"), "2 / 2");
    EXPECT_FALSE(At("/GameUI/InPlay/PreyPointer/Arrow")->activeSelf()) << "no pointer over a won level";
}

// Wherever the prey is, the arrow and its distance lie over none of the HUD's bars, buttons
// and panels (the objective box over the prey ahead, FIGHT by the right edge), on a wide and
// a tall screen and at the smallest and largest text.
TEST_F(HudTest, PointerKeepsOffTheHudsPieces) {
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1280, 720}, Size{720, 1280}}) {
        for (float text : {1.0f, 2.0f}) {
            Screen::SetSize(s.w, s.h);
            Text::sizeScale = text;
            Level(1);
            Frames(30);
            const std::vector<GameObject*> prey = PreyPointer::LivingPrey();
            ASSERT_FALSE(prey.empty());
            for (GameObject* other : prey) gametest::PutInCameraFrame(*other, 0, -400);  // out of the way
            struct Where {
                float right, ahead;
            };
            for (Where w :
                 {Where{0, 10}, Where{0, 25}, Where{4, 14}, Where{25, 6}, Where{-25, 6}, Where{3, -15}}) {
                SCOPED_TRACE(testing::Message()
                             << s.w << " x " << s.h << ", text " << text * 100 << " %, prey at " << w.right
                             << " right, " << w.ahead << " ahead");
                gametest::PutInCameraFrame(*prey[0], w.right, w.ahead);
                Frames(2);
                ASSERT_TRUE(At("/GameUI/InPlay/PreyPointer/Arrow")->activeInHierarchy());
                const Rect arrow =
                    At("/GameUI/InPlay/PreyPointer")->GetComponent<RectTransform>()->screenRect();
                const Rect label =
                    At("/GameUI/InPlay/PreyPointer/Distance")->GetComponent<RectTransform>()->screenRect();
                for (const auto& [path, rect] : gametest::HudPieces(world)) {
                    EXPECT_FALSE(gametest::Overlap(arrow, rect)) << "the arrow lies over " << path;
                    EXPECT_FALSE(gametest::Overlap(label, rect)) << "the distance lies over " << path;
                }
            }
        }
    }
}

// The pointer keeps its list of prey between frames: a prey that comes, dies or goes is
// seen the next frame, and what it shows is the nearest of the prey living then.
TEST_F(HudTest, PointerFollowsPreyThatComeDieAndGo) {
    Level(1);
    Frames(30);
    const Vector3 dino = FindObjectOfType<DinoController>()->transform()->position();
    auto shown = [&] { return TextAt("/GameUI/InPlay/PreyPointer/Distance/Value"); };
    auto nearest = [&] {
        float best = 1e9f;
        for (const GameObject* body : PreyPointer::LivingPrey())
            best = std::min(best, glm::distance(dino, body->transform()->position()));
        return std::to_string(static_cast<int>(std::lround(best))) + " m";
    };
    const std::vector<GameObject*> prey = PreyPointer::LivingPrey();
    ASSERT_FALSE(prey.empty());
    const std::string far = shown();
    ASSERT_EQ(far, nearest());

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    GameObject* copy = nullptr;
    const Step steps[] = {
        {"a prey placed 4 units away",
         [&] {
             copy = Instantiate(prey[0], dino + Vector3(4, 0, 0), Quaternion(1, 0, 0, 0));
             copy->SetActive(true);
         }},
        {"that prey killed", [&] { copy->GetComponent<Animator>()->SetBool("Dead", true); }},
        {"it living again, then switched off",
         [&] {
             copy->GetComponent<Animator>()->SetBool("Dead", false);
             copy->SetActive(false);
         }},
        {"it switched on again", [&] { copy->SetActive(true); }},
        {"it destroyed", [&] { Destroy(copy); }},
    };
    const char* expected[] = {"4 m", nullptr, nullptr, "4 m", nullptr};
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].change();
        Frames(1);
        EXPECT_EQ(shown(), expected[i] ? std::string(expected[i]) : far) << steps[i].what;
        EXPECT_EQ(shown(), nearest()) << steps[i].what;
    }
}

TEST_F(HudTest, FailPanelShowsTheKillsAndTheTimeHunted) {
    Level(3);
    Frames(75, 1.0f / 30);  // 2.5 s of the level
    GamePlayPanel::animalsToKill = 1;
    GamePlayPanel::GameOver = true;
    Frames(1, 1.0f / 30);
    ASSERT_TRUE(At("/GameUI/Fail")->activeInHierarchy());
    EXPECT_EQ(TextAt("/GameUI/Fail/Box/PreyValue"), "1 / 3");
    EXPECT_EQ(TextAt("/GameUI/Fail/Box/TimeValue"), "00:02");
}

TEST_F(HudTest, HowToHuntCardHoldsTheFirstLevelUntilAKey) {
    HowToHunt::forPlayers = true;
    Level(1);
    Frames(60);
    ASSERT_TRUE(At("/GameUI/HowToHunt")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(TextAt("/GameUI/InPlay/Clock/Value"), "500.00") << "the level waits";
    // The objective's typing starts with its first letter and waits there.
    EXPECT_EQ(TextAt("/GameUI/InPlay/Help/Text"), "Objective: K");

    // The quit key keeps its meaning and does not close the card.
    Tap(KeyCode::Escape);
    EXPECT_TRUE(At("/GameUI/Quit")->activeInHierarchy());
    EXPECT_TRUE(At("/GameUI/HowToHunt")->activeInHierarchy());
    FindObjectOfType<GamePlayPanel>()->QuitNo();
    Frames(1);

    Tap(KeyCode::W);
    EXPECT_FALSE(At("/GameUI/HowToHunt")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale, 1);
    Frames(30);
    EXPECT_LT(std::stof(TextAt("/GameUI/InPlay/Clock/Value")), 500)
        << "the clock runs once the card is closed";

    // Once closed, the card stays closed for the run.
    Level(1);
    Frames(2);
    EXPECT_FALSE(At("/GameUI/HowToHunt")->activeInHierarchy());
}

// A tap anywhere on the card closes it, and the card takes it: the joystick under it does not
// move; its HUNT! button closes it too.
TEST_F(HudTest, HowToHuntCardClosesOnATapOrItsButton) {
    HowToHunt::forPlayers = true;
    Level(1);
    Frames(5);
    ASSERT_TRUE(At("/GameUI/HowToHunt")->activeInHierarchy());
    const Vector2 overTheJoystick =
        At("/DinoHud/Joystick")->GetComponent<RectTransform>()->screenRect().center() + Vector2(30, 30);
    Input::System().SetTouch(1, overTheJoystick, true);
    Frames(1);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0);
    Input::System().SetTouch(1, overTheJoystick, false);
    Frames(2);
    EXPECT_FALSE(At("/GameUI/HowToHunt")->activeInHierarchy());
    EXPECT_EQ(Time::timeScale, 1);

    HowToHunt::seen = false;
    Level(1);
    Frames(5);
    std::string why;
    ASSERT_TRUE(ScriptClick(*At("/GameUI/HowToHunt/Box/HuntButton"), why)) << why;
    Frames(2);
    EXPECT_FALSE(At("/GameUI/HowToHunt")->activeInHierarchy());
}

TEST_F(HudTest, HowToHuntCardOnlyBeforeTheFirstLevelInAWindow) {
    struct Case {
        const char* what;
        bool forPlayers;
        int level, unlocked;
        bool shown;
    } cases[] = {
        {"level 1, nothing won", true, 1, 1, true},
        {"level 1 after winning it", true, 1, 2, false},
        {"level 2", true, 2, 2, false},
        {"a run without a window", false, 1, 1, false},
    };
    for (const Case& c : cases) {
        HowToHunt::forPlayers = c.forPlayers;
        PlayerPrefs::SetInt("LEVEL_Sniper", c.unlocked);
        Level(c.level);
        Frames(2);
        EXPECT_EQ(At("/GameUI/HowToHunt")->activeInHierarchy(), c.shown) << c.what;
        EXPECT_EQ(Time::timeScale == 0, c.shown) << c.what;
        if (c.shown) FindObjectOfType<HowToHunt>()->Close();
        HowToHunt::seen = false;
    }
}

}  // namespace
