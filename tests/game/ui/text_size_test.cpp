// Every shipped screen at every text size, 16:9 and 9:16: the labels a player sees stay on
// the screen and inside the panel they are drawn on, no label is drawn over another nor runs
// into a picture, bar or button it was clear of at 100 %, and each one's glyphs, as the
// renderer lays them out with the font's own metrics, stay inside its rectangle (a word cut
// off or a line run out of its box is caught here). And what the eye reads as one layout
// stays one: the boxes of a grid or a list keep one size, a button's caption keeps clear of
// its button's edges, and a label pinned to a corner of the screen stays in it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "game/core/game_settings.h"
#include "game/flow/game_play_panel.h"
#include "game/flow/how_to_hunt.h"
#include "game/menus/settings_screen.h"
#include "game/ui/ui_manager.h"
#include "platform/core/object_path.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/font.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/ui_draw_list.h"

using namespace engine;

namespace {

// Rounding of a pixel or two at the edges is no overflow a player sees.
constexpr float kPixel = 1.5f;

struct Shown {
    std::string path;
    const Text* text;
    Rect rect;
};

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - kPixel && inner.y >= outer.y - kPixel &&
           inner.x + inner.width <= outer.x + outer.width + kPixel &&
           inner.y + inner.height <= outer.y + outer.height + kPixel;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width - kPixel && b.x < a.x + a.width - kPixel && a.y < b.y + b.height - kPixel &&
           b.y < a.y + a.height - kPixel;
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.x << ", " << r.y << ", " << r.width << " x " << r.height << ")";
    return s.str();
}

// A label and its dark copy a little down and right are one label to the eye.
bool ShadowPair(const Shown& a, const Shown& b) {
    const GameObject* x = a.text->gameObject();
    const GameObject* y = b.text->gameObject();
    return x->transform()->parent() == y->transform()->parent() &&
           (x->name == y->name + "Shadow" || y->name == x->name + "Shadow");
}

// The nearest drawn image above a text: the panel, button or row it sits on.
const Image* PanelOf(const Text& text) {
    for (const Transform* t = text.transform()->parent(); t; t = t->parent())
        if (const auto* image = FindExact<Image>(*t->gameObject());
            image && image->enabled() && image->color.a > 0)
            return image;
    return nullptr;
}

bool PlacedByCode(const Graphic& graphic) {
    for (const Transform* t = graphic.transform(); t; t = t->parent())
        if (const auto* rt = FindExact<RectTransform>(*t->gameObject()); rt && rt->placedByCode) return true;
    return false;
}

bool Pressable(const GameObject& o) {
    for (const auto& c : o.Components())
        if (dynamic_cast<const PointerHandler*>(c.get())) return true;
    return false;
}

// A caption laid over its whole button (the parent that is pressed).
const RectTransform* ButtonOf(const Text& text) {
    const auto* rt = text.GetComponent<RectTransform>();
    const Transform* parent = text.transform()->parent();
    if (!rt || !parent || rt->anchorMin != Vector2(0) || rt->anchorMax != Vector2(1) ||
        !Pressable(*parent->gameObject()))
        return nullptr;
    return parent->gameObject()->GetComponent<RectTransform>();
}

// The least of a caption's four margins inside its button.
float Margin(const Rect& glyphs, const Rect& button) {
    return std::min({glyphs.x - button.x, button.x + button.width - glyphs.x - glyphs.width,
                     glyphs.y - button.y, button.y + button.height - glyphs.y - glyphs.height});
}

// A box of a grid or a list (a tile, a row, a button): not a bare label, not stretched,
// not put in place by code.
bool Box(const GameObject& o) {
    const auto* rt = o.GetComponent<RectTransform>();
    return rt && !rt->placedByCode && !o.GetComponent<Text>() && rt->anchorMin == rt->anchorMax &&
           (o.GetComponent<Image>() || !o.transform()->children().empty());
}

