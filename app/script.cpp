// The line format of scripts: frames, comments and a verb with its words.
#include "app/script.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <limits>
#include <sstream>

#include "app/script_verbs.h"

namespace saurhunt {
namespace {

// Stripping "\r" lets a script with CRLF line ends parse like one with LF, since getline leaves
// the "\r" on the line. Once `a` is found, `b` exists too, so the length cannot wrap.
std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

// from_chars skips no blanks and takes no "+", but does take "-", hence the check for `out >= 0`.
// The end check refuses "12x", and a number too large for long long comes back as an error in
// `ec`.
bool ParseFrameNumber(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && out >= 0;
}

}  // namespace

const std::string& ScriptCommand::name() const {
    return verb->name;
}

// `source_` is a reference, so the caller's string must outlive this object. `rest_` stays trimmed
// through every read, which is why AtEnd only has to test for empty.
ScriptArgs::ScriptArgs(std::string rest, const std::string& source, int line, ScriptOrigin origin)
    : rest_(Trim(rest)), source_(source), line_(line), origin_(origin) {}

std::string ScriptArgs::FileWord(const std::string& usage, const std::string& what) {
    std::string file = Word();
    if (file.empty()) Fail("usage: " + usage);
    if (origin_ == ScriptOrigin::Replay) {
        const std::filesystem::path p(file);
        // Compares whole path parts: "a/../b" is refused even though it ends up inside the folder,
        // while "a..b" is an ordinary name.
        bool climbs = std::any_of(p.begin(), p.end(), [](const auto& part) { return part == ".."; });
        if (p.is_absolute() || climbs)
            Fail("a replayed script reads and writes only inside the run's folder: " + what + " \"" +
                 ScriptVerbs::Printable(file) + "\" " +
                 (climbs ? "climbs out with \"..\"" : "is an absolute path"));
    }
    return file;
}

// Nothing is quoted, so a blank always ends the word: "key  Q 3" gives "key" and leaves "Q 3".
std::string ScriptArgs::Word() {
    size_t sp = rest_.find_first_of(" \t");
    std::string word = rest_.substr(0, sp);
    rest_ = sp == std::string::npos ? "" : Trim(rest_.substr(sp));
    return word;
}

// Takes from the end, so what stays in front may hold blanks: "my file 3" gives "3" and leaves "my
// file".
std::string ScriptArgs::LastWord() {
    size_t sp = rest_.find_last_of(" \t");
    if (sp == std::string::npos) return std::exchange(rest_, "");
    std::string word = rest_.substr(sp + 1);
    rest_ = Trim(rest_.substr(0, sp));
    return word;
}

std::string ScriptArgs::Rest() {
    return std::exchange(rest_, "");
}

void ScriptArgs::Fail(const std::string& message) const {
    throw ScriptError(source_, line_, message);
}

std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& source,
                                       ScriptOrigin origin) {
    std::vector<ScriptCommand> out;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    long long lastFrame = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        ScriptArgs words(line, source, lineNo, origin);
        std::string at = words.Word();
        long long n = 0;
        if (at.size() < 2 || (at[0] != '@' && at[0] != '+') || !ParseFrameNumber(at.substr(1), n))
            words.Fail("a line starts with @FRAME or +FRAMES, got \"" + ScriptVerbs::Printable(at) + "\"");
        // Two huge "+N" steps would overflow the frame count.
        if (at[0] == '+' && n > std::numeric_limits<long long>::max() - lastFrame)
            words.Fail("+" + at.substr(1) + " goes past the last frame a run can reach");
        // "+N" counts from the line before in the file, not from the highest frame so far: @10,
        // +5, @3, +2 give 10, 15, 3, 5.
        long long frame = at[0] == '@' ? n : lastFrame + n;
        lastFrame = frame;

        std::string verbName = words.Word();
        if (verbName.empty()) words.Fail("missing command after the frame");
        const ScriptVerb* verb = ScriptVerbs::Find(verbName);
        if (!verb) words.Fail("unknown command \"" + ScriptVerbs::Printable(verbName) + "\"");
        ScriptCommand c;
        c.line = lineNo;
        c.frame = frame;
        c.verb = verb;
        // The verb takes its words out of `words`, so whatever it leaves there is refused below.
        c.payload = verb->parse(words);
        if (!words.AtEnd())
            words.Fail("unexpected \"" + ScriptVerbs::Printable(words.Rest()) + "\" after " + verb->name);
        out.push_back(std::move(c));
    }
    // An "@N" may go back to an earlier frame, so file order is not frame order; the sort must be
    // stable to keep lines of one frame as written.
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    return out;
}

}  // namespace saurhunt
