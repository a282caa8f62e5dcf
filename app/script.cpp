#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <sstream>

#include "platform/input/input.h"

namespace saurhunt {
namespace {

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// Splits off the first word; `rest` keeps the remainder, trimmed.
std::string TakeWord(std::string& rest) {
    rest = Trim(rest);
    size_t sp = rest.find_first_of(" \t");
    std::string word = rest.substr(0, sp);
    rest = sp == std::string::npos ? "" : Trim(rest.substr(sp));
    return word;
}

bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool ParseInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool ParseUpDown(const std::string& s, bool& down) {
    if (s == "down") return down = true, true;
    if (s == "up") return down = false, true;
    return false;
}

void CheckMember(const ScriptCommand& c, const char* what) {
    auto dot = c.member.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == c.member.size())
        throw ScriptError(c.line, std::string("expected Component.") + what + ", got \"" + c.member + "\"");
}

ScriptCommand ParseCommand(int lineNo, long long frame, std::string rest) {
    ScriptCommand c;
    c.line = lineNo;
    c.frame = frame;
    c.verb = TakeWord(rest);
    auto fail = [&](const std::string& msg) -> void { throw ScriptError(lineNo, msg); };
    auto noMore = [&] {
        if (!rest.empty()) fail("unexpected \"" + rest + "\" after " + c.verb);
    };
    if (c.verb == "axis") {
        // The name may hold spaces ("Mouse X"): the value is the last word.
        size_t sp = rest.find_last_of(" \t");
        if (sp == std::string::npos) fail("usage: axis NAME VALUE");
        c.name = Trim(rest.substr(0, sp));
        if (c.name.empty() || !ParseFloat(Trim(rest.substr(sp)), c.number))
            fail("usage: axis NAME VALUE (a number)");
    } else if (c.verb == "key" || c.verb == "tap") {
        c.name = TakeWord(rest);
        if (engine::KeyCodeFromName(c.name) == engine::KeyCode::None) fail("unknown key \"" + c.name + "\"");
        if (c.verb == "key") {
            std::string state = TakeWord(rest);
            if (!ParseUpDown(state, c.flag)) fail("usage: key NAME down|up");
        }
        noMore();
    } else if (c.verb == "mouse") {
        std::string b = TakeWord(rest);
        long long button = 0;
        if (!ParseInt(b, button) || button < 0 || button > 2) fail("mouse button must be 0, 1 or 2");
        c.integer = static_cast<int>(button);
        if (!ParseUpDown(TakeWord(rest), c.flag)) fail("usage: mouse 0|1 down|up");
        noMore();
    } else if (c.verb == "pointer") {
        if (!ParseFloat(TakeWord(rest), c.number) || !ParseFloat(TakeWord(rest), c.number2))
            fail("usage: pointer X Y");
        noMore();
    } else if (c.verb == "click") {
        c.name = TakeWord(rest);
        if (c.name.empty() || c.name[0] != '/') fail("usage: click /PATH");
        noMore();
    } else if (c.verb == "call" || c.verb == "set") {
        c.name = TakeWord(rest);
        if (c.name.empty() || c.name[0] != '/')
            fail("usage: " + c.verb + " /PATH Component." + (c.verb == "set" ? "field JSON" : "Operation"));
        c.member = TakeWord(rest);
        CheckMember(c, c.verb == "set" ? "field" : "Operation");
        if (c.verb == "set" && rest.empty()) fail("set needs a JSON value");
        if (!rest.empty()) {
            try {
                c.json = nlohmann::json::parse(rest);
            } catch (const std::exception&) {
                fail("not valid JSON: " + rest);
            }
        }
    } else if (c.verb == "prefs") {
        c.name = TakeWord(rest);
        long long v = 0;
        if (c.name.empty() || !ParseInt(TakeWord(rest), v) || v < INT32_MIN || v > INT32_MAX)
            fail("usage: prefs KEY INT");
        c.integer = static_cast<int>(v);
        noMore();
    } else if (c.verb == "timescale") {
        if (!ParseFloat(TakeWord(rest), c.number) || c.number < 0) fail("usage: timescale VALUE (0 or more)");
        noMore();
    } else if (c.verb == "focus") {
        std::string s = TakeWord(rest);
        if (s != "lost" && s != "gained") fail("usage: focus lost|gained");
        c.flag = s == "lost";
        noMore();
    } else if (c.verb == "dump") {
        c.name = TakeWord(rest);
        if (c.name.empty()) fail("usage: dump FILE");
        noMore();
    } else if (c.verb == "log") {
        c.name = rest;
    } else if (c.verb == "quit") {
        noMore();
    } else if (c.verb.empty()) {
        fail("missing command after the frame");
    } else {
        fail("unknown command \"" + c.verb + "\"");
    }
    return c;
}

}  // namespace

std::vector<ScriptCommand> ParseScript(const std::string& text) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    long long lastFrame = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        std::string rest = line;
        std::string at = TakeWord(rest);
        long long n = 0;
        if (at.size() < 2 || (at[0] != '@' && at[0] != '+') || !ParseInt(at.substr(1), n) || n < 0)
            throw ScriptError(lineNo, "a line starts with @FRAME or +FRAMES, got \"" + at + "\"");
        // Two huge "+N" steps would overflow the frame count.
        if (at[0] == '+' && n > std::numeric_limits<long long>::max() - lastFrame)
            throw ScriptError(lineNo, "+" + at.substr(1) + " goes past the last frame a run can reach");
        long long frame = at[0] == '@' ? n : lastFrame + n;
        lastFrame = frame;
        out.push_back(ParseCommand(lineNo, frame, rest));
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return out;
}

}  // namespace saurhunt
