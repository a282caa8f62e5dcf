// Level 1 played by the autoplay bot in a real window (X11, under Xvfb in the suite), from
// the main menu on, as a player sees it. At moments of the run the frame is read back and
// checked, each on its own screenshot:
//
//   card    before the first level the how-to-hunt card is up and the level waits for it;
//   hunt    a few seconds into the level the dinosaur stands upright and its body is in view
//           (drawn again in a key colour and found on the screen);
//   kill N  after each prey eaten the HUD counter shows "N / 2", and its pixels changed;
//   won     the complete panel shows the kill count;
//
// and in every frame of the level no banner lies over an element of the HUD. It plays on a
// wide screen and on an upright one.
//
// It runs only where ctest gives it a display (SAURHUNT_BOT_WINDOW, set by the suite's
// entry that wraps it in xvfb-run). SAURHUNT_SHOTS_DIR=DIR also writes the pictures there
// under the names of docs/screenshots/ (make screenshots); the menus' pictures stay in the
// test's own folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>

#include "app/autoplay.h"
#include "app/options.h"
#include "app/windowed.h"
#include "game/dino/dino_controller.h"
#include "game/flow/game_play_panel.h"
#include "game/flow/how_to_hunt.h"
#include "platform/ads/test_ad_overlay.h"
#include "platform/core/application.h"
#include "platform/core/object_path.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The size of the window open now.
int kW = 0, kH = 0;
// Frames of 1/30 s: the bot wins level 1 in about 20 s of play after some 10 s of menus.
constexpr float kDt = 1.0f / 30;
constexpr int kMaxFrames = 2400;

struct Frame {
    std::vector<uint8_t> rgba;  // rows top first, as the PNG
    int w = 0, h = 0;
    // The pixel at screen point (x, y), origin lower-left.
    const uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    }
};

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string Describe(const Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.x)) + ", " + std::to_string(static_cast<int>(r.y)) + ", " +
           std::to_string(static_cast<int>(r.width)) + " x " + std::to_string(static_cast<int>(r.height)) +
           ")";
}

std::string TextAt(const char* path) {
    GameObject* o = GameObject::Find(path);
    Text* t = o ? o->GetComponent<Text>() : nullptr;
    return t ? t->text : "(no text at " + std::string(path) + ")";
}

class BotWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("SAURHUNT_BOT_WINDOW"))
            GTEST_SKIP() << "runs under xvfb-run from the suite's own entry";
        // Other tests of this program draw offscreen; this one wants the display's window.
        unsetenv("SDL_VIDEODRIVER");
        if (!HasDisplay()) GTEST_SKIP() << "no display";
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        dir_ = fs::path(tmp ? tmp : "/tmp") / "bot_window";
        fs::create_directories(dir_);
        if (const char* docs = std::getenv("SAURHUNT_SHOTS_DIR"))
            docs_ = docs;
        else if (DocsOnly())
            GTEST_SKIP() << "only for the docs' pictures (make screenshots)";

        PlayerPrefs::UseMemory();
        Application::isHeadless = false;
        HowToHunt::forPlayers = true;
        Application::ResetQuit();
        Random::InitState(1);
        HowToHunt::seen = false;
        world_ = std::make_unique<World>();
    }
    // The window, of the suite's size unless a test asks for another.
    void Open(int w, int h) {
        kW = w, kH = h;
        saurhunt::Options o;
        o.width = kW;
        o.height = kH;
        o.quality = docs_.empty() ? "low" : "high";
        ASSERT_EQ(window_.Prepare(o), std::nullopt);
        auto e = window_.Open(*world_, o);
        ASSERT_EQ(e, std::nullopt) << *e;
    }
    // The bot starts on the main menu with `dinos` in turn, levels 1 to `lastLevel` each.
    void Play(std::vector<int> dinos, int lastLevel) {
        saurhunt::AutoplayPlan plan;
        plan.on = true;
        plan.dinos = std::move(dinos);
        plan.firstLevel = 1;
        plan.lastLevel = lastLevel;
        bot_.emplace(*world_, plan);
        world_->onBeforeFrame = [this](int64_t) { bot_->RunFrame(); };
        world_->LoadSceneNow("MainMenu");
    }
    static bool DocsOnly() {
        return std::string(testing::UnitTest::GetInstance()->current_test_info()->name()).find("Docs") !=
               std::string::npos;
    }
    // The player's dinosaur stands upright with its body on screen.
    void ExpectUprightInView(GameObject& dino, const std::string& when) {
        EXPECT_GT(dino.transform()->up().y, 0.9f) << when << ": the dinosaur leans over";
        // A thousandth of the screen: the compsognathus is small, a tree in front gives none.
        EXPECT_GT(BodyPixels(dino), kW * kH / 1000) << when << ": the dinosaur's body is not in view";
    }
    void TearDown() override {
        bot_.reset();
        world_.reset();
        Application::isHeadless = true;
        HowToHunt::forPlayers = false;
        PlayerPrefs::UseStore(nullptr);
    }

    std::string SceneName() const {
        for (const engine::Scene* s : world_->LoadedScenes())
            if (s != &world_->PersistentScene()) return s->name;
        return "";
    }
    // An object by path, shown or not.
    GameObject* At(const std::string& path) const { return FindAtPath(world_->LoadedScenes(), path); }
    bool Shown(const std::string& path) const {
        const GameObject* o = At(path);
        return o && o->activeInHierarchy();
    }
    RenderSystem& Render() { return world_->GetSystem<RenderSystem>(); }

    Frame Read() {
        Frame f;
        EXPECT_TRUE(Render().ReadPixels(f.rgba, f.w, f.h));
        return f;
    }
    // The frame just drawn, kept as `name`.png (and in the docs folder as `docs`, if asked).
    Frame Shot(const std::string& name, const std::string& docs = "") {
        Frame f = Read();
        std::string error;
        EXPECT_TRUE(WritePng((dir_ / (name + ".png")).string(), f.rgba, f.w, f.h, error)) << error;
        if (!docs_.empty() && !docs.empty())
            WritePng((docs_ / (docs + ".png")).string(), f.rgba, f.w, f.h, error);
        return f;
    }

    // Pixels of the player's body on screen: the frame drawn again with the body in a key
    // colour and compared with itself (no game time passes).
    int BodyPixels(GameObject& dino) {
        auto key = std::make_shared<Material>("Unlit");
        key->SetColor("_Color", {1, 0, 1, 1});
        std::vector<std::vector<std::shared_ptr<Material>>> kept;
        for (Renderer* r : dino.GetComponentsInChildren<Renderer>()) {
            kept.push_back(r->materials);
            r->materials.assign(std::max<size_t>(r->materials.size(), 1), key);
        }
        Render().Render();
        Frame f = Read();
        size_t i = 0;
        for (Renderer* r : dino.GetComponentsInChildren<Renderer>()) r->materials = kept[i++];
        Render().Render();
        int n = 0;
        for (size_t p = 0; p + 3 < f.rgba.size(); p += 4)
            n += f.rgba[p] > 230 && f.rgba[p + 1] < 30 && f.rgba[p + 2] > 230;
        return n;
    }

    // Every banner of the test network against every shown graphic of the HUD; the number
    // of banners seen.
    size_t ExpectNoBannerOverTheHud(const std::string& when) {
        std::vector<std::pair<std::string, Rect>> banners;
        for (Canvas* c : FindObjectsOfType<Canvas>()) {
            if (c->sortingOrder != TestAdOverlay::kSortingOrder) continue;
            for (Graphic* g : c->gameObject()->GetComponentsInChildren<Graphic>())
                if (g->gameObject()->activeInHierarchy() && g->gameObject()->transform()->parent() &&
                    g->gameObject()->transform()->parent()->gameObject() == c->gameObject())
                    if (auto* r = g->GetComponent<RectTransform>())
                        banners.push_back({g->gameObject()->name, r->screenRect()});
        }
        for (const char* root : {"/DinoHud", "/GameUI/InPlay"}) {
            GameObject* hud = GameObject::Find(root);
            EXPECT_NE(hud, nullptr) << root;
            if (!hud) continue;
            for (Graphic* g : hud->GetComponentsInChildren<Graphic>()) {
                if (!g->gameObject()->activeInHierarchy() || !g->enabled()) continue;
                const Rect r = g->GetComponent<RectTransform>()->screenRect();
                for (const auto& [name, b] : banners)
                    EXPECT_FALSE(Overlap(r, b)) << when << ": the banner " << name << " " << Describe(b)
                                                << " covers " << g->gameObject()->name << " " << Describe(r);
            }
        }
        return banners.size();
    }

    // Level 1 from the main menu to the win, checked as the file's comment says. The
    // pictures are kept as `tag` + their name; `docs` also writes them under the names of
    // docs/screenshots/ (when asked for).
    void PlayLevelOne(const std::string& tag, bool docs) {
        Play({1}, 1);
        std::map<std::string, int> shots;
        std::string scene;
        double sceneSince = 0, levelSince = -1;
        int kills = 0;
        bool cardSeen = false, huntSeen = false, won = false;
        Frame lastCounter;
        std::string clockUnderCard;
        int framesWithBanners = 0;
        Rect counterRect;

        for (int frame = 0; frame < kMaxFrames && !Application::quitRequested() && !won; ++frame) {
            world_->Step(kDt);
            const double now = Time::unscaledTime;
            if (SceneName() != scene) scene = SceneName(), sceneSince = now;
            // The menus on the way, once each, once they have settled.
            for (const char* menu : {"MainMenu", "DinoSelection", "LevelSelection"})
                if (scene == menu && now - sceneSince > 0.4 && !shots.count(menu))
                    Shot(tag + menu), shots[menu] = frame;
            if (scene != "GamePlay") continue;

            if (Shown("/GameUI/HowToHunt")) {
                if (clockUnderCard.empty()) clockUnderCard = TextAt("/GameUI/InPlay/Clock/Value");
                if (!cardSeen && now - sceneSince > 0.5) {
                    cardSeen = true;
                    Shot(tag + "card", docs ? "hud_how_to_hunt" : "");
                    EXPECT_EQ(TextAt("/GameUI/InPlay/Clock/Value"), clockUnderCard)
                        << "the level waits for the card";
                }
                continue;
            }
            if (levelSince < 0) levelSince = now;
            if (ExpectNoBannerOverTheHud("frame " + std::to_string(frame)) > 0) ++framesWithBanners;
            if (HasFailure()) return;

            GameObject* dino = GameObject::Find("/Dilo");
            ASSERT_NE(dino, nullptr);
            if (!huntSeen && now - levelSince > 3.0) {
                huntSeen = true;
                Shot(tag + "hunt", docs ? "dilo_play" : "");
                ExpectUprightInView(*dino, "3 s into the level");
                lastCounter = Read();
                counterRect =
                    GameObject::Find("/GameUI/InPlay/Prey")->GetComponent<RectTransform>()->screenRect();
            }
            if (huntSeen && GamePlayPanel::animalsToKill > kills) {
                kills = GamePlayPanel::animalsToKill;
                Frame f = Shot(tag + "kill" + std::to_string(kills), docs && kills == 1 ? "hunt_eat" : "");
                EXPECT_EQ(TextAt("/GameUI/InPlay/Prey/Value"), std::to_string(kills) + " / 2");
                int changed = 0;
                for (int y = static_cast<int>(counterRect.y);
                     y < static_cast<int>(counterRect.y + counterRect.height); ++y)
                    for (int x = static_cast<int>(counterRect.x);
                         x < static_cast<int>(counterRect.x + counterRect.width); ++x)
                        changed += std::memcmp(f.At(x, y), lastCounter.At(x, y), 3) != 0;
                EXPECT_GT(changed, 20) << "the counter's pixels did not change at kill " << kills;
                lastCounter = f;
            }
            // The bot answers the panel at once, so its first frame is the one to see.
            if (Shown("/GameUI/Complete")) {
                won = true;
                Shot(tag + "won", docs ? "hud_level_complete" : "");
                EXPECT_EQ(TextAt("/GameUI/Complete/Box/Main/PreyValue"), "2 / 2");
            }
        }
        EXPECT_TRUE(cardSeen) << "no how-to-hunt card before the first level";
        EXPECT_GT(framesWithBanners, 0) << "no banner was up to check against the HUD";
        EXPECT_TRUE(huntSeen) << "the level never started";
        EXPECT_EQ(kills, 2);
        EXPECT_TRUE(won) << "the bot did not win level 1 in " << kMaxFrames << " frames";
    }

    fs::path dir_, docs_;
    std::unique_ptr<World> world_;
    saurhunt::WindowedRun window_;
    std::optional<saurhunt::Autoplay> bot_;
};

