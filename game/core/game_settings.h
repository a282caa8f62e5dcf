// GameSettings: the player's settings, kept in a file of their own beside the saved progress
// (settings.json in the save folder; see docs/FORMATS.md). The sound and music switches of
// the saved progress stay where they are; these are the rest: quality, volume, text size,
// colour palette, how run is held, ads, visible sound cues and the assists.
//
// One table lists every setting (its name in the file, its kind, range or choices and its
// default); reading the file, the command line's --set, the dump and the settings screen all
// go through it. A value can come from three places, the last one winning:
//   the default  <  the settings file  <  a command-line override (this run only, never saved)
// A change made in the game (Set) is saved at once, unless the file is read-only (a newer
// build's, or no save folder): it then lasts for the run.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/json_text.h"

class GameSettings {
public:
    // The version of the file this build writes and the newest it reads.
    static constexpr int kVersion = 1;

    // Key: a binding, the name of a key ("Space"); with choices, one of those pad buttons.
    enum class Kind { Flag, Whole, Fraction, Choice, Key };
    struct Setting {
        const char* name;
        Kind kind;
        double min = 0, max = 0;           // Whole and Fraction: the allowed range
        std::vector<const char*> choices;  // Choice: the allowed words
        engine::Json byDefault;
        const char* meaning;  // one line, for --help and the docs
        // An assist: it changes how the level plays, so a recording carries it and the
        // level-complete panel names it while it is on.
        bool assist = false;
        const char* label = "";  // the assist's name on the level-complete panel
        // Not an assist, but it changes what the same keys do in a level (how the run key
        // runs): a recording carries it too, and it is locked with the assists.
        bool recorded = false;
        double step = 1;  // Whole: the values go from min in steps of this
    };
    // Every setting, in the order the settings screen and the docs list them.
    static const std::vector<Setting>& Table();
    static const Setting* Find(std::string_view name);

    // Reads `path` (empty: no file; the defaults, kept for this run only). Each problem is
    // one log line naming the file and the entry; a bad entry falls back to its default and
    // the rest are kept.
    static void Load(const std::string& path);
    // The defaults, no file, no overrides (tests).
    static void Reset();

    // "name=value" from the command line, for this run only. Returns why it cannot be.
    static std::optional<std::string> Override(std::string_view assignment);
    // A change the player made: checked, kept, and saved when there is a file. Returns why
    // it cannot be (a bad value; or, when saving fails, the value is kept for the run and
    // the reason is logged once).
    static std::optional<std::string> Set(std::string_view name, const engine::Json& value);

    // The value in force (an override, else the file's, else the default).
    static const engine::Json& Value(std::string_view name);
    static bool Flag(std::string_view name) { return Value(name).get<bool>(); }
    static int Whole(std::string_view name) { return Value(name).get<int>(); }
    static float Fraction(std::string_view name) { return Value(name).get<float>(); }
    static std::string Choice(std::string_view name) { return Value(name).get<std::string>(); }
    // Whether the command line set it for this run.
    static bool Overridden(std::string_view name);
    // A count that changes whenever a value in force may have changed (a load, an override,
    // a change): what reads a setting every frame compares it instead of the value.
    static unsigned Generation();

    // The assists in force, as the level-complete panel names them ("LONGER CLOCK, AIM HELP";
    // empty when none is on).
    static std::string AssistsOn();
    // The assists' values in force (a recording's header), and the values to play a
    // recording with: every assist the header leaves out is off.
    static engine::Json Assists();
    static void UseAssists(const engine::Json& recorded);
    // While a run is recorded or replayed the assists (and the recorded settings) stay as they
    // started: a change would make the replay play another game. Set refuses them and says so.
    static void LockAssists(bool locked);
    static bool AssistsLocked();
    // Whether `Set` refuses this setting now (an assist or a recorded one, while locked).
    static bool Locked(std::string_view name);

    // Puts the settings that act on the engine into force: the quality (auto: the device's
    // default), the master volume and the ads switch. At start and after each change.
    static void Apply();

    // The bindings back to the defaults (the controls' "reset to defaults").
    static void ResetBindings();
    // The binding that already uses `key` among the bindings of `setting`'s kind (keys or pad
    // buttons), other than `setting` itself; nullptr when none does.
    static const Setting* BoundTo(std::string_view setting, const engine::Json& key);

    // Every setting in force, for the dump.
    static engine::Json ToJson();
    // The file in use (empty when none) and whether changes reach it.
    static const std::string& Path();
    static bool Saving();
    // From now on changes last for the run only (another copy of the game owns the save
    // folder, or its save is a newer build's: this copy must not write beside it either).
    static void StopSaving();
};
