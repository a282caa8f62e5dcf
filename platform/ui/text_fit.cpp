#include "platform/ui/text_fit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_tree.h"

namespace engine::text_fit {

namespace {

Measure& TheMeasure() {
    static Measure measure;
    return measure;
}

// The measure of another string in the text's font and style (the measure reads the text's
// own string, so it is swapped in for the call).
TextExtent MeasureString(const Text& text, const std::string& value, float pixelSize, float wrapWidth) {
    auto& mutableText = const_cast<Text&>(text);
    std::string kept = std::exchange(mutableText.text, value);
    TextExtent e = TheMeasure()(text, pixelSize, wrapWidth);
    mutableText.text = std::move(kept);
    return e;
}

// What the layout makes room for: the whole of a text being typed.
TextExtent MeasureRoom(const Text& text, float pixelSize, float wrapWidth) {
    return text.typing.empty() ? TheMeasure()(text, pixelSize, wrapWidth)
                               : MeasureString(text, text.typing, pixelSize, wrapWidth);
}

// Less than this (canvas units) is no overflow: rounding, not a text that does not fit.
constexpr float kSlack = 0.05f;
// What is moved back inside the screen keeps this clear of its edge (canvas units), unless
// it was drawn nearer.
constexpr float kEdge = 8;

struct Span {
    float lo = 0, hi = 0;
    float size() const { return hi - lo; }
};

float Lo(const Rect& r, int a) {
    return a == 0 ? r.x : r.y;
}
float Size(const Rect& r, int a) {
    return a == 0 ? r.width : r.height;
}
float Hi(const Rect& r, int a) {
    return Lo(r, a) + Size(r, a);
}
void Move(Rect& r, int a, float d) {
    (a == 0 ? r.x : r.y) += d;
}
bool Overlaps(const Rect& p, const Rect& q, int a) {
    return Lo(p, a) < Hi(q, a) - kSlack && Lo(q, a) < Hi(p, a) - kSlack;
}

// One element as its fields lay it out, in its parent's units measured from the parent's
// lower-left corner, with what its text and children need.
struct Node {
    GameObject* object = nullptr;
    RectTransform* rt = nullptr;
    Vector2 anchorMin{0}, anchorMax{1}, pivot{0.5f}, offset{0};
    Vector2 size{0};   // its own units
    Vector2 scale{1};  // its parent's units per own unit
    bool stretched[2] = {true, true};
    // Which way it grows: the share of the growth that goes below / to the left.
    Vector2 growLow{0.5f};
    Rect authored;
    Vector2 need{0};  // own units
    Rect placed;      // grown and moved apart from its siblings
    std::vector<Node> kids;
    // A plain group laid over its parent (stretched, no offsets, nothing drawn): its children
    // are laid out with its parent's, as the parent's own.
    bool group = false;
    // The children laid out here: the own ones and those of groups, at any depth.
    std::vector<Node*> members;
    bool hasContent[2] = {false, false};
    Span contentAuthored[2], contentPlaced[2];
    // A button's caption drawn this much smaller so that it stays inside its button.
    float textShrink = 1;
};

bool IsGroup(const Node& n) {
    if (!n.rt || n.scale != Vector2(1) || n.rt->anchorMin != Vector2(0) || n.rt->anchorMax != Vector2(1) ||
        n.rt->sizeDelta != Vector2(0) || n.rt->anchoredPosition != Vector2(0))
        return false;
    for (const auto& c : n.object->Components())
        if (dynamic_cast<const Graphic*>(c.get())) return false;
    return true;
}

bool Takes(const Node& n, int a) {
    return !n.stretched[a] && n.authored.width > 0 && n.authored.height > 0 && !(n.rt && n.rt->placedByCode);
}

// A label pinned to a corner of the screen (a version number): it stays in its corner
// rather than move with the screen's block.
bool CornerLabel(const Node& n) {
    if (!Takes(n, 0) || !Takes(n, 1) || n.anchorMin != n.anchorMax || !n.kids.empty()) return false;
    for (int a = 0; a < 2; ++a)
        if (n.anchorMin[a] != 0 && n.anchorMin[a] != 1) return false;
    return FindExact<Text>(*n.object) != nullptr;
}

// A box (a tile, a row, a button), not a bare label.
bool Box(const Node& n) {
    return FindExact<Text>(*n.object) == nullptr && (!n.kids.empty() || FindExact<Image>(*n.object));
}

bool Pressable(const GameObject& o) {
    for (const auto& c : o.Components())
        if (dynamic_cast<const PointerHandler*>(c.get())) return true;
    return false;
}

// Boxes of one grid or list (as large as each other along `a` and lined up across
// it: the tiles of a column, the rows of a list) grow alike along `a`, so that one longer
// text does not leave one tile or row larger than the rest.
// Sizes are compared in their own units: a tile scaled up while it has the focus is still one
// of the grid.
void GrowAlike(std::vector<Node*>& members, int a) {
    std::vector<float> need(members.size());
    for (size_t i = 0; i < members.size(); ++i) need[i] = members[i]->need[a];
    for (size_t i = 0; i < members.size(); ++i) {
        Node& n = *members[i];
        if (!Takes(n, a) || !Box(n)) continue;
        float most = need[i];
        for (size_t j = 0; j < members.size(); ++j) {
            const Node& m = *members[j];
            if (j == i || !Takes(m, a) || !Box(m) || std::abs(m.size[a] - n.size[a]) > kSlack ||
                !Overlaps(m.authored, n.authored, a))
                continue;
            most = std::max(most, need[j]);
        }
        if (most <= need[i] + kSlack) continue;
        n.need[a] = most;
        n.placed = n.authored;
        for (int b = 0; b < 2; ++b) {
            float g = n.need[b] * n.scale[b];
            if (n.stretched[b]) continue;
            Move(n.placed, b, -g * n.growLow[b]);
            (b == 0 ? n.placed.width : n.placed.height) += g;
        }
    }
}

// The growth a text's edge keeps: left-aligned text grows to the right, upper text down.
Vector2 GrowLowFor(TextAnchor alignment) {
    int column = static_cast<int>(alignment) % 3;  // left, centre, right
    int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
    return {column * 0.5f, 1.0f - row * 0.5f};
}

void Frame(Node& n, const Vector2& parentSize) {
    Vector3 s = n.object->transform()->localScale();
    n.scale = {std::abs(s.x), std::abs(s.y)};
    n.rt = FindExact<RectTransform>(*n.object);
    Vector2 sizeDelta{0};
    if (n.rt) {
        n.anchorMin = n.rt->anchorMin;
        n.anchorMax = n.rt->anchorMax;
        n.pivot = n.rt->pivot;
        n.offset = n.rt->anchoredPosition;
        sizeDelta = n.rt->sizeDelta;
        for (int a = 0; a < 2; ++a) n.stretched[a] = n.anchorMin[a] != n.anchorMax[a];
    }
    Vector2 lo = n.anchorMin * parentSize, hi = n.anchorMax * parentSize;
    n.size = (hi - lo) + sizeDelta;
    Vector2 pivotAt = lo + (hi - lo) * n.pivot + n.offset;
    Vector2 shown = n.size * n.scale;
    n.authored = {pivotAt.x - n.pivot.x * shown.x, pivotAt.y - n.pivot.y * shown.y, shown.x, shown.y};
    n.growLow = n.pivot;
}

// Children that lay apart along axis `a` are moved apart again after growing, keeping their
// gaps; `toward` +1 moves them right / up, -1 left / down.
void Separate(std::vector<Node*>& items, int a, float toward) {
    int other = 1 - a;
    auto lo = [&](const Rect& r) { return toward > 0 ? Lo(r, a) : -Hi(r, a); };
    auto hi = [&](const Rect& r) { return toward > 0 ? Hi(r, a) : -Lo(r, a); };
    std::stable_sort(items.begin(), items.end(),
                     [&](const Node* p, const Node* q) { return lo(p->authored) < lo(q->authored); });
    for (size_t i = 0; i < items.size(); ++i) {
        Node& n = *items[i];
        float push = 0;
        for (size_t j = 0; j < i; ++j) {
            const Node& before = *items[j];
            float gap = lo(n.authored) - hi(before.authored);
            if (gap < -kSlack || !Overlaps(before.placed, n.placed, other)) continue;
            push = std::max(push, hi(before.placed) + std::max(gap, 0.0f) - lo(n.placed));
        }
        if (push > kSlack) Move(n.placed, a, push * toward);
    }
}

// `across`: the width the screen leaves a text whose box is laid on it directly (a box
// drawn wider than a phone held upright wraps at the screen's width instead).
// `caption`: the text is a button's caption, laid over the whole button.
void Build(Node& n, float canvasScale, float textScale, const bool fixed[2], float across, bool caption) {
    if (const Text* text = FindExact<Text>(*n.object);
        text && text->enabled() && !(text->text.empty() && text->typing.empty())) {
        float px = static_cast<float>(text->fontSize) * canvasScale * textScale;
        // A caption keeps the margins it had in its button, up to a quarter of its size a side.
        Vector2 pad{0};
        if (caption && px >= 1) {
            const float room = n.size.x * canvasScale, tall = n.size.y * canvasScale;
            const float inf = std::numeric_limits<float>::infinity();
            TextExtent line = MeasureRoom(*text, px, inf);
            const float base = static_cast<float>(text->fontSize) * canvasScale;
            float most = base * 0.25f;
            if (line.width > room - 2 * most || line.height > tall - 2 * most) {
                TextExtent drawn = MeasureRoom(*text, base, inf);
                pad = {std::clamp((room - drawn.width) * 0.5f, 0.0f, most),
                       std::clamp((tall - drawn.height) * 0.5f, 0.0f, most)};
                // It shrinks to what fits across, never below the size it was drawn at; past
                // that its button grows. In height the button grows with the text: the larger
                // text is what the player asked for.
                float k = 1;
                if (line.width > 0) k = std::min(k, (room - 2 * pad.x) / line.width);
                n.textShrink = std::clamp(k, 1.0f / textScale, 1.0f);
                px *= n.textShrink;
            }
            pad /= canvasScale;
        }
        if (px >= 1) {
            TextExtent e = MeasureRoom(*text, px, (n.size.x - 2 * pad.x) * canvasScale);
            // Narrower than drawn only when the glyphs would leave the screen otherwise.
            if (e.width / canvasScale > across + kSlack && across < n.size.x) {
                e = MeasureRoom(*text, px, across * canvasScale);
                n.need.x = across - n.size.x;
            }
            Vector2 want{e.width / canvasScale + 2 * pad.x, e.height / canvasScale + 2 * pad.y};
            for (int a = 0; a < 2; ++a)
                if (want[a] > n.size[a] + kSlack) n.need[a] = want[a] - n.size[a];
            n.growLow = GrowLowFor(text->alignment);
        }
    }
    // Members point into the children: the vector is not to move once they are taken.
    n.kids.reserve(n.object->transform()->children().size());
    for (Transform* child : n.object->transform()->children()) {
        GameObject* o = child->gameObject();
        if (!o->activeSelf() || o->IsDestroyPending() || ui_tree::HidesSubtree(*o)) continue;
        Node& kid = n.kids.emplace_back();
        kid.object = o;
        Frame(kid, n.size);
        bool kidFixed[2] = {fixed[0] && kid.stretched[0], fixed[1] && kid.stretched[1]};
        Build(kid, canvasScale, textScale, kidFixed,
              fixed[0] ? n.size.x - 2 * kEdge : std::numeric_limits<float>::infinity(),
              kid.stretched[0] && kid.stretched[1] && Pressable(*n.object));
        kid.placed = kid.authored;
        kid.group = IsGroup(kid);
        if (kid.group) {
            // Its own layout gives way to this one: it asks for nothing itself.
            kid.need = Vector2(0);
            continue;
        }
        for (int a = 0; a < 2; ++a) {
            float grow = kid.need[a] * kid.scale[a];
            if (kid.stretched[a]) {
                n.need[a] = std::max(n.need[a], grow);
                continue;
            }
            Move(kid.placed, a, -grow * kid.growLow[a]);
            (a == 0 ? kid.placed.width : kid.placed.height) += grow;
        }
    }
    for (Node& kid : n.kids) {
        if (kid.group)
            n.members.insert(n.members.end(), kid.members.begin(), kid.members.end());
        else
            n.members.push_back(&kid);
    }
    for (int a : {0, 1}) GrowAlike(n.members, a);
    for (int a : {0, 1}) {
        // Across first (a row's neighbours), then down (a list's rows).
        std::vector<Node*> toLow, toHigh;
        for (Node* member : n.members) {
            Node& kid = *member;
            if (!Takes(kid, a)) continue;
            // On the screen itself what is pinned to its far half moves back toward the middle.
            bool farHalf = fixed[a] && (a == 0 ? kid.anchorMin.x > 0.5f : kid.anchorMin.y < 0.5f);
            bool high = (a == 0) != farHalf;
            (high ? toHigh : toLow).push_back(&kid);
        }
        Separate(toHigh, a, +1);
        Separate(toLow, a, -1);
        // Both ends of the screen moved toward the middle and met: all of them go one way,
        // and the screen's block shrinks to fit below.
        bool met = false;
        for (const Node* p : toHigh)
            for (const Node* q : toLow)
                met = met || (!Overlaps(p->authored, q->authored, a) && Overlaps(p->placed, q->placed, a) &&
                              Overlaps(p->placed, q->placed, 1 - a));
        if (met) {
            std::vector<Node*> all = toLow;
            all.insert(all.end(), toHigh.begin(), toHigh.end());
            Separate(all, a, a == 0 ? +1 : -1);
        }
        bool any = false;
        Span authored, placed;
        for (const Node* member : n.members) {
            const Node& kid = *member;
            if (!Takes(kid, a)) continue;
            Span r{Lo(kid.authored, a), Hi(kid.authored, a)}, p{Lo(kid.placed, a), Hi(kid.placed, a)};
            authored = any ? Span{std::min(authored.lo, r.lo), std::max(authored.hi, r.hi)} : r;
            placed = any ? Span{std::min(placed.lo, p.lo), std::max(placed.hi, p.hi)} : p;
            any = true;
        }
        n.hasContent[a] = any;
        n.contentAuthored[a] = authored;
        n.contentPlaced[a] = placed;
        if (any && !fixed[a]) n.need[a] = std::max(n.need[a], placed.size() - authored.size());
    }
}

// The block's move on a fixed axis, once shrunk about `centre`: back inside `room`.
float MoveInto(const Span& p, const Span& room, float centre, float shrink) {
    float lo = centre + (p.lo - centre) * shrink, hi = centre + (p.hi - centre) * shrink;
    float move = 0;
    if (hi > room.hi) move = room.hi - hi;
    if (lo + move < room.lo) move = room.lo - lo;
    return move;
}

Rect Transformed(const Rect& r, const Vector2& centre, float shrink, const Vector2& move) {
    return {centre.x + (r.x - centre.x) * shrink + move.x, centre.y + (r.y - centre.y) * shrink + move.y,
            r.width * shrink, r.height * shrink};
}

bool Meets(const Rect& p, const Rect& q) {
    return Overlaps(p, q, 0) && Overlaps(p, q, 1);
}

// Gives each child of `n`, now `finalSize` large, the fit that puts it where Build placed it.
// `origin`: where `n`'s lower left corner is on its canvas (a fixed element's only).
void Place(Node& n, const Vector2& finalSize, const bool fixed[2], const Vector2& origin, float canvasScale) {
    Vector2 extra = finalSize - n.size;
    // The children that take part move as one block: placed -> centre + (placed - centre) *
    // shrink + move. In an element that grew they share its spare room between the margins
    // as the margins were shared; on the screen they come back inside it, shrunk together
    // when they need more room than there is.
    Vector2 centre{0}, move{0};
    float shrink = 1;
    Span room[2];
    for (int a = 0; a < 2; ++a) {
        if (!n.hasContent[a]) continue;
        if (fixed[a]) {
            // On the screen the block is what was drawn on it: a box drawn running off it (a
            // title wider than a phone held upright) moves with the block but does not widen it.
            Span r{finalSize[a], 0}, p{finalSize[a], 0};
            for (const Node* m : n.members) {
                if (!Takes(*m, a) || CornerLabel(*m) || Lo(m->authored, a) < -kSlack ||
                    Hi(m->authored, a) > finalSize[a] + kSlack)
                    continue;
                r = {std::min(r.lo, Lo(m->authored, a)), std::max(r.hi, Hi(m->authored, a))};
                p = {std::min(p.lo, Lo(m->placed, a)), std::max(p.hi, Hi(m->placed, a))};
            }
            if (r.lo <= r.hi) {
                n.contentAuthored[a] = r;
                n.contentPlaced[a] = p;
            }
        }
        const Span& r = n.contentAuthored[a];
        const Span& p = n.contentPlaced[a];
        // On the screen the block shrinks about the screen's middle, so what was drawn
        // centred stays centred whatever sits at one side.
        centre[a] = fixed[a] ? finalSize[a] * 0.5f : (p.lo + p.hi) * 0.5f;
        if (!fixed[a]) {
            float spare = std::max(0.0f, extra[a] - (p.size() - r.size()));
            float low = std::max(0.0f, r.lo), high = std::max(0.0f, n.size[a] - r.hi);
            float share = low + high > kSlack ? low / (low + high) : 0.5f;
            move[a] = r.lo - p.lo + spare * share;
            continue;
        }
        // What was drawn nearer the edge than kEdge may stay as near.
        room[a] = {std::min(r.lo, kEdge), std::max(r.hi, finalSize[a] - kEdge)};
    }
    auto fitFixed = [&] {
        for (int a = 0; a < 2; ++a) {
            const Span& p = n.contentPlaced[a];
            if (fixed[a] && n.hasContent[a] && p.size() > room[a].size() + kSlack)
                shrink = std::min(shrink, room[a].size() / p.size());
        }
        for (int a = 0; a < 2; ++a)
            if (fixed[a] && n.hasContent[a])
                move[a] = MoveInto(n.contentPlaced[a], room[a], centre[a], shrink);
    };
    fitFixed();
    // What covers the screen along its bottom or top edge (an ad's rectangle): a child that
    // the larger text would bring under it, and that was clear of it as drawn, keeps the
    // block above (or below) it instead.
    if (fixed[1] && n.hasContent[1]) {
        for (const ScreenRect& c : Screen::covered) {
            const Rect cover{c.x / canvasScale - origin.x, c.y / canvasScale - origin.y,
                             c.width / canvasScale, c.height / canvasScale};
            bool brought = false;
            for (const Node* m : n.members)
                brought = brought || (Takes(*m, 0) && Takes(*m, 1) && !Meets(m->authored, cover) &&
                                      Meets(Transformed(m->placed, centre, shrink, move), cover));
            if (!brought) continue;
            if (cover.y <= kSlack)
                // A hair clear of it, so that rounding does not put the block's edge under it.
                room[1].lo = std::max(room[1].lo, cover.y + cover.height + kSlack);
            else if (cover.y + cover.height >= finalSize.y - kSlack)
                room[1].hi = std::min(room[1].hi, cover.y - kSlack);
            fitFixed();
        }
    }
    // A group stays over its parent; its children are placed below as this one's.
    for (Node& group : n.kids)
        if (group.group) group.rt->fit = {};
    for (Node* member : n.members) {
        Node& kid = *member;
        RectTransform::Fit fit;
        Vector2 kidSize = kid.size;
        for (int a = 0; a < 2; ++a) {
            if (kid.stretched[a]) {
                float given = (kid.anchorMax[a] - kid.anchorMin[a]) * extra[a];
                fit.grow[a] = std::max(0.0f, kid.need[a] - given);
                kidSize[a] += given + fit.grow[a];
            } else {
                fit.grow[a] = kid.need[a];
                kidSize[a] += kid.need[a];
            }
        }
        // A child stretched one way keeps its size there and only moves the other way.
        fit.textShrink = kid.textShrink;
        // A corner label on the screen keeps out of the block: it only comes back inside.
        const bool corner = fixed[0] && fixed[1] && CornerLabel(kid);
        if (Takes(kid, 0) && Takes(kid, 1)) fit.shrink = corner ? 1 : shrink;
        for (int a = 0; a < 2; ++a) {
            if (!Takes(kid, a)) continue;
            float lo = centre[a] + (Lo(kid.placed, a) - centre[a]) * shrink + move[a];
            if (corner) {
                const Span own{Lo(kid.placed, a), Hi(kid.placed, a)};
                lo = own.lo + MoveInto(own, {std::min(own.lo, kEdge), std::max(own.hi, finalSize[a] - kEdge)},
                                       own.lo, 1);
            }
            float shown = Size(kid.placed, a) * fit.shrink;
            float pivotAt = lo + kid.pivot[a] * shown;
            fit.shift[a] = pivotAt - (kid.anchorMin[a] * finalSize[a] + kid.offset[a]);
            if (std::abs(fit.shift[a]) < kSlack * 0.1f) fit.shift[a] = 0;
        }
        if (kid.rt) kid.rt->fit = fit;
        bool kidFixed[2] = {fixed[0] && kid.stretched[0], fixed[1] && kid.stretched[1]};
        Vector2 kidOrigin;
        for (int a = 0; a < 2; ++a) {
            float pivotAt = kid.anchorMin[a] * finalSize[a] +
                            (kid.anchorMax[a] - kid.anchorMin[a]) * finalSize[a] * kid.pivot[a] +
                            kid.offset[a] + fit.shift[a];
            kidOrigin[a] = origin[a] + pivotAt - kid.pivot[a] * kidSize[a] * kid.scale[a] * fit.shrink;
        }
        Place(kid, kidSize, kidFixed, kidOrigin, canvasScale);
    }
}

}  // namespace

void SetMeasure(Measure measure) {
    TheMeasure() = std::move(measure);
}

bool HasMeasure() {
    return static_cast<bool>(TheMeasure());
}

TextExtent MeasureAt(const Text& text, float pixelSize, float wrapWidth) {
    return HasMeasure() ? TheMeasure()(text, pixelSize, wrapWidth) : TextExtent{};
}

std::string TypedSoFar(const Text& text, size_t shown) {
    const std::string& whole = text.typing;
    shown = std::min(shown, whole.size());
    std::string typed = whole.substr(0, shown);
    const auto* rt = FindExact<RectTransform>(*text.gameObject());
    if (!HasMeasure() || !text.wrap || !rt || shown == 0) return typed;
    // The word being typed, whole, and the space before it.
    size_t start = whole.rfind(' ', shown - 1);
    if (start == std::string::npos || start + 1 >= shown) return typed;
    size_t end = whole.find(' ', shown);
    if (end == std::string::npos) end = whole.size();
    // Lines break the same up to the word (each line is filled before the next begins), so
    // the word starts a line of its own when the text with it whole has more lines than the
    // text before it.
    const float px = text.pixelFontSize(), width = rt->screenRect().width;
    if (MeasureString(text, whole.substr(0, end), px, width).lines >
        MeasureString(text, whole.substr(0, start), px, width).lines)
        typed[start] = '\n';
    return typed;
}

void LayOut(const Canvas& root) {
    // A canvas whose texts keep their size (the ads' own) keeps its layout as drawn.
    if (!HasMeasure() || !root.followTextSize) return;
    Node n;
    n.object = root.gameObject();
    n.size = root.size();
    const bool fixed[2] = {true, true};
    Build(n, root.scaleFactor(), Text::sizeScale, fixed, std::numeric_limits<float>::infinity(), false);
    Place(n, n.size, fixed, Vector2(0), root.scaleFactor());
}

void LayOut(const std::vector<Canvas*>& roots) {
    for (const Canvas* c : roots) LayOut(*c);
}

}  // namespace engine::text_fit
