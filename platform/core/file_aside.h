// Two small file habits shared by everything that keeps the player's files (the saved
// progress, the settings): where a file that cannot be used is moved aside, and making a
// folder's renames last.
#pragma once
#include <functional>
#include <string>

namespace engine {

// path.<kind>-<UTC time>, or path.<kind>-<UTC time>-<n> from 2 on while `taken` says the
// name is in use (e.g. "prefs.sqlite3.damaged-20270103T061500Z").
std::string AsideName(const std::string& path, const std::string& kind,
                      const std::function<bool(const std::string&)>& taken);

// Makes renames and newly created files in the folder survive a power cut.
void SyncFolder(const std::string& folder);

}  // namespace engine