struct Case {
    const char* name;
    const char* scene;
    // Brings the scene to the screen (after it loaded and ran a few frames).
    std::function<void()> show;
    // The subtrees whose labels are on screen together.
    std::vector<std::string> roots;
    // Frames for its opening tweens (the loading screen moves on to the level soon).
    int settle = 40;
    // The largest step checked: above it the layout does not make room on this screen yet
    // (two labels whose boxes overlap as drawn, or a title wider than a phone held upright).
    int upTo = 200;
};

// Inactive objects too: the root by GameObject::Find, the rest walked down.
GameObject* FindAny(const std::string& path) {
    size_t cut = path.find('/', 1);
    GameObject* root = GameObject::Find(path.substr(0, cut));
    return root && cut != std::string::npos ? WalkPath(root, path.substr(cut + 1)) : root;
}

void SetActive(const std::string& path, bool on) {
    GameObject* o = FindAny(path);
    ASSERT_NE(o, nullptr) << path;
    o->SetActive(on);
}

class TextSizeLayout : public testing::Test {
protected:
    static void SetUpTestSuite() { render_detail::InstallTextMeasure(); }
    static void TearDownTestSuite() { text_fit::SetMeasure(nullptr); }
    void SetUp() override {
        PlayerPrefs::UseMemory();
        PlayerPrefs::SetInt("LevelNumber", 1);
        GameSettings::Reset();
        // The longest line the level-complete panel writes: every assist named.
        for (const char* on : {"longerClock=true", "slowerEnemies=true", "aimHelp=true"})
            ASSERT_FALSE(GameSettings::Override(on).has_value());
    }
    void TearDown() override {
        Text::sizeScale = 1;
        Screen::SetSize(1280, 720);
        HowToHunt::forPlayers = false;
        GameSettings::Reset();
        PlayerPrefs::UseStore(nullptr);
    }

