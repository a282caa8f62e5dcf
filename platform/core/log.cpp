/*
 * Hands each line to the innermost live LogCapture, or, with none alive, to stderr and the
 * optional file. Captures link to each other through outer_, so they must end in the reverse order
 * of their creation.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

namespace engine {
namespace {
LogCapture* g_capture = nullptr;
std::unique_ptr<std::ofstream> g_file;
bool g_toStderr = true;
}  // namespace

void Log(std::string_view line) {
    if (g_capture) {
        g_capture->lines_.emplace_back(line);
        return;
    }
    if (g_toStderr) {
        std::cerr << line << '\n';
    }
    if (g_file) {
        *g_file << line << '\n';
        // Flushed per line, so the file is up to date even if the run ends abruptly.
        g_file->flush();
    }
}

bool SetLogFile(const std::string& path, bool append) {
    // The old file is closed first, so a failed open leaves no log file set.
    g_file.reset();
    if (path.empty()) return true;
    auto file = std::make_unique<std::ofstream>(path, append ? std::ios::app : std::ios::trunc);
    if (!*file) return false;
    g_file = std::move(file);
    return true;
}

void SetLogToStderr(bool on) {
    g_toStderr = on;
}

LogCapture::LogCapture() : outer_(g_capture) {
    g_capture = this;
}
LogCapture::~LogCapture() {
    g_capture = outer_;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
