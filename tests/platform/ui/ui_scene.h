// A small UI world for the UI and touch-control tests: a 1280 x 720 screen, a canvas of the
// same reference size (so canvas units are pixels), and helpers that drive the mouse
// through the input system a frame at a time, as the device backend would.
#pragma once
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/screen.h"

namespace uitest {

constexpr float kDt = 1.0f / 60;

// Component and child lists are vectors, not json values: a one-element braced list such as
// {ImageOf()} makes a json array under GCC but a plain copy of the element under clang.
using JsonList = std::vector<nlohmann::json>;

// An element entry: a RectTransform with anchors at the centre, `size` at `pos`.
inline nlohmann::json Element(const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                              const JsonList& components = {}, const JsonList& children = {}) {
    nlohmann::json comps = nlohmann::json::array();
    comps.push_back(
        {{"type", "RectTransform"}, {"anchoredPosition", {pos.x, pos.y}}, {"sizeDelta", {size.x, size.y}}});
    for (const auto& c : components) comps.push_back(c);
    return {{"name", name}, {"components", comps}, {"children", children}};
}

// A full-screen element (anchors stretched over the parent).
inline nlohmann::json Stretched(const std::string& name, const JsonList& components = {},
                                const JsonList& children = {}) {
    nlohmann::json comps = nlohmann::json::array();
    comps.push_back(
        {{"type", "RectTransform"}, {"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}});
    for (const auto& c : components) comps.push_back(c);
    return {{"name", name}, {"components", comps}, {"children", children}};
}

inline nlohmann::json CanvasEntry(const std::string& name, const JsonList& children, int sortingOrder = 0) {
    return {{"name", name},
            {"components",
             {{{"type", "Canvas"}, {"referenceResolution", {1280, 720}}, {"sortingOrder", sortingOrder}},
              {{"type", "RectTransform"}}}},
            {"children", children}};
}

inline nlohmann::json CountOnClick(const std::string& counterPath = "/Counter") {
    return {{"type", "Button"},
            {"onClick", {{{"target", counterPath}, {"component", "UIClickCounter"}, {"handler", "Count"}}}}};
}

inline nlohmann::json ImageOf(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json j = {{"type", "Image"}};
    j.update(extra);
    return j;
}

struct UIWorld : ::testing::Test {
    int savedWidth = engine::Screen::width, savedHeight = engine::Screen::height;
    engine::World world;

    UIWorld() { engine::Screen::SetSize(1280, 720); }
    ~UIWorld() override { engine::Screen::SetSize(savedWidth, savedHeight); }

    void Load(const JsonList& objects) {
        world.LoadSceneFromJson("UITest", {{"objects", objects}});
        world.Step(kDt);
    }
    static engine::InputSystem& In() { return engine::Input::System(); }

    // The mouse as a player uses it: move, press, drag and release, one frame each.
    void MouseTo(engine::Vector2 p) {
        In().SetPointer(p);
        world.Step(kDt);
    }
    void MouseDown(engine::Vector2 p) {
        In().SetPointer(p);
        In().SetMouseButton(0, true);
        world.Step(kDt);
    }
    void MouseUp(engine::Vector2 p) {
        In().SetPointer(p);
        In().SetMouseButton(0, false);
        world.Step(kDt);
    }
    void MouseClick(engine::Vector2 p) {
        MouseDown(p);
        MouseUp(p);
    }
    void Finger(int id, engine::Vector2 p, bool down) {
        In().SetTouch(id, p, down);
        world.Step(kDt);
    }
};

}  // namespace uitest