    // Checks what is drawn under `roots` now; returns how many labels it saw.
    size_t Check(const Case& c, const std::string& where) {
        const std::vector<UIDrawItem> items = CollectUIDrawList();
        const Rect screen{0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
        std::vector<Shown> shown;
        // What the player sees of each label: its glyphs as the renderer lays them out.
        std::vector<Rect> glyphs;
        for (size_t i = 0; i < items.size(); ++i) {
            const auto* text = dynamic_cast<const Text*>(items[i].graphic);
            if (!text || text->text.empty() || items[i].color.a <= 0.02f) continue;
            // A page scrolled away off the screen is not shown.
            if (!Overlap(items[i].screenRect, screen)) continue;
            std::string path = PathOf(text->gameObject());
            bool under = false;
            for (const std::string& r : c.roots) under = under || path.rfind(r + "/", 0) == 0;
            if (!under) continue;
            const float px = text->pixelFontSize();
            const render_detail::BakedFont* font = fonts_.Get(text->font, text->fontStyle, px);
            if (!font) {
                ADD_FAILURE() << path << ": font not found";
                return 0;
            }
            const Rect g =
                render_detail::LayoutText(*font, px / static_cast<float>(font->pixelSize()), text->text,
                                          items[i].screenRect, text->alignment, text->lineSpacing, text->wrap)
                    .bounds;
            // Nor is a label under something solid drawn after it (a locked level's cover).
            bool covered = false;
            for (size_t j = i + 1; j < items.size() && !covered; ++j)
                covered = dynamic_cast<const Image*>(items[j].graphic) && items[j].color.a >= 0.9f &&
                          Inside(g, items[j].screenRect);
            if (covered) continue;
            shown.push_back({path, text, items[i].screenRect});
            glyphs.push_back(g);
            if (const RectTransform* button = ButtonOf(*text)) {
                // It shrinks (or its button grows) before it fills the button to the edge.
                const float margin = Margin(g, button->screenRect());
                if (firstStep_)
                    captionMargin_[path] = std::min(margin, 0.25f * px) * 0.5f;
                else if (auto m = captionMargin_.find(path); m != captionMargin_.end() && margin < m->second)
                    ADD_FAILURE() << where << " " << path << " \"" << text->text << "\" at " << Describe(g)
                                  << " is " << margin << " px from its button's edge "
                                  << Describe(button->screenRect()) << ", at 100 % " << 2 * m->second
                                  << " or more";
            }
        }
        CheckBoxes(c, where, screen);
        for (size_t i = 0; i < shown.size(); ++i) {
            const Shown& s = shown[i];
            const Rect& g = glyphs[i];
            SCOPED_TRACE(where + " " + s.path + " \"" + s.text->text + "\" drawn at " + Describe(g));
            EXPECT_TRUE(Inside(g, s.rect)) << "runs out of its rectangle " << Describe(s.rect);
            EXPECT_TRUE(Inside(g, screen)) << "off the screen";
            // A shadow lies a little down and right of its label, over the edge when the label fills
            // its button.
            const bool shadow = s.text->gameObject()->name.ends_with("Shadow");
            if (const Image* panel = shadow ? nullptr : PanelOf(*s.text)) {
                const Rect p = panel->GetComponent<RectTransform>()->screenRect();
                EXPECT_TRUE(Inside(g, p)) << "outside " << PathOf(panel->gameObject()) << " " << Describe(p);
            }
            for (size_t j = i + 1; j < shown.size(); ++j) {
                // What the game moves with the world (the prey pointer's distance) goes where
                // the prey is.
                if (ShadowPair(s, shown[j]) || PlacedByCode(*s.text) || PlacedByCode(*shown[j].text))
                    continue;
                EXPECT_FALSE(Overlap(g, glyphs[j])) << "lies over " << shown[j].path << " \""
                                                    << shown[j].text->text << "\" at " << Describe(glyphs[j]);
            }
        }
        // Nor does a label run into a picture, bar or button it was clear of at 100 % (the
        // panel it sits on, what lies under it as drawn and the backgrounds, a quarter of the
        // screen or more, are its own).
        for (size_t i = 0; i < shown.size(); ++i) {
            for (const UIDrawItem& item : items) {
                const auto* image = dynamic_cast<const Image*>(item.graphic);
                if (!image || item.color.a <= 0.02f || !Overlap(glyphs[i], item.screenRect)) continue;
                const std::string path = PathOf(image->gameObject());
                bool under = false;
                for (const std::string& r : c.roots) under = under || path.rfind(r + "/", 0) == 0;
                if (!under || shown[i].path.rfind(path + "/", 0) == 0 || PlacedByCode(*image) ||
                    PlacedByCode(*shown[i].text))
                    continue;
                const auto pair = std::make_pair(shown[i].path, path);
                const bool background =
                    item.screenRect.width * item.screenRect.height >= screen.width * screen.height / 4;
                if (firstStep_)
                    touchingAt100_.insert(pair);
                else if (!touchingAt100_.count(pair) && !background)
                    ADD_FAILURE() << where << " " << shown[i].path << " \"" << shown[i].text->text
                                  << "\" drawn at " << Describe(glyphs[i]) << " runs into " << path << " "
                                  << Describe(item.screenRect);
            }
        }
        return shown.size();
    }

    // Boxes of one grid or list (siblings as large as each other and lined up) keep one
    // size; a label pinned to a corner of the screen stays by it.
    void CheckBoxes(const Case& c, const std::string& where, const Rect& screen) {
        std::vector<const GameObject*> under;
        std::function<void(const GameObject&)> walk = [&](const GameObject& o) {
            for (const Transform* t : o.transform()->children())
                if (t->gameObject()->activeInHierarchy()) {
                    under.push_back(t->gameObject());
                    walk(*t->gameObject());
                }
        };
        for (const std::string& r : c.roots)
            if (const GameObject* o = FindAny(r); o && o->activeInHierarchy()) walk(*o);
        for (const GameObject* o : under) {
            const auto* rt = o->GetComponent<RectTransform>();
            if (!rt) continue;
            const std::string path = PathOf(o);
            const Rect now = rt->screenRect();
            if (firstStep_) at100_[path] = now;
            auto was = at100_.find(path);
            if (was == at100_.end()) continue;
            const Rect& then = was->second;
            // A corner label: its distance from its corner grows by no more than half its own
            // growth (a label centred there grows both ways).
            const Transform* parent = o->transform()->parent();
            if (o->GetComponent<Text>() && parent && !parent->parent() && rt->anchorMin == rt->anchorMax &&
                (rt->anchorMin.x == 0 || rt->anchorMin.x == 1) &&
                (rt->anchorMin.y == 0 || rt->anchorMin.y == 1)) {
                auto off = [&](const Rect& r, int a) {
                    const bool high = rt->anchorMin[a] == 1;
                    const float lo = a == 0 ? r.x : r.y, size = a == 0 ? r.width : r.height;
                    const float edge = a == 0 ? screen.width : screen.height;
                    return high ? edge - (lo + size) : lo;
                };
                for (int a = 0; a < 2; ++a) {
                    const float grown = (a == 0 ? now.width - then.width : now.height - then.height);
                    EXPECT_LE(off(now, a), std::max(off(then, a), 8.0f) + grown * 0.5f + kPixel)
                        << where << " " << path << " left its corner: " << Describe(now) << ", at 100 % "
                        << Describe(then);
                }
            }
            if (!Box(*o)) continue;
            for (const GameObject* q : under) {
                if (q <= o || q->transform()->parent() != o->transform()->parent() || !Box(*q)) continue;
                auto other = at100_.find(PathOf(q));
                if (other == at100_.end()) continue;
                const Rect& qThen = other->second;
                const Rect qNow = q->GetComponent<RectTransform>()->screenRect();
                // Along x: as wide as each other and one above the other (a column, a list);
                // along y: as tall and side by side (a row).
                const bool column = std::abs(then.width - qThen.width) < kPixel &&
                                    then.x < qThen.x + qThen.width && qThen.x < then.x + then.width;
                const bool row = std::abs(then.height - qThen.height) < kPixel &&
                                 then.y < qThen.y + qThen.height && qThen.y < then.y + then.height;
                if (column) {
                    EXPECT_NEAR(now.width, qNow.width, kPixel)
                        << where << " " << path << " and " << PathOf(q)
                        << ", as wide at 100 %, are not: " << Describe(now) << " and " << Describe(qNow);
                }
                if (row) {
                    EXPECT_NEAR(now.height, qNow.height, kPixel)
                        << where << " " << path << " and " << PathOf(q)
                        << ", as tall at 100 %, are not: " << Describe(now) << " and " << Describe(qNow);
                }
            }
        }
    }

    // The case on both screens at every step, each a fresh load of its scene.
    void Run(const Case& c) {
        for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
            Screen::SetSize(w, h);
            Text::sizeScale = 1;
            World world;
            world.LoadSceneNow(c.scene);
            for (int i = 0; i < 3; ++i) world.Step(1.0f / 30);
            if (c.show) c.show();
            for (int i = 0; i < c.settle; ++i) world.Step(1.0f / 30);
            touchingAt100_.clear();
            captionMargin_.clear();
            at100_.clear();
            for (int percent = 100; percent <= c.upTo; percent += 25) {
                // The draw list lays the screen out at this size.
                Text::sizeScale = static_cast<float>(percent) / 100.0f;
                firstStep_ = percent == 100;
                std::ostringstream where;
                where << c.name << " " << w << "x" << h << " at " << percent << " %:";
                EXPECT_GT(Check(c, where.str()), 0u) << where.str() << " no label shown";
            }
        }
    }

