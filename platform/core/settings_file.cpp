/*
 * Reads and writes one settings document. Reading runs a chain of checks: kind of file, size,
 * text, shape, version. One that fails ends the read with empty values and either has the file
 * moved aside, which frees the path for a new one, or leaves it in place and sets readOnly.
 * Writing fills a temporary file and renames it over the old one; it does not look at readOnly, so
 * the caller has to heed that flag.
 */
#include "platform/core/settings_file.h"

#include <fcntl.h>   // open()
#include <unistd.h>  // write(), fsync(), close()

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/application.h"
#include "platform/core/file_aside.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Settings files are a few hundred bytes; anything far larger is not one of ours.
constexpr std::uintmax_t kMaxSettingsBytes = 1 << 20;

// Named as a damaged save is.
std::string MoveAside(const std::string& path) {
    // symlink_status looks at the entry itself, so a link that points nowhere still counts as a
    // taken name.
    const std::string target = AsideName(path, "damaged", [](const std::string& name) {
        std::error_code taken;
        return fs::exists(fs::symlink_status(name, taken));
    });
    std::error_code ec;
    fs::rename(path, target, ec);
    return ec ? std::string() : target;
}

// An empty name from MoveAside means the rename failed: the message then leaves out the move.
std::string Damaged(const std::string& path, const std::string& why) {
    std::string aside = MoveAside(path);
    return path + ": " + why +
           (aside.empty() ? "; the defaults are used"
                          : "; moved aside to " + aside + ", the defaults are used");
}

// write() may take only part of the text: of 300 bytes perhaps 200, and the next call then starts
// at offset 200 for the other 100. A call broken off by a signal is repeated; a return of 0 counts
// as failure, so the loop cannot spin.
bool WriteAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

SettingsFileContents ReadSettingsFile(const std::string& path, int version) {
    SettingsFileContents out;
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || status.type() == fs::file_type::not_found) return out;
    // The status is that of a link itself, so a link to a good settings file also ends here.
    if (status.type() != fs::file_type::regular) {
        out.problems.push_back(path + ": not a plain file; the defaults are used and it is left as it is");
        out.readOnly = true;  // never written over
        return out;
    }
    if (fs::file_size(path, ec) > kMaxSettingsBytes) {
        out.problems.push_back(Damaged(path, "larger than any settings file"));
        return out;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in.good() && !in.eof()) {
        out.problems.push_back(path + ": cannot be read; the defaults are used");
        out.readOnly = true;
        return out;
    }
    Json doc;
    try {
        doc = ParseJson(text.str());
    } catch (const JsonTextError& e) {
        out.problems.push_back(Damaged(path, std::string("not a settings file (") + e.what() + ")"));
        return out;
    }
    // contains() goes before each [], which would insert a null under a missing key.
    if (!doc.is_object() || !doc.contains("version") || !doc["version"].is_number_integer() ||
        !doc.contains("settings") || !doc["settings"].is_object()) {
        out.problems.push_back(Damaged(
            path, "not a settings file (it needs a whole-number \"version\" and an object \"settings\")"));
        return out;
    }
    const auto fileVersion = doc["version"].get<long long>();
    // When `version` is 1, a file of version 2 stays in place, while one of version 0 is moved
    // aside below.
    if (fileVersion > version) {
        out.problems.push_back(path + ": written by a newer version of the game (settings version " +
                               std::to_string(fileVersion) + ", this one reads " + std::to_string(version) +
                               "); the defaults are used and the file is left untouched");
        out.readOnly = true;
        return out;
    }
    if (fileVersion < 1) {
        out.problems.push_back(
            Damaged(path, "settings version " + std::to_string(fileVersion) + " does not exist"));
        return out;
    }
    out.values = doc["settings"];
    return out;
}

bool WriteSettingsFile(const std::string& path, int version, const Json& values, std::string* error) {
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string temp = path + ".new";
    auto fail = [&](const std::string& what) {
        // The message is built before unlink(), which could change errno.
        if (error) *error = path + ": " + what + ": " + std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    };
    Json doc = {{"version", version}, {"settings", values}};
    const std::string text = doc.dump(2) + "\n";
    // O_NOFOLLOW: a link planted where the temporary file goes is not written through.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot write");
    // Flushed before the rename, so that the final name does not come to stand for data that is
    // not on the disk yet.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // close() stands left of the && so that the descriptor is released even after a failed write.
    ok = ::close(fd) == 0 && ok;
    if (!ok) return fail("cannot write");
    if (::rename(temp.c_str(), path.c_str()) != 0) return fail("cannot replace");
    // The rename itself is on the disk only once the folder is.
    SyncFolder(folder.string());
    Application::SaveWritten();
    return true;
}

}  // namespace engine
