/*
 * Picks an unused, time-stamped name beside a file and flushes a folder to disk; neither function
 * renames anything.
 */
#include "platform/core/file_aside.h"

#include <fcntl.h>   // open()
#include <unistd.h>  // fsync(), close()

#include <ctime>

namespace engine {

std::string AsideName(const std::string& path, const std::string& kind,
                      const std::function<bool(const std::string&)>& taken) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    const std::string base = path + "." + kind + "-" + stamp;
    std::string target = base;
    // The stamp counts whole seconds, so a second file within one gets "-2", then "-3".
    for (int n = 2; taken(target); ++n) target = base + "-" + std::to_string(n);
    return target;
}

void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: a folder that cannot be opened stays unsynced and the caller is not told.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace engine