    render_detail::FontCache fonts_;
    // The labels and pictures that meet at 100 %, by path.
    std::set<std::pair<std::string, std::string>> touchingAt100_;
    bool firstStep_ = true;
    // Each caption's least margin allowed, and each element's rectangle, at 100 %.
    std::map<std::string, float> captionMargin_;
    std::map<std::string, Rect> at100_;
};

void OpenSettings(const char* path) {
    GameObject* o = FindAny(path);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<SettingsScreen>()->Open();
}

TEST_F(TextSizeLayout, MainMenuAndItsPanels) {
    Run({"loading cover", "MainMenu", nullptr, {"/MenuCanvas/LoadingPanel"}});
    Run({"main menu", "MainMenu", [] { SetActive("/MenuCanvas/LoadingPanel", false); }, {"/MenuCanvas"}});
    for (const char* panel : {"SettingPanel", "RateUs", "QuitPanel"})
        Run({panel,
             "MainMenu",
             [panel] {
                 SetActive("/MenuCanvas/LoadingPanel", false);
                 SetActive(std::string("/MenuCanvas/") + panel, true);
             },
             {std::string("/MenuCanvas/") + panel}});
}

TEST_F(TextSizeLayout, SettingsScreens) {
    Run({"settings from the main menu",
         "MainMenu",
         [] {
             SetActive("/MenuCanvas/LoadingPanel", false);
             OpenSettings("/MenuCanvas/GameSettings");
         },
         {"/MenuCanvas/GameSettings"}});
    Run({"controls page",
         "MainMenu",
         [] {
             SetActive("/MenuCanvas/LoadingPanel", false);
             OpenSettings("/MenuCanvas/GameSettings");
             FindAny("/MenuCanvas/GameSettings")->GetComponent<SettingsScreen>()->ShowControls();
         },
         {"/MenuCanvas/GameSettings"}});
    Run({"settings from the pause screen",
         "GamePlay",
         [] {
             SetActive("/GameUI/HowToHunt", false);
             SetActive("/GameUI/Pause", true);
             OpenSettings("/GameUI/GameSettings");
         },
         {"/GameUI/GameSettings"}});
    Run({"controls page from the main menu",
         "MainMenu",
         [] {
             SetActive("/MenuCanvas/LoadingPanel", false);
             OpenSettings("/MenuCanvas/GameSettings");
             FindAny("/MenuCanvas/GameSettings")->GetComponent<SettingsScreen>()->ShowControls();
         },
         {"/MenuCanvas/GameSettings"}});
    Run({"controls page from the pause screen",
         "GamePlay",
         [] {
             SetActive("/GameUI/HowToHunt", false);
             SetActive("/GameUI/Pause", true);
             OpenSettings("/GameUI/GameSettings");
             FindAny("/GameUI/GameSettings")->GetComponent<SettingsScreen>()->ShowControls();
         },
         {"/GameUI/GameSettings"}});
}

