// The saved progress as the game sees it: static calls on one store for the whole run.
// The runner picks the store once at start-up (OpenFolder with the save folder, or
// UseMemory); until then, and in tests that set nothing up, a fresh memory store is used.
// Main thread only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/prefs/prefs_store.h"

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    // False when the store could not keep the value: after one log line, or after the one
    // that said the store no longer saves (see NotSaving).
    static bool SetInt(std::string_view key, int value);
    static bool HasKey(std::string_view key);
    static bool DeleteKey(std::string_view key);
    static bool DeleteAll();
    // Every write is already on disk when it returns; kept for callers that ask anyway.
    static void Save() {}
    // Every key and value, for the runner's dump.
    static std::map<std::string, int> Snapshot();
    // One sentence for the player while what is written will not outlive the run (another
    // copy of the game owns the save folder, the save is from a newer build, the folder went
    // away for good); empty while progress is saved, and on a memory store the runner chose.
    static std::string_view NotSaving();

    // Null goes back to "nothing set up".
    static void UseStore(std::unique_ptr<PrefsStore> store);
    // Opens the SQLite store in dir (see SqlitePrefsStore::Open). When that fails the game
    // goes on with an empty memory store, so progress is not kept, and this returns false;
    // why goes to failure when given, else to the log.
    static bool OpenFolder(const std::string& dir, std::string* failure = nullptr);
    // A fresh, empty memory store.
    static void UseMemory();

private:
    // The store set up, or a fresh memory store when none was.
    static PrefsStore& Store();
};

// $XDG_DATA_HOME/saurhunt when that is an absolute path, else $HOME/.local/share/saurhunt
// (the home folder of the user account when HOME is unset); empty when neither is known.
std::string DefaultSaveFolder();

}  // namespace engine
