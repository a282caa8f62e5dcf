// The shipped scenes with their banners up, on a wide and a tall screen: the top banners lie
// in their strip side by side, never over each other, and nothing the game draws on its
// canvases (titles, top bars, the HUD) reaches into the strip.
#include <gtest/gtest.h>

#include "game/menus/settings_screen.h"
#include "game/ui/ui_manager.h"
#include "platform/ads/test_ad_overlay.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/text_fit.h"
#include "tests/game/core/game_fixture.h"

using namespace engine;

namespace {

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The banners on show along the bottom edge of the screen, by name.
std::vector<std::pair<std::string, Rect>> BottomBanners(GameObject& overlay) {
    std::vector<std::pair<std::string, Rect>> bottom;
    for (Transform* t : overlay.transform()->children()) {
        GameObject* b = t->gameObject();
        if (b->name.rfind("Banner ", 0) != 0 || !b->activeInHierarchy()) continue;
        Rect r = b->GetComponent<RectTransform>()->screenRect();
        if (r.y > 0.5f) continue;  // not on the bottom edge
        bottom.emplace_back(b->name, r);
    }
    return bottom;
}

struct BannerRoom : gametest::GameWorld {
    BannerRoom() {
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("LevelNumber", 1);
    }
    ~BannerRoom() override {
        Screen::SetSize(1280, 720);
        PlayerPrefs::UseStore(nullptr);
    }
};

TEST_F(BannerRoom, TopBannersNeverLieOverEachOtherOrTheGame) {
    struct Size {
        int w, h;
    };
    for (const char* scene : {"GamePlay", "MainMenu", "Menu"}) {
        for (Size s : {Size{1280, 720}, Size{720, 1280}}) {
            SCOPED_TRACE(testing::Message() << scene << " at " << s.w << " x " << s.h);
            Screen::SetSize(s.w, s.h);
            world.LoadSceneNow(scene);
            RunReal(3);  // the banners have loaded
            GameObject* overlay = GameObject::Find("/TestAdOverlay");
            ASSERT_NE(overlay, nullptr);
            const float stripBottom = static_cast<float>(s.h - Screen::topInset);
            ASSERT_GT(Screen::topInset, 0);

            std::vector<Rect> top;
            for (Transform* t : overlay->transform()->children()) {
                GameObject* b = t->gameObject();
                if (b->name.rfind("Banner ", 0) != 0 || !b->activeInHierarchy()) continue;
                Rect r = b->GetComponent<RectTransform>()->screenRect();
                if (r.y + r.height < static_cast<float>(s.h) - 0.5f) continue;  // a bottom banner
                EXPECT_GE(r.y, stripBottom - 0.5f) << b->name << " hangs below the strip";
                EXPECT_GE(r.x, -0.5f) << b->name;
                EXPECT_LE(r.x + r.width, static_cast<float>(s.w) + 0.5f) << b->name;
                for (const Rect& o : top)
                    EXPECT_FALSE(Overlap(r, o)) << b->name << " lies over another banner";
                top.push_back(r);
            }
            EXPECT_GE(top.size(), 1u) << "a top banner to check";

            for (Canvas* c : EventSystem::Current().CanvasesInDrawOrder()) {
                if (c->gameObject() == overlay) continue;
                for (Graphic* g : c->gameObject()->GetComponentsInChildren<Graphic>()) {
                    if (!g->isActiveAndEnabled()) continue;
                    auto* rt = g->GetComponent<RectTransform>();
                    if (!rt) continue;
                    Rect r = rt->screenRect();
                    if (r.width <= 0 || r.height <= 0) continue;
                    EXPECT_LE(r.y + r.height, stripBottom + 0.5f)
                        << g->gameObject()->Path() << " reaches under the banners";
                }
            }
        }
    }
}

// The medium rectangle (300 x 250, bottom left, on the menus) may cover scenery and empty
// panel, never something the player presses or must read to go on, at any text size (the
// menus' buttons grow with it, and a tall screen's column of them reaches down to it).
TEST_F(BannerRoom, TheBottomRectangleCoversNoButton) {
    render_detail::InstallTextMeasure();
    struct Size {
        int w, h;
    };
    for (const char* scene : {"MainMenu", "Menu"}) {
        for (Size s : {Size{1280, 720}, Size{720, 1280}}) {
            SCOPED_TRACE(testing::Message() << scene << " at " << s.w << " x " << s.h);
            Screen::SetSize(s.w, s.h);
            world.LoadSceneNow(scene);
            RunReal(3);
            GameObject* overlay = GameObject::Find("/TestAdOverlay");
            ASSERT_NE(overlay, nullptr);
            const auto bottom = BottomBanners(*overlay);
            ASSERT_FALSE(bottom.empty()) << "a bottom banner to check";
            for (float size : {1.0f, 1.5f, 2.0f}) {
                SCOPED_TRACE(testing::Message() << "text at " << size * 100 << " %");
                Text::sizeScale = size;
                RunReal(1);
                for (Canvas* c : EventSystem::Current().CanvasesInDrawOrder()) {
                    if (c->gameObject() == overlay) continue;
                    for (Selectable* button : c->gameObject()->GetComponentsInChildren<Selectable>()) {
                        if (!button->isActiveAndEnabled()) continue;
                        auto* rt = button->GetComponent<RectTransform>();
                        if (!rt) continue;
                        for (const auto& [name, r] : bottom)
                            EXPECT_FALSE(Overlap(rt->screenRect(), r))
                                << name << " covers " << button->gameObject()->Path();
                    }
                }
            }
            Text::sizeScale = 1;
        }
    }
    text_fit::SetMeasure(nullptr);
}

// The settings screen fills the screen on a tall one or at a large text size: the medium
// rectangle steps aside while it is open and comes back when it closes.
TEST_F(BannerRoom, TheBottomRectangleStepsAsideForTheSettingsScreen) {
    for (const char* scene : {"MainMenu", "Menu"}) {
        SCOPED_TRACE(scene);
        Screen::SetSize(720, 1280);
        world.LoadSceneNow(scene);
        RunReal(3);
        GameObject* overlay = GameObject::Find("/TestAdOverlay");
        ASSERT_NE(overlay, nullptr);
        ASSERT_FALSE(BottomBanners(*overlay).empty()) << "the rectangle is up before";
        SettingsScreen* settings = nullptr;  // closed, so not found among the active
        World::Current().ForEachLiveObject([&](GameObject* o) {
            if (!settings) settings = o->GetComponent<SettingsScreen>();
        });
        ASSERT_NE(settings, nullptr);
        settings->Open();
        RunReal(1);
        EXPECT_TRUE(BottomBanners(*overlay).empty()) << "the rectangle over the open settings";
        settings->Close();
        RunReal(1);
        EXPECT_FALSE(BottomBanners(*overlay).empty()) << "the rectangle back after closing";
    }
}

// Each line a test banner writes (the network, the size, the unit's id) fits in the width its
// banner gives it, measured with the fonts the renderer draws, including a banner at the
// screen's right edge, where a longer line would be cut.
TEST_F(BannerRoom, EveryBannerLineFitsItsBanner) {
    render_detail::InstallTextMeasure();
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1280, 720}, Size{720, 1280}}) {
        SCOPED_TRACE(testing::Message() << s.w << " x " << s.h);
        Screen::SetSize(s.w, s.h);
        world.LoadSceneNow("MainMenu");
        RunReal(3);
        GameObject* overlay = GameObject::Find("/TestAdOverlay");
        ASSERT_NE(overlay, nullptr);
        int lines = 0;
        for (Text* text : overlay->GetComponentsInChildren<Text>()) {
            if (!text->gameObject()->activeInHierarchy() || text->text.empty()) continue;
            const std::string path = text->gameObject()->Path();
            if (path.find("/Banner ") == std::string::npos) continue;
            const Rect r = text->GetComponent<RectTransform>()->screenRect();
            const float width = text_fit::MeasureAt(*text, text->pixelFontSize(), 0).width;
            EXPECT_LE(width, r.width) << path << " \"" << text->text << "\"";
            EXPECT_LE(r.x + width, static_cast<float>(s.w)) << path << " runs off the screen";
            ++lines;
        }
        EXPECT_GE(lines, 9) << "three banners of three lines each";
    }
    text_fit::SetMeasure(nullptr);
}