TEST_F(TextSizeLayout, ShopAndDinosaurSelection) {
    Run({"shop",
         "Menu",
         [] {
             GameObject::Find("/MenuCanvas")->GetComponent<UIManager>()->Show(SCREEN_NAME::SELECTION_MENU);
         },
         {"/MenuCanvas/Shop"}});
    Run({"menu panel", "Menu", nullptr, {"/MenuCanvas/MainPanel"}});
    Run({"level panel",
         "Menu",
         [] {
             GameObject::Find("/MenuCanvas")->GetComponent<UIManager>()->Show(SCREEN_NAME::LEVEL_SELECTION);
         },
         {"/MenuCanvas/LevelPanel"}});
    Run({"level selection", "LevelSelection", nullptr, {"/LevelCanvas"}});
    Run({"skin turntable", "DinoSelection", nullptr, {"/SelectionCanvas"}});
}

TEST_F(TextSizeLayout, LevelScreens) {
    const std::vector<std::string> hud = {"/DinoHud", "/GameUI/InPlay", "/Dilo/Controls",
                                          "/FollowCamera/ViewControls", "/TimerCanvas"};
    Run({"HUD", "GamePlay", [] { SetActive("/GameUI/HowToHunt", false); }, hud});
    HowToHunt::forPlayers = true;
    Run({"how-to-hunt card", "GamePlay", nullptr, {"/GameUI/HowToHunt"}});
    HowToHunt::forPlayers = false;
    for (const char* panel : {"Pause", "Complete", "Fail", "Quit"})
        Run({panel,
             "GamePlay",
             [panel] {
                 SetActive("/GameUI/HowToHunt", false);
                 SetActive(std::string("/GameUI/") + panel, true);
             },
             {std::string("/GameUI/") + panel}});
}

