// The level's HUD as laid out on the screens players have: on each size no two of its pieces
// (the dinosaur HUD's bars and buttons, the species' own button, the camera's VIEW button,
// the level's clock, prey counter, pause button and objective box) lie over each other. A
// wide 1200 x 500 screen once had FIGHT over the pause button; its picture is drawn
// offscreen into the test's folder as well, when a GL context can be had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_system.h"
#include "platform/ui/canvas.h"
#include "platform/ui/screen.h"
#include "tests/platform/render/offscreen_context.h"

using namespace engine;

namespace {

struct Piece {
    std::string path;
    Rect rect;
};

// The pieces under `root`: its children with a rectangle of their own (not stretched over
// the parent), shown now or not, since play may show any of them at once.
void Collect(GameObject* root, const std::string& path, std::vector<Piece>& out) {
    ASSERT_NE(root, nullptr) << path;
    for (Transform* t : root->transform()->children()) {
        GameObject* o = t->gameObject();
        auto* r = o->GetComponent<RectTransform>();
        // The prey pointer goes where the prey is; it takes no touches.
        if (!r || r->anchorMin != r->anchorMax || o->name == "PreyPointer") continue;
        out.push_back({path + "/" + o->name, r->screenRect()});
    }
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Pieces that share their place by design: ATTACK and EAT take turns on one spot.
bool Meant(const std::string& a, const std::string& b) {
    static const std::set<std::pair<std::string, std::string>> pairs = {
        {"/DinoHud/AttackButton", "/DinoHud/EatButton"},
    };
    return pairs.count({a, b}) || pairs.count({b, a});
}

TEST(HudLayout, NoPieceLiesOverAnotherOnAnyScreen) {
    struct Size {
        int w, h;
    } sizes[] = {{1280, 720}, {1200, 500}, {1920, 1080}, {2400, 1080},
                 {1024, 768}, {720, 1280}, {1080, 2400}};
    render_test::OffscreenContext context;
    std::string error;
    const bool drawn = context.Open(1200, 500, error);
    PlayerPrefs::UseMemory();
    PlayerPrefs::SetInt("LevelNumber", 1);
    for (const Size& s : sizes) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        Screen::SetSize(s.w, s.h);
        World world;
        RenderSystem* render = nullptr;
        if (drawn && s.w == 1200 && s.h == 500) {
            RenderSettings::SetQuality(RenderQuality::Low);
            render = &world.GetSystem<RenderSystem>();
            ASSERT_TRUE(render->InitGL(error)) << error;
            render->SetViewport(s.w, s.h);
        }
        world.LoadSceneNow("GamePlay");
        for (int i = 0; i < 5; ++i) world.Step(1.0f / 30);

        std::vector<Piece> pieces;
        Collect(GameObject::Find("/DinoHud"), "/DinoHud", pieces);
        Collect(GameObject::Find("/Dilo/Controls"), "/Dilo/Controls", pieces);
        Collect(GameObject::Find("/FollowCamera/ViewControls"), "/FollowCamera/ViewControls", pieces);
        Collect(GameObject::Find("/GameUI/InPlay"), "/GameUI/InPlay", pieces);
        // The health and sprint bars are inside the vitals frame, a piece of their own.
        ASSERT_GE(pieces.size(), 14u);
        const Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
        for (size_t i = 0; i < pieces.size(); ++i) {
            const Rect& r = pieces[i].rect;
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= screen.width + 0.5f &&
                        r.y + r.height <= screen.height + 0.5f)
                << pieces[i].path << " runs off the screen";
            for (size_t j = i + 1; j < pieces.size(); ++j) {
                if (Meant(pieces[i].path, pieces[j].path)) continue;
                EXPECT_FALSE(Overlap(r, pieces[j].rect)) << pieces[i].path << " lies over " << pieces[j].path;
            }
        }
        if (render) {
            const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
            const std::filesystem::path dir = std::filesystem::path(tmp ? tmp : "/tmp") / "hud_layout";
            std::filesystem::create_directories(dir);
            render->Render();
            std::vector<uint8_t> rgba;
            int w = 0, h = 0;
            ASSERT_TRUE(render->ReadPixels(rgba, w, h));
            EXPECT_TRUE(WritePng((dir / "1200x500.png").string(), rgba, w, h, error)) << error;
            render->ShutdownGL();
        }
    }
    Screen::SetSize(1280, 720);
    PlayerPrefs::UseStore(nullptr);
}

}  // namespace
