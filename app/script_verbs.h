// The table of script verbs: each has a name, a usage line, a parse that turns the line's
// words into a payload of its own type, and a run that acts on the world with it.
//
// A new verb is one payload struct here and one entry in the table of script_verbs.cpp.
#pragma once
#include <any>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/script.h"
#include "platform/input/input.h"

namespace saurhunt {

class ScriptPlayer;

struct ScriptVerb {
    std::string name;
    std::string usage;
    std::function<std::any(ScriptArgs&)> parse;
    std::function<void(ScriptPlayer&, const std::any&)> run;
};

// --- payloads ----------------------------------------------------------------------------
struct AxisArgs {
    std::string axis;  // may hold spaces ("Mouse X")
    float value = 0;
};
struct KeyArgs {
    engine::KeyCode key = engine::KeyCode::None;
    bool down = false;
};
struct TapArgs {
    engine::KeyCode key = engine::KeyCode::None;
};
struct MouseArgs {
    int button = 0;
    bool down = false;
};
struct PointerArgs {
    float x = 0, y = 0;
};
struct ClickArgs {
    std::string path;
};
// `call` and `set`: a member of a component on an object.
struct MemberArgs {
    std::string path;
    std::string component;
    std::string member;
    nlohmann::json value;  // set: the value; call: the argument (null: none)
};
struct PrefsArgs {
    std::string key;
    int value = 0;
};
struct TimeScaleArgs {
    float value = 1;
};
struct FocusArgs {
    bool lost = false;
};
struct DumpArgs {
    std::string file;
    bool inRunFolder = false;  // a replayed script's: resolved, and refused outside the run's folder
};
struct LogArgs {
    std::string text;
};
struct QuitArgs {};
// ads fill on|off | ads load ID OUTCOME | ads show ID OUTCOME | ads close|skip|click
// | ads settings FILE (steers the local test ad network)
struct AdsArgs {
    std::string action;
    std::string id;
    std::string outcome;
};

namespace ScriptVerbs {
const std::vector<ScriptVerb>& All();
const ScriptVerb* Find(const std::string& name);
// `text` as it may be shown in a message: bytes that are not printable UTF-8 written as
// \xNN, and cut after 80 characters.
std::string Printable(const std::string& text);
// Whether `text` is valid UTF-8 of printable characters only (no control bytes).
bool IsPrintableUtf8(const std::string& text);
}  // namespace ScriptVerbs

}  // namespace saurhunt