// The objective is typed letter by letter: a word keeps the line it began on as it is typed
// (it does not start on one line and jump to the next halfway), and the box round it is laid
// out for the whole objective from the first letter.
TEST_F(TextSizeLayout, TheTypedObjectiveLaysOutAsItsWholeText) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{720, 1280}}) {
        for (float size : {1.5f, 2.0f}) {
            Screen::SetSize(w, h);
            Text::sizeScale = size;
            World world;
            world.LoadSceneNow("GamePlay");
            SetActive("/GameUI/HowToHunt", false);
            world.Step(1.0f / 30);
            GamePlayPanel* panel = GamePlayPanel::Current();
            ASSERT_NE(panel, nullptr);
            const Text* help = panel->helpText.Get();
            ASSERT_NE(help, nullptr);
            const std::string whole = panel->story;
            ASSERT_FALSE(whole.empty());
            std::string seen;
            int wordLine = 0, lines = 0;
            Rect box{};
            size_t typedLetters = 0;
            for (int frame = 0; frame < 1200 && help->text.find(whole) == std::string::npos; ++frame) {
                world.Step(1.0f / 30);
                if (help->text == seen || help->text.empty()) continue;
                const bool newWord = seen.empty() || seen.back() == ' ' || seen.back() == '\n';
                seen = help->text;
                const UIDrawItem* item = nullptr;
                const std::vector<UIDrawItem> items = CollectUIDrawList();
                for (const UIDrawItem& i : items)
                    if (i.graphic == help) item = &i;
                ASSERT_NE(item, nullptr) << "the objective is not drawn";
                const float px = help->pixelFontSize();
                const render_detail::BakedFont* font = fonts_.Get(help->font, help->fontStyle, px);
                ASSERT_NE(font, nullptr);
                lines = render_detail::LayoutText(*font, px / static_cast<float>(font->pixelSize()),
                                                  help->text, item->screenRect, help->alignment,
                                                  help->lineSpacing, help->wrap)
                            .lines;
                std::ostringstream where;
                where << w << "x" << h << " at " << size * 100 << " %, typed \"" << help->text << "\"";
                if (newWord || seen.back() == ' ')
                    wordLine = lines;
                else
                    EXPECT_EQ(lines, wordLine)
                        << where.str() << ": the word being typed moved to another line";
                const Rect now = panel->myHelp.Get()->GetComponent<RectTransform>()->screenRect();
                if (typedLetters++ == 0)
                    box = now;
                else
                    EXPECT_TRUE(std::abs(now.height - box.height) < kPixel &&
                                std::abs(now.width - box.width) < kPixel)
                        << where.str() << ": the box is " << Describe(now) << ", at the first letter "
                        << Describe(box);
            }
            EXPECT_NE(help->text.find(whole), std::string::npos) << "the objective was not typed to its end";
            EXPECT_GT(lines, 1) << w << "x" << h << " at " << size * 100
                                << " %: a one-line objective checks nothing";
        }
    }
}

TEST_F(TextSizeLayout, LoadingScreen) {
    Run({"loading", "Loading", nullptr, {"/LoadingCanvas"}, 0});
}

}  // namespace