// The suite's window is small, to keep the software renderer quick; the docs' pictures
// are of the usual size.
TEST_F(BotWindow, LevelOneAsAPlayerSeesIt) {
    if (docs_.empty())
        Open(960, 540);
    else
        Open(1280, 720);
    if (!HasFatalFailure()) PlayLevelOne("", true);
}

// The same on an upright phone's screen, where the HUD, the banners and the buttons stand
// otherwise.
TEST_F(BotWindow, LevelOneOnAnUprightScreen) {
    Open(720, 1280);
    if (!HasFatalFailure()) PlayLevelOne("tall_", false);
}

}  // namespace

// The other pictures of docs/screenshots/: each dinosaur a few seconds into a level (the
// compsognathus and the rex bought in the shop on the way), checked as above. Only for
// make screenshots: it plays six levels.
TEST_F(BotWindow, EveryDinosaurForTheDocs) {
    Open(1280, 720);
    if (HasFatalFailure()) return;
    Play({1, 2, 3}, 2);
    const std::map<std::pair<int, int>, std::string> wanted = {
        {{1, 2}, "jungle_play"}, {{2, 1}, "comp_play"}, {{3, 2}, "rex_play"}};
    std::set<std::string> taken;
    std::string scene;
    double levelSince = -1;
    for (int frame = 0; frame < 30000 && !Application::quitRequested() && taken.size() < wanted.size();
         ++frame) {
        world_->Step(kDt);
        const double now = Time::unscaledTime;
        const std::string name = SceneName();
        if (name != scene) scene = name, levelSince = -1;
        if (scene != "GamePlay" || Shown("/GameUI/HowToHunt") || Shown("/GameUI/Complete") ||
            Shown("/GameUI/Fail"))
            continue;
        if (levelSince < 0) levelSince = now;
        const DinoController* dino = FindObjectOfType<DinoController>();
        ASSERT_NE(dino, nullptr);
        const int level = PlayerPrefs::GetInt("LevelNumber");
        const int number = dino->gameObject()->name == "Dilo"   ? 1
                           : dino->gameObject()->name == "Comp" ? 2
                                                                : 3;
        auto w = wanted.find({number, level});
        if (w == wanted.end() || taken.count(w->second) || now - levelSince < 3.0) continue;
        taken.insert(w->second);
        Shot(w->second, w->second);
        ExpectUprightInView(*dino->gameObject(), w->second);
        ExpectNoBannerOverTheHud(w->second);
    }
    EXPECT_EQ(taken.size(), wanted.size()) << "the bot did not reach every dinosaur's level";
}
