#include "platform/prefs/player_prefs.h"

#include <pwd.h>     // getpwuid_r(): the home folder when HOME is unset
#include <unistd.h>  // getuid(), sysconf()

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace engine {
namespace {

std::unique_ptr<PrefsStore>& Current() {
    static std::unique_ptr<PrefsStore> store;
    return store;
}

std::string HomeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        *found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

PrefsStore& PlayerPrefs::Store() {
    auto& store = Current();
    if (!store) store = std::make_unique<MemoryPrefsStore>();
    return *store;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().Find(key).value_or(defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
    return Store().SetInt(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

bool PlayerPrefs::DeleteKey(std::string_view key) {
    return Store().DeleteKey(key);
}

bool PlayerPrefs::DeleteAll() {
    return Store().DeleteAll();
}

std::map<std::string, int> PlayerPrefs::Snapshot() {
    return Store().All();
}

std::string_view PlayerPrefs::NotSaving() {
    return Store().NotSaving();
}

void PlayerPrefs::UseStore(std::unique_ptr<PrefsStore> store) {
    Current() = std::move(store);
}

bool PlayerPrefs::OpenFolder(const std::string& dir, std::string* failure) {
    // The old store closes first, so a folder opened again is checked (and moved aside if
    // need be) with no connection of ours still on the file.
    Current().reset();
    auto store = SqlitePrefsStore::Open(dir, failure);
    if (!store) {
        UseMemory();
        return false;
    }
    Current() = std::move(store);
    return true;
}

void PlayerPrefs::UseMemory() {
    Current() = std::make_unique<MemoryPrefsStore>();
}

std::string DefaultSaveFolder() {
    // Relative values are to be ignored, as the XDG base-directory rules say.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome == '/') return (std::filesystem::path(dataHome) / "saurhunt").string();
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    return (std::filesystem::path(home) / ".local" / "share" / "saurhunt").string();
}

}  // namespace engine
