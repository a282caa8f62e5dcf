// Scripts for headless runs: one command a line, each at a frame.
//
//   @N command   acts before frame N's hooks (frames counted from 0)
//   +N command   N frames after the line before
//   # comment
//
// Commands: axis NAME VALUE | key NAME down|up | tap NAME | mouse 0|1 down|up | pointer X Y
//           | click PATH | call PATH Component.Operation [ARG] | set PATH Component.field JSON
//           | prefs KEY INT | timescale VALUE | focus lost|gained | dump FILE | log TEXT | quit
#pragma once
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace saurhunt {

struct ScriptCommand {
    int line = 0;
    long long frame = 0;
    std::string verb;
    std::string name;     // axis / key / path / prefs key / file / text
    std::string member;   // "Component.field" or "Component.Operation"
    float number = 0;     // axis value, time scale, pointer x
    float number2 = 0;    // pointer y
    int integer = 0;      // mouse button, prefs value
    bool flag = false;    // down / lost
    nlohmann::json json;  // set value, call argument
};

class ScriptError : public std::runtime_error {
public:
    ScriptError(int line, const std::string& what)
        : std::runtime_error("script:" + std::to_string(line) + ": " + what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

// Parses a whole script; throws ScriptError at the first bad line. Commands come back in
// frame order (lines at the same frame keep their order).
std::vector<ScriptCommand> ParseScript(const std::string& text);

}  // namespace saurhunt
