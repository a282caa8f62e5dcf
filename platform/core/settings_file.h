// A settings file: one JSON document holding a version and an object of named values,
// written whole and durably. It is kept apart from the saved progress, so a damaged
// settings file can cost the player their settings, never their progress.
//
//   {"version": 1, "settings": {"masterVolume": 0.5, "ads": false, ...}}
//
// Reading never throws: a file that is missing is no settings; one that is unreadable,
// damaged or of the wrong shape is moved aside (next to it, with a time suffix) and reported
// in one line naming the file; one written by a newer build is left untouched, reported, and
// marked read-only, so this build never overwrites what it does not understand.
#pragma once
#include <string>
#include <vector>

#include "platform/core/json_text.h"

namespace engine {

struct SettingsFileContents {
    Json values = Json::object();       // the "settings" object (empty when none was read)
    std::vector<std::string> problems;  // one line each, naming the file
    bool readOnly = false;              // a newer build's file, or not a plain file: never write over it
};

// Reads `path` as a settings file of at most `version`.
SettingsFileContents ReadSettingsFile(const std::string& path, int version);

// Writes `values` as a settings file of `version`: to a temporary file beside `path`,
// flushed to the disk, renamed over `path`, then the folder flushed. A kill at any moment
// leaves either the old file or the new one, whole. False with `error` set when it fails
// (the old file is then untouched).
bool WriteSettingsFile(const std::string& path, int version, const Json& values, std::string* error);

}  // namespace engine
