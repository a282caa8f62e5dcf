/*
 * Draws the test network's banners and full-screen ad as a tree of UI objects under one canvas,
 * and tells the game's screens how much room they take. The network holds the state, and each Sync
 * compares it with the objects held by handle, then builds, moves, hides or destroys to match.
 * Trees are described as JSON by the small builders at the top and turned into objects by the
 * World. Control flows back through button listeners, which call the network or a banner's own
 * callback; the result shows at a later Sync. Banners are synced before the full-screen panel,
 * which must end up as the last sibling.
 */
#include "platform/ads/test_ad_overlay.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/ads/test_ad_network.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/text.h"

namespace engine {
namespace {

// Given to InstantiateTree where a file name is expected, since these trees are built in code.
constexpr const char* kFile = "<test ad overlay>";

// Component and child lists are vectors, not Json values: a one-element braced list such as
// {Panel(...)} makes a JSON array under GCC but a plain copy of the element under clang.
using JsonList = std::vector<Json>;

// An element with anchors, pivot, size and offset in canvas units.
Json Element(const std::string& name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
             Vector2 position, const JsonList& components, const JsonList& children = {},
             bool active = true) {
    // With equal anchors, size is the element's own size. With split anchors it is added to the
    // span between them, so {-4, -4} over the full parent leaves 2 units free on each side.
    Json comps = Json::array();
    comps.push_back({{"type", "RectTransform"},
                     {"anchorMin", {anchorMin.x, anchorMin.y}},
                     {"anchorMax", {anchorMax.x, anchorMax.y}},
                     {"pivot", {pivot.x, pivot.y}},
                     {"sizeDelta", {size.x, size.y}},
                     {"anchoredPosition", {position.x, position.y}}});
    for (const auto& c : components) comps.push_back(c);
    return {{"name", name}, {"active", active}, {"components", comps}, {"children", children}};
}

// Anchors on opposite corners with zero size and offset make the element follow its parent's size.
Json Stretch(const std::string& name, const JsonList& components, const JsonList& children = {}) {
    return Element(name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, components, children);
}

// With raycast on, the panel takes the pointer. Pass false for decoration inside a button, so that
// the press reaches the button.
Json Panel(const char* colour, bool raycast = true) {
    return {{"type", "Image"}, {"color", colour}, {"raycastTarget", raycast}};
}

// Labels leave the pointer alone, so a press on a button's text still hits the button's panel.
Json Label(const std::string& text, int size, const char* colour, const char* alignment = "MiddleCenter",
           bool bold = false) {
    return {{"type", "Text"},        {"text", text},           {"fontSize", size},
            {"color", colour},       {"alignment", alignment}, {"fontStyle", bold ? "Bold" : "Normal"},
            {"raycastTarget", false}};
}

// A labelled button; its click is wired in code after the tree is built. The keyboard and
// gamepad focus reach it; a back button is also what Escape / the gamepad's B press.
Json ButtonEntry(const std::string& name, const std::string& text, Vector2 anchor, Vector2 size,
                 Vector2 position, const char* colour, bool back = false) {
    // One point serves as both anchors and as pivot, so position is measured from that corner
    // inwards: anchor {1, 1} with position {-24, -24} puts the button's top right corner 24 units
    // inside the parent's.
    return Element(name, anchor, anchor, anchor, size, position,
                   {Panel(colour), {{"type", "Button"}, {"backButton", back}}},
                   {Stretch("Label", {Label(text, 22, "#ffffff", "MiddleCenter", true)})});
}

// Doubles as anchor and pivot, with y running from 0 at the bottom to 1 at the top. LayOutTop
// picks out the top banners by y being exactly 1, so the top anchors must keep that value.
Vector2 AnchorPoint(AdAnchor a) {
    switch (a) {
        case AdAnchor::TopLeft:
            return {0, 1};
        case AdAnchor::TopCenter:
            return {0.5f, 1};
        case AdAnchor::TopRight:
            return {1, 1};
        case AdAnchor::BottomLeft:
            return {0, 0};
        case AdAnchor::BottomCenter:
            return {0.5f, 0};
        case AdAnchor::BottomRight:
            return {1, 0};
        case AdAnchor::Center:
            return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enum; it gives the same place as TopCenter, the default
    // of TestBanner.
    return {0.5f, 1};
}

// Looks the path up from the parent and gives null when nothing is there; the three helpers below
// then do nothing, so a mistyped path goes unnoticed.
GameObject* Child(GameObject& parent, const std::string& path) {
    Transform* t = parent.transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void SetText(GameObject& parent, const std::string& path, const std::string& text) {
    if (GameObject* go = Child(parent, path))
        if (Text* t = go->GetComponent<Text>()) t->text = text;
}

// Compares first, so that running it each frame switches the object only when its state changes.
void SetActive(GameObject& parent, const std::string& path, bool on) {
    if (GameObject* go = Child(parent, path))
        if (go->activeSelf() != on) go->SetActive(on);
}

// The listener keeps its own copy of the action and drops the button's message argument.
void OnClick(GameObject& parent, const std::string& path, std::function<void()> action) {
    if (GameObject* go = Child(parent, path))
        if (Button* b = go->GetComponent<Button>())
            b->onClick.AddListener([action](const MessageArg&) { action(); });
}

}  // namespace

// Builds the canvas on first use and again if the handle no longer yields an object, so callers
// get a live root without checking.
GameObject* TestAdOverlay::Root() {
    if (GameObject* root = root_.Get()) return root;
    World& world = World::Current();
    Json entry = {{"name", "TestAdOverlay"},
                  {"components",
                   {{{"type", "Canvas"},
                     {"referenceResolution", {1280, 720}},
                     {"matchWidthOrHeight", 0.5f},
                     {"sortingOrder", kSortingOrder},
                     {"navigation", true},
                     {"wholeScreen", true},
                     {"followTextSize", false}},
                    {{"type", "RectTransform"}}}},
                  {"children", Json::array()}};
    GameObject* root = world.InstantiateTree(entry, kFile, nullptr, nullptr);
    world.DontDestroyOnLoad(root);
    root_ = root;
    return root;
}

// With ads switched off no banner is drawn.
const std::map<int, TestBanner>& TestAdOverlay::Banners() const {
    // Static because the function returns a reference: a local empty map would be gone by the time
    // the caller reads it.
    static const std::map<int, TestBanner> none;
    return network_.serving() ? network_.banners() : none;
}

// Both values are static members of Screen and outlast the overlay; left set, they would keep
// space reserved for ads that are no longer drawn.
TestAdOverlay::~TestAdOverlay() {
    Screen::topInset = 0;
    Screen::covered.clear();
}

// The top banners share one strip across the top of the screen: in anchor order (left,
// centre, right) each keeps its anchor's place unless that would overlap the one before, then
// it slides along the row; one that no longer fits starts a row below. A full-width banner has
// a row to itself. The strip is one banner high at least while ads are on, so the game's
// screens keep the same layout whether a banner has arrived yet or not.
std::vector<TestAdOverlay::Placed> TestAdOverlay::LayOutTop(const std::map<int, TestBanner>& banners,
                                                            float width, float& stripHeight) {
    struct Item {
        int handle;
        float anchorX, w, h;
        bool full;
    };
    std::vector<Item> items;
    for (const auto& [handle, b] : banners) {
        Vector2 a = AnchorPoint(b.anchor);
        // Bottom anchors have y 0 and the centre 0.5; those banners stay where their own anchor
        // puts them.
        if (a.y < 1) continue;
        items.push_back({handle, a.x, b.fullWidth ? width : static_cast<float>(b.width),
                         static_cast<float>(b.height), b.fullWidth});
    }
    // Stable, so banners with the same anchor stay in the map's order, lowest handle leftmost, and
    // do not swap places between frames.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& l, const Item& r) { return l.anchorX < r.anchorX; });

    std::vector<std::vector<Item>> rows;
    for (const Item& it : items) {
        bool fits = false;
        // Only the last row is tried, which keeps anchor order from row to row. Looking at its
        // first item is enough, because a full-width banner is alone in its row.
        if (!rows.empty() && !it.full && !rows.back().front().full) {
            // Adds up all widths plus a gap per neighbour. On a width of 1280, three banners of
            // 320 need 976 and fit; a fourth would need 1304 and starts a new row.
            float used = it.w;
            for (const Item& o : rows.back()) used += o.w + kBannerGap;
            fits = used <= width;
        }
        if (fits)
            rows.back().push_back(it);
        else
            rows.push_back({it});
    }
    std::vector<Placed> placed;
    float top = 0;
    for (const auto& row : rows) {
        std::vector<float> left;
        // The free width is shared out by anchor: a 320 banner on 1280 starts at 0, 480 or 960.
        for (const Item& it : row) left.push_back(it.full ? 0 : it.anchorX * (width - it.w));
        // First pass, left to right: pushes each banner clear of the one before. One at the centre
        // and two at the right start at 480, 960, 960 and become 480, 960, 1288, which runs off
        // the edge.
        for (size_t i = 1; i < row.size(); ++i)
            left[i] = std::max(left[i], left[i - 1] + row[i - 1].w + kBannerGap);
        // Second pass, right to left: pulls banners back inside the width, keeping the gaps, so
        // 480, 960, 1288 becomes 304, 632, 960. The lower bound of 0 matters for a lone banner
        // wider than the strip, which then starts at the left edge.
        for (size_t i = row.size(); i-- > 0;) {
            float limit = i + 1 < row.size() ? left[i + 1] - kBannerGap : width;
            left[i] = std::max(0.0f, std::min(left[i], limit - row[i].w));
        }
        // The tallest banner sets the row's height; lower ones line up with the row's top edge.
        float h = 0;
        for (size_t i = 0; i < row.size(); ++i) {
            placed.push_back({row[i].handle, left[i], top, row[i].full});
            h = std::max(h, row[i].h);
        }
        top += h;
    }
    stripHeight = std::max(top, kStripHeight);
    return placed;
}

// Banners go first because the full-screen step then moves its panel behind no sibling, including
// banners built in this same call.
void TestAdOverlay::Sync() {
    bool anything = network_.serving() || network_.Showing();
    // With nothing to draw and no canvas yet, none is created. Once a canvas exists the full path
    // runs even with ads off, since that is what removes the banners and hides the strip.
    if (!anything && !root_.Get()) {
        Screen::topInset = 0;
        Screen::covered.clear();
        return;
    }
    GameObject* root = Root();
    SyncBanners(*root);
    SyncFullScreen(*root);
}

// Matches objects to the network's banners by handle: drops those that are gone, builds the new
// ones, then lays out the top ones afresh, since one arrival or removal can shift its neighbours.
void TestAdOverlay::SyncBanners(GameObject& root) {
    World& world = World::Current();
    for (auto it = banners_.begin(); it != banners_.end();) {
        // Banners() is empty while ads are off, so this clears every banner object; they are built
        // again when serving resumes.
        if (!Banners().count(it->first)) {
            if (GameObject* go = it->second.Get()) world.Destroy(go);
            it = banners_.erase(it);
        } else {
            ++it;
        }
    }
    // The strip: its height kept off the game's screens, a plain bar behind its banners.
    Canvas* canvas = root.GetComponent<Canvas>();
    float k = canvas ? canvas->scaleFactor() : 1.0f;
    float strip = 0;
    // LayOutTop returns at least the minimum height even for no banners, so it must be skipped
    // while ads are off for strip to stay 0.
    std::vector<Placed> inStrip = network_.serving()
                                      ? LayOutTop(Banners(), canvas ? canvas->size().x : 1280.0f, strip)
                                      : std::vector<Placed>{};
    // Converts canvas units to screen pixels, rounding up so the game never reaches under the
    // strip: 50 units at scale 0.75 are 37.5, giving 38.
    Screen::topInset = static_cast<int>(std::ceil(strip * k));
    GameObject* bar = strip_.Get();
    if (!bar && strip > 0) {
        bar = world.InstantiateTree(
            Element("BannerStrip", {0, 1}, {1, 1}, {0.5f, 1}, {0, strip}, {0, 0}, {Panel("#1b2026", true)}),
            kFile, nullptr, nullptr, root.transform());
        // First among its siblings, so that the bar is drawn behind the banners and not over them.
        bar->transform()->SetAsFirstSibling();
        strip_ = bar;
    }
    if (bar) {
        if (bar->activeSelf() != (strip > 0)) bar->SetActive(strip > 0);
        // The height follows the number of rows; width 0 is right because the anchors already span
        // the canvas.
        if (auto* rt = bar->GetComponent<RectTransform>()) rt->sizeDelta = {0, strip};
    }

    for (const auto& [handle, b] : Banners()) {
        // A banner is built once per handle, so later changes to its size, texts or callback do
        // not reach the object.
        if (banners_.count(handle)) continue;
        Vector2 a = AnchorPoint(b.anchor);
        // A full-width banner spans the canvas through its anchors, so its own width is 0.
        Vector2 anchorMin = b.fullWidth ? Vector2{0, a.y} : a;
        Vector2 anchorMax = b.fullWidth ? Vector2{1, a.y} : a;
        Vector2 size{b.fullWidth ? 0.0f : static_cast<float>(b.width), static_cast<float>(b.height)};
        std::string sizeText =
            b.fullWidth ? "full width" : std::to_string(b.width) + " x " + std::to_string(b.height);
        // A short banner keeps its texts right of the badge, a tall one below it.
        bool tall = b.height >= 100;
        // The badge covers 4 to 96 across and 4 to 28 down, so texts start at 104 beside it or 32
        // below the top. Their width of -left - 4 ends them 4 units before the right edge: 212
        // units on a short 320 banner.
        float left = tall ? 8.0f : 104.0f;
        float top = tall ? -32.0f : 0.0f;
        Json banner = Element(
            "Banner " + std::to_string(handle), anchorMin, anchorMax, a, size, {0, 0},
            {Panel("#f4efe1"), {{"type", "Button"}, {"navigable", false}}},
            {Element("Border", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-4, -4}, {0, 0}, {Panel("#fffaf0", false)}),
             Element("Badge", {0, 1}, {0, 1}, {0, 1}, {92, 24}, {4, -4}, {Panel("#e0a020", false)},
                     {Stretch("Label", {Label("Test Ad", 16, "#000000", "MiddleCenter", true)})}),
             Element("Title", {0, 1}, {1, 1}, {0, 1}, {-left - 4, 22}, {left, top - 3},
                     {Label(b.network + " " + sizeText, 15, "#202020", "MiddleLeft", true)}),
             Element("Id", {0, 1}, {1, 1}, {0, 1}, {-left - 4, 20}, {left, top - 25},
                     {Label(b.id, 10, "#505050", "MiddleLeft")})});
        GameObject* go = world.InstantiateTree(banner, kFile, nullptr, nullptr, root.transform());
        // Copied so that the listener does not depend on the network's map entry, which may be
        // erased before the object is.
        std::function<void()> click = b.onClick;
        if (Button* button = go->GetComponent<Button>())
            button->onClick.AddListener([click](const MessageArg&) {
                if (click) click();
            });
        banners_[handle] = go;
    }
    // The top banners go where the strip's layout puts them.
    std::set<int> inTheStrip;
    // Each handle here already has an entry in banners_, made by the loop above. Placing from the
    // top left corner replaces the banner's own anchor; y is negated because layout counts
    // downwards and the canvas upwards, so a second row at 50 sits at -50.
    for (const Placed& p : inStrip) {
        inTheStrip.insert(p.handle);
        GameObject* go = banners_[p.handle].Get();
        auto* rt = go ? go->GetComponent<RectTransform>() : nullptr;
        if (!rt) continue;
        rt->anchorMin = {0, 1};
        rt->anchorMax = {p.fullWidth ? 1.0f : 0.0f, 1};
        rt->pivot = {0, 1};
        rt->anchoredPosition = {p.x, -p.y};
    }
    // The others (the bottom ones) cover what is under them.
    Screen::covered.clear();
    for (const auto& [handle, go] : banners_) {
        const auto* rt = go.Get() ? go.Get()->GetComponent<RectTransform>() : nullptr;
        // Strip banners are left out because topInset already accounts for them. Centre banners do
        // count here.
        if (!rt || inTheStrip.count(handle) || !go.Get()->activeInHierarchy()) continue;
        const Rect r = rt->screenRect();
        Screen::covered.push_back({r.x, r.y, r.width, r.height});
    }
}

// Keeps one panel for all shows: it is built at the first, hidden in between, and has its texts
// and buttons refreshed on each call while a show is up.
void TestAdOverlay::SyncFullScreen(GameObject& root) {
    const TestShow* show = network_.currentShow();
    GameObject* panel = fullScreen_.Get();
    if (!show) {
        if (panel && panel->activeSelf()) panel->SetActive(false);
        return;
    }
    if (!panel) {
        // The backdrop fills the canvas and takes the pointer, so touches beside the ad do not
        // reach the game either.
        Json entry = Stretch(
            "FullScreen", {Panel("#101418f0")},
            {Element(
                 "Ad", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 500}, {0, 0},
                 {Panel("#2c3e50"), {{"type", "Button"}, {"navigable", false}}},
                 {Element("Badge", {0, 1}, {0, 1}, {0, 1}, {150, 40}, {12, -12}, {Panel("#e0a020", false)},
                          {Stretch("Label", {Label("Test Ad", 26, "#000000", "MiddleCenter", true)})}),
                  Element("Title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 120}, {0, 60},
                          {Label("", 34, "#ffffff", "MiddleCenter", true)}),
                  Element("Detail", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {860, 60}, {0, -30},
                          {Label("", 20, "#c8d0d8")}),
                  Element("Countdown", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {600, 60}, {0, 24},
                          {Label("", 26, "#ffd24a", "MiddleCenter", true)})}),
             ButtonEntry("CloseButton", "X  Close", {1, 1}, {170, 56}, {-24, -24}, "#c0392b", true),
             ButtonEntry("SkipButton", "Skip  >>", {1, 0}, {170, 56}, {-24, 24}, "#34495e")});
        panel = World::Current().InstantiateTree(entry, kFile, nullptr, nullptr, root.transform());
        fullScreen_ = panel;
        // The listeners only pass the player's action on; the network decides whether it applies,
        // and the panel changes when Sync next reads the show.
        TestAdNetwork* net = &network_;
        OnClick(*panel, "CloseButton", [net] { net->PlayerClose(); });
        OnClick(*panel, "SkipButton", [net] { net->PlayerSkip(); });
        OnClick(*panel, "Ad", [net] { net->PlayerClick(); });
    }
    if (!panel->activeSelf()) panel->SetActive(true);
    // The full-screen ad sits above the banners.
    panel->transform()->SetAsLastSibling();

    double now = network_.now();
    // Rounded up so the count reaches 0 only at the end: a 15 second video shows 15 at 0.2 seconds
    // and 1 at 14.5. The clamp holds it at 0 if the clock has passed the end.
    int left = static_cast<int>(std::ceil(std::max(0.0, show->length - show->elapsed(now))));
    SetText(*panel, "Ad/Title", show->network + " " + show->kind);
    SetText(*panel, "Ad/Detail", show->id);
    // An ended interstitial leaves this empty, which clears the last countdown text.
    std::string countdown;
    if (show->ended)
        countdown = show->rewarded ? "Reward earned" : "";
    else if (show->rewarded)
        countdown = "Reward in " + std::to_string(left) + " s";
    else
        countdown = "Ad ends in " + std::to_string(left) + " s";
    SetText(*panel, "Ad/Countdown", countdown);
    // An interstitial can be closed from the start. A rewarded video with skipAfter 5 shows
    // neither button at first, Skip from 5 seconds on, and Close in place of Skip once it has
    // ended.
    SetActive(*panel, "CloseButton", show->canClose());
    SetActive(*panel, "SkipButton", show->canSkip(now));
}

}  // namespace engine