// The banners' strip moves the shop's top row down: still, no label of the shop lies under
// a button it is not part of (the FREE COINS button once hid the top of the dinosaur's line).
TEST_F(BannerRoom, TheShopsLabelsLieUnderNoOtherButton) {
    struct Size {
        int w, h;
    };
    for (Size s : {Size{1280, 720}, Size{720, 1280}}) {
        Screen::SetSize(s.w, s.h);
        world.LoadSceneNow("Menu");
        RunReal(1);
        FindObjectOfType<UIManager>()->Show(SCREEN_NAME::SELECTION_MENU);
        for (int page = 1; page <= 3; ++page) {
            SCOPED_TRACE(testing::Message() << s.w << " x " << s.h << ", dinosaur " << page);
            if (page > 1)
                GameObject::Find("/MenuCanvas/Shop/NextButton")->GetComponent<Selectable>()->OnSubmit();
            RunReal(1);
            GameObject* shop = GameObject::Find("/MenuCanvas/Shop");
            ASSERT_NE(shop, nullptr);
            int labels = 0;
            for (Text* text : shop->GetComponentsInChildren<Text>()) {
                if (!text->isActiveAndEnabled() || text->text.empty()) continue;
                ++labels;
                const Rect t = text->GetComponent<RectTransform>()->screenRect();
                for (Selectable* button : shop->GetComponentsInChildren<Selectable>()) {
                    if (!button->isActiveAndEnabled() || text->transform()->IsChildOf(button->transform()))
                        continue;
                    const Rect b = button->GetComponent<RectTransform>()->screenRect();
                    EXPECT_FALSE(Overlap(t, b)) << text->gameObject()->Path() << " \"" << text->text
                                                << "\" lies under " << button->gameObject()->Path();
                }
            }
            EXPECT_GT(labels, 5);
        }
    }
}

}  // namespace
