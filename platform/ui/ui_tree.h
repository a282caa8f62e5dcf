// Walking a canvas's tree in draw order with each element's frame and canvas-group state
// (shared by the event system's hit test and the renderer's list, so both see the same UI).
#pragma once
#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"

namespace engine::ui_tree {

struct Node {
    GameObject* object = nullptr;
    UIFrame frame;
    CanvasGroupState groups;
};

// A Canvas component below the root that is disabled hides its subtree.
inline bool HidesSubtree(const GameObject& object) {
    const Canvas* c = FindExact<Canvas>(object);
    return c && !c->enabled();
}

template <class Fn>
void VisitBottomUp(const Node& node, Fn& fn) {
    fn(node);
    for (Transform* child : node.object->transform()->children()) {
        GameObject* o = child->gameObject();
        if (!o->activeSelf() || o->IsDestroyPending() || HidesSubtree(*o)) continue;
        Node n{o, ChildFrame(node.frame, *o), ApplyCanvasGroups(node.groups, *o)};
        VisitBottomUp(n, fn);
    }
}

// Returns true when `fn` asked to stop.
template <class Fn>
bool VisitTopDown(const Node& node, Fn& fn) {
    const auto& children = node.object->transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject* o = (*it)->gameObject();
        if (!o->activeSelf() || o->IsDestroyPending() || HidesSubtree(*o)) continue;
        Node n{o, ChildFrame(node.frame, *o), ApplyCanvasGroups(node.groups, *o)};
        if (VisitTopDown(n, fn)) return true;
    }
    return fn(node);
}

inline Node RootNode(const Canvas& canvas) {
    return {canvas.gameObject(), canvas.RootFrame(), CanvasGroupsOver(*canvas.gameObject())};
}

// Parents before children, earlier siblings before later ones: the order things are drawn.
template <class Fn>
void WalkBottomUp(const Canvas& canvas, Fn&& fn) {
    VisitBottomUp(RootNode(canvas), fn);
}

// The reverse: what is drawn last comes first. `fn` returns true to stop.
template <class Fn>
bool WalkTopDown(const Canvas& canvas, Fn&& fn) {
    return VisitTopDown(RootNode(canvas), fn);
}

inline Rect ToScreen(const Rect& canvasRect, float scaleFactor) {
    return {canvasRect.x * scaleFactor, canvasRect.y * scaleFactor, canvasRect.width * scaleFactor,
            canvasRect.height * scaleFactor};
}

}  // namespace engine::ui_tree
