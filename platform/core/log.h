// The log: plain text lines, no levels or prefixes. Lines go to stderr (unless turned off:
// a game played in a window keeps the terminal for what its player should see) and, when
// set, to a file; tests capture them with LogCapture.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Writes one line (a trailing newline is added).
void Log(std::string_view line);

// Sends a copy of every line to this file from now on (empty path: none), added at its end
// or (append false) in place of what it held. False when the file cannot be opened.
bool SetLogFile(const std::string& path, bool append = true);

// Turns the stderr copy on or off (tests and benchmarks keep stderr quiet).
void SetLogToStderr(bool on);

// While alive, collects every logged line (nesting is allowed; the innermost collects).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log(std::string_view line);
    std::vector<std::string> lines_;
    LogCapture* outer_;
};

}  // namespace engine
