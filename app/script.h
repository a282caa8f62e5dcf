// Scripts for headless runs: one command a line, each at a frame.
//
//   @N command   acts before frame N's hooks (frames counted from 0)
//   +N command   N frames after the line before
//   # comment
//
// The commands are the verbs of app/script_verbs.cpp, one table entry each (its name, its
// parse, its run and a payload type of its own); docs/FORMATS.md lists them. Errors name
// the script and the line: "walk.script:12: unknown key \"Q2\"".
#pragma once
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

namespace saurhunt {

class ScriptError : public std::runtime_error {
public:
    // `source` is the script's file name ("script" when it has none).
    ScriptError(const std::string& source, int line, const std::string& what)
        : std::runtime_error(source + ":" + std::to_string(line) + ": " + what), line_(line) {}
    int line() const { return line_; }

private:
    int line_;
};

struct ScriptVerb;

// Where a script comes from. A script the user gives (--script) is theirs; one carried by
// a recording is not, so a replay lets it write and read only inside the run's folder (the
// working directory) and the assets folder: a file path that is absolute or climbs with
// ".." is a bad line, and one that leads out through a symbolic link fails when it runs.
enum class ScriptOrigin { Given, Replay };

struct ScriptCommand {
    int line = 0;
    long long frame = 0;
    const ScriptVerb* verb = nullptr;
    std::any payload;  // the verb's own arguments, e.g. AxisArgs for "axis"

    const std::string& name() const;
    template <class Args>
    const Args& args() const {
        return std::any_cast<const Args&>(payload);
    }
};

// The words after a verb, read one at a time; every failure is a ScriptError at the line.
class ScriptArgs {
public:
    ScriptArgs(std::string rest, const std::string& source, int line,
               ScriptOrigin origin = ScriptOrigin::Given);
    ScriptOrigin origin() const { return origin_; }
    // A file path word of a verb: in a replayed script it must be relative and stay below
    // its folder ("what" names the file in the message, e.g. "the dump").
    std::string FileWord(const std::string& usage, const std::string& what);

    std::string Word();      // the next word, "" at the end
    std::string LastWord();  // the last word (the rest keeps what was before it)
    std::string Rest();      // everything left, trimmed
    bool AtEnd() const { return rest_.empty(); }
    [[noreturn]] void Fail(const std::string& message) const;

private:
    std::string rest_;
    const std::string& source_;
    int line_;
    ScriptOrigin origin_;
};

// Parses a whole script; throws ScriptError at the first bad line. Commands come back in
// frame order (lines at the same frame keep their order).
std::vector<ScriptCommand> ParseScript(const std::string& text, const std::string& source = "script",
                                       ScriptOrigin origin = ScriptOrigin::Given);

}  // namespace saurhunt
