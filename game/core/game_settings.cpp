/*
 * Keeps the settings in layers and checks outside values before they enter. Value() answers with
 * this run's override if there is one, else the entry from the settings file, else the default in
 * Table(). Load() clears everything before it reads the file, so overrides have to come after it.
 * Set() writes the file layer and saves it, while Override() touches only the current run; both go
 * through Check and BoundTo first. A change by itself only raises the Generation() count:
 * renderer, audio, ads, text and key bindings get the values when Apply() runs, which
 * ResetBindings() calls by itself.
 */
#include "game/core/game_settings.h"

#include <cmath>
#include <map>

#include "platform/ads/ads_services.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/settings_file.h"
#include "platform/input/key_bindings.h"
#include "platform/render/render_settings.h"
#include "platform/ui/text.h"

using engine::Json;

namespace {

struct State {
    std::string path;
    // Turned on by Load() when the file may be written back; while false, changes last only for
    // this run.
    bool saving = false;
    Json fromFile = Json::object();   // checked entries read from or saved to the file
    Json overrides = Json::object();  // this run's command-line values
    // Limits Set() to one log line about failed saves until the next Reset().
    bool saveFailureLogged = false;
    // While true, Locked() holds for the assists and for settings marked as recorded.
    bool assistsLocked = false;
};

State& Current() {
    // Built on first use, so code that runs during static initialisation in another source file
    // can already call this.
    static State state;
    return state;
}

// Counts changes of the values in force; never reset, so a reader that kept a count from
// before a Reset or Load still sees a change.
unsigned& Changes() {
    // Starts at 1, so a reader whose remembered count starts at 0 sees a change on its first look.
    static unsigned changes = 1;
    return changes;
}

// Words what a setting takes, for the messages of Check and Override: textSize gives "a whole
// number from 100 to 200 in steps of 25".
std::string Describe(const GameSettings::Setting& s) {
    switch (s.kind) {
        case GameSettings::Kind::Flag:
            return "true or false";
        case GameSettings::Kind::Whole:
            // Cast to an integer because std::to_string writes a floating-point 100 as
            // "100.000000".
            return "a whole number from " + std::to_string(static_cast<long long>(s.min)) + " to " +
                   std::to_string(static_cast<long long>(s.max)) +
                   (s.step != 1 ? " in steps of " + std::to_string(static_cast<long long>(s.step)) : "");
        case GameSettings::Kind::Fraction:
            return "a number from " + Json(s.min).dump() + " to " + Json(s.max).dump();
        case GameSettings::Kind::Choice: {
            std::string words;
            for (const char* c : s.choices) words += std::string(words.empty() ? "" : ", ") + c;
            return "one of " + words;
        }
        case GameSettings::Kind::Key: {
            // An empty choice list is what tells a keyboard binding from a pad button's;
            // IsKeyBinding uses the same test.
            if (s.choices.empty()) return "the name of a key (\"Space\", \"LeftShift\", \"Q\")";
            std::string words;
            for (const char* c : s.choices) words += std::string(words.empty() ? "" : ", ") + c;
            return "a pad button: one of " + words;
        }
    }
    return {};
}

// Why `value` cannot be this setting's, if it cannot.
std::optional<std::string> Check(const GameSettings::Setting& s, const Json& value) {
    // Stays false unless a case accepts the value, so a wrong JSON type is refused. Each get comes
    // after its type test, because get throws on a mismatch.
    bool ok = false;
    switch (s.kind) {
        case GameSettings::Kind::Flag:
            ok = value.is_boolean();
            break;
        case GameSettings::Kind::Whole:
            // Steps are counted from min: for textSize, 150 leaves fmod(50, 25) = 0 and passes,
            // while 110 leaves 10 and is refused. A number written as 150.0 is not an integer to
            // the JSON type and is refused too.
            ok = value.is_number_integer() && value.get<double>() >= s.min && value.get<double>() <= s.max &&
                 std::fmod(value.get<double>() - s.min, s.step) == 0;
            break;
        case GameSettings::Kind::Fraction:
            ok = value.is_number() && value.get<double>() >= s.min && value.get<double>() <= s.max;
            break;
        case GameSettings::Kind::Choice:
            if (value.is_string())
                for (const char* c : s.choices) ok = ok || value.get<std::string>() == c;
            break;
        case GameSettings::Kind::Key:
            if (!value.is_string()) break;
            if (!s.choices.empty()) {
                for (const char* c : s.choices) ok = ok || value.get<std::string>() == c;
            } else {
                // A key the game has, but neither a pad button nor one the game keeps for
                // itself (Escape asks to quit, the F keys and Enter run the window).
                const engine::KeyCode k = engine::KeyCodeFromName(value.get<std::string>());
                // These tests go by position in KeyCode: keyboard keys before PadSouth, F1 to F12
                // in one run. Reordering the enum changes which keys can be bound.
                ok = k != engine::KeyCode::None && k < engine::KeyCode::PadSouth &&
                     k != engine::KeyCode::Escape && k != engine::KeyCode::Return &&
                     (k < engine::KeyCode::F1 || k > engine::KeyCode::F12);
            }
            break;
    }
    if (ok) return std::nullopt;
    return "takes " + Describe(s) + ", got " + engine::Excerpt(value);
}

// A command-line word as the setting's kind: "150" for a whole number, "off" for a flag.
std::optional<Json> FromWord(const GameSettings::Setting& s, const std::string& word) {
    // Only the JSON type is settled here, and Check still has to pass the result. For a whole
    // number, "150.5" parses and is then refused by Check, while a word that is not JSON, such as
    // "big", gives nullopt at once.
    switch (s.kind) {
        case GameSettings::Kind::Flag:
            if (word == "true" || word == "on" || word == "1") return Json(true);
            if (word == "false" || word == "off" || word == "0") return Json(false);
            return std::nullopt;
        case GameSettings::Kind::Whole:
        case GameSettings::Kind::Fraction:
            try {
                return engine::ParseJson(word);
            } catch (const engine::JsonTextError&) {
                return std::nullopt;
            }
        case GameSettings::Kind::Choice:
        case GameSettings::Kind::Key:
            // Taken as plain text, so the word needs no JSON quotes on the command line; Check
            // compares it with the choices or key names.
            return Json(word);
    }
    return std::nullopt;
}

bool IsKeyBinding(const GameSettings::Setting& s) {
    return s.kind == GameSettings::Kind::Key && s.choices.empty();
}

bool SaveNow(std::string* error) {
    State& st = Current();
    // Not saving counts as success, so callers report only real write failures. What gets written
    // is fromFile alone: command-line overrides stay out of the file.
    if (!st.saving) return true;
    return engine::WriteSettingsFile(st.path, GameSettings::kVersion, st.fromFile, error);
}

}  // namespace

const std::vector<GameSettings::Setting>& GameSettings::Table() {
    // Key defaults must differ among the keyboard rows and among the pad rows, because Load()
    // falls back on them when bindings clash and Apply() uses them as map keys. Value() hands out
    // a default without a Check, so a new row's default must fit its own kind and range. The
    // optional fields at the end go by position: assist, label, recorded, step.
    static const std::vector<Setting> table = {
        {"quality",
         Kind::Choice,
         0,
         0,
         {"auto", "low", "medium", "high"},
         "auto",
         "shadows and detail (auto: high on a desktop, low on a phone)"},
        {"masterVolume", Kind::Fraction, 0, 1, {}, 1.0, "the volume of every sound, 0 to 1"},
        {"textSize",
         Kind::Whole,
         100,
         200,
         {},
         100,
         "the size of the HUD's and menus' text, in percent: 100, 125, 150, 175 or 200",
         false,
         "",
         false,
         25},
        {"palette",
         Kind::Choice,
         0,
         0,
         {"default", "deuteranopia", "protanopia", "tritanopia", "high-contrast"},
         "default",
         "the colours of the HUD's bars, buttons and prey arrow, for each kind of colour vision"},
        // The controls: one key each for the keyboard's actions, one button each for the pad's.
        {"key.forward", Kind::Key, 0, 0, {}, "W", "the key that walks forward (the up arrow too)"},
        {"key.back", Kind::Key, 0, 0, {}, "S", "the key that walks back (the down arrow too)"},
        {"key.left", Kind::Key, 0, 0, {}, "A", "the key that turns left (the left arrow too)"},
        {"key.right", Kind::Key, 0, 0, {}, "D", "the key that turns right (the right arrow too)"},
        {"key.run", Kind::Key, 0, 0, {}, "LeftShift", "the key that runs, with forward"},
        {"key.jump", Kind::Key, 0, 0, {}, "Space", "the key that jumps (the rex: bites)"},
        {"key.crouch", Kind::Key, 0, 0, {}, "LeftControl", "the key that crouches"},
        {"key.growl", Kind::Key, 0, 0, {}, "E", "the key that growls"},
        // The pad's face buttons by place: south (A on most pads), east, west, north.
        {"pad.jump",
         Kind::Key,
         0,
         0,
         {"PadSouth", "PadEast", "PadWest", "PadNorth"},
         "PadSouth",
         "the pad button that jumps (the rex: bites)"},
        {"pad.growl",
         Kind::Key,
         0,
         0,
         {"PadSouth", "PadEast", "PadWest", "PadNorth"},
         "PadEast",
         "the pad button that growls"},
        {"pad.attack",
         Kind::Key,
         0,
         0,
         {"PadSouth", "PadEast", "PadWest", "PadNorth"},
         "PadWest",
         "the pad button of the attack move"},
        // Toggle: a press of the run key (or the pad's shoulder) starts running, the next stops it.
        {"run",
         Kind::Choice,
         0,
         0,
         {"hold", "toggle"},
         "hold",
         "run while the run key is held, or press it once to run and again to stop",
         false,
         "",
         true},
        {"ads",
         Kind::Flag,
         0,
         0,
         {},
         true,
         "ask the ad networks for ads (off: every request answers no fill)"},
        {"soundCues",
         Kind::Choice,
         0,
         0,
         {"auto", "on", "off"},
         "auto",
         "markers at the screen's edge for what is heard (auto: while the sound is off)"},
        {"longerClock",
         Kind::Flag,
         0,
         0,
         {},
         false,
         "assist: the level clock runs 1.5 times as long",
         true,
         "LONGER CLOCK"},
        {"slowerEnemies",
         Kind::Flag,
         0,
         0,
         {},
         false,
         "assist: enemy dinosaurs chase at 60 % of their speed",
         true,
         "SLOWER ENEMIES"},
        {"aimHelp",
         Kind::Flag,
         0,
         0,
         {},
         false,
         "assist: the dinosaur turns toward a locked prey while not steered",
         true,
         "AIM HELP"},
    };
    return table;
}

const GameSettings::Setting* GameSettings::Find(std::string_view name) {
    for (const Setting& s : Table())
        if (name == s.name) return &s;
    return nullptr;
}

void GameSettings::Reset() {
    // The overrides, the path, the saving flag and the assist lock go too, not just the file's
    // entries.
    Current() = State{};
    ++Changes();
}

unsigned GameSettings::Generation() {
    return Changes();
}

void GameSettings::Load(const std::string& path) {
    Reset();
    State& st = Current();
    st.path = path;
    // Without a path, saving stays false and the settings keep their defaults until something
    // overrides or sets them.
    if (path.empty()) return;
    engine::SettingsFileContents read = engine::ReadSettingsFile(path, kVersion);
    for (const std::string& line : read.problems) engine::Log(line);
    st.saving = !read.readOnly;
    // A bad entry costs only itself: it is logged and not copied, so its setting falls through to
    // the default and a later save does not pass the entry on.
    for (const auto& [name, value] : read.values.items()) {
        const Setting* s = Find(name);
        if (!s) {
            engine::Log(path + ": entry \"" + name + "\": no such setting; it is left out");
            continue;
        }
        if (auto why = Check(*s, value)) {
            engine::Log(path + ": entry \"" + name + "\": " + *why + "; the default " + s->byDefault.dump() +
                        " is used");
            continue;
        }
        st.fromFile[name] = value;
    }
    // Two actions on one key cannot both work: the file's bindings of that kind give way to
    // the defaults, which never share a key.
    for (const Setting& s : Table()) {
        if (s.kind != Kind::Key) continue;
        // Overrides are empty at this point, so Value() is the file's entry or the default. An
        // action the file leaves out counts as well: a file with only key.run = "Space" clashes
        // with key.jump's default, and key.run gives way. The contains test skips the side that
        // has no entry to drop.
        if (const Setting* other = BoundTo(s.name, Value(s.name)); other && st.fromFile.contains(s.name)) {
            engine::Log(path + ": entry \"" + s.name + "\": " + Value(s.name).dump() + " is also \"" +
                        other->name + "\"; the default bindings of the " +
                        (IsKeyBinding(s) ? "keys" : "pad buttons") + " are used");
            // The whole group goes, not only the clashing pair, since putting one action back on
            // its default could collide with a third binding. A clash among the keys leaves the
            // pad buttons alone, and the reverse.
            for (const Setting& t : Table())
                if (t.kind == Kind::Key && IsKeyBinding(t) == IsKeyBinding(s)) st.fromFile.erase(t.name);
        }
    }
}

std::optional<std::string> GameSettings::Override(std::string_view assignment) {
    const size_t eq = assignment.find('=');
    // The first '=' splits name from value. An empty name is refused here; an empty value is left
    // to the checks below.
    if (eq == std::string_view::npos || eq == 0)
        return "--set takes NAME=VALUE, got \"" + std::string(assignment) + "\"";
    const std::string name(assignment.substr(0, eq));
    const std::string word(assignment.substr(eq + 1));
    const Setting* s = Find(name);
    if (!s) {
        std::string names;
        for (const Setting& t : Table()) names += std::string(names.empty() ? "" : ", ") + t.name;
        return "--set: no setting named \"" + name + "\"; the settings are " + names;
    }
    std::optional<Json> value = FromWord(*s, word);
    if (!value) return "--set " + name + " takes " + Describe(*s) + ", got \"" + word + "\"";
    if (auto why = Check(*s, *value)) return "--set " + name + " " + *why;
    // Compared with the bindings in force now, earlier overrides included: key.jump=Q followed by
    // key.run=Space passes, because Space is free by then.
    if (const Setting* other = BoundTo(name, *value))
        return "--set " + name + ": " + word + " is already \"" + other->name + "\"'s; change that one too";
    Current().overrides[name] = *value;
    ++Changes();
    return std::nullopt;
}

std::optional<std::string> GameSettings::Set(std::string_view name, const Json& value) {
    const Setting* s = Find(name);
    if (!s) return "no setting named \"" + std::string(name) + "\"";
    if (auto why = Check(*s, value)) return std::string(name) + " " + *why;
    State& st = Current();
    // Check has already passed and BoundTo answers only for key settings, so the value is a string
    // here and get does not throw.
    if (const Setting* other = BoundTo(s->name, value))
        return value.get<std::string>() + " is already " + other->meaning + " (\"" + other->name +
               "\"): change that one first";
    // A locked setting still accepts the value it already has, so writing it back is no error.
    if (Locked(s->name) && value != Value(s->name))
        return std::string(s->name) + " stays as it was while a recording is made or replayed";
    st.fromFile[s->name] = value;
    // The player's own change wins over what the command line said for this run.
    st.overrides.erase(s->name);
    ++Changes();
    std::string error;
    // The new value is in force by now, so a failed write is only logged and Set() still reports
    // success.
    if (!SaveNow(&error) && !st.saveFailureLogged) {
        st.saveFailureLogged = true;
        engine::Log(error + "; settings changed from now on last only until the game closes");
    }
    return std::nullopt;
}

const Json& GameSettings::Value(std::string_view name) {
    const Setting* s = Find(name);
    // Callers name settings of the table; a misspelt name is a programming error.
    if (!s) throw std::logic_error("GameSettings: no setting named " + std::string(name));
    // The returned reference points into the state or the table. Erasing that entry, or a Reset(),
    // leaves it dangling, so copy a value that must outlast a change.
    const State& st = Current();
    if (auto it = st.overrides.find(s->name); it != st.overrides.end()) return *it;
    if (auto it = st.fromFile.find(s->name); it != st.fromFile.end()) return *it;
    return s->byDefault;
}

bool GameSettings::Overridden(std::string_view name) {
    return Current().overrides.contains(std::string(name));
}

Json GameSettings::ToJson() {
    Json out = Json::object();
    // Lists the settings as they stand, with file entries, overrides and defaults merged, so it is
    // not a copy of what the file holds.
    for (const Setting& s : Table()) out[s.name] = Value(s.name);
    return out;
}

const std::string& GameSettings::Path() {
    return Current().path;
}

bool GameSettings::Saving() {
    return Current().saving;
}

std::string GameSettings::AssistsOn() {
    std::string names;
    // Relies on the assists being Flag settings. With longerClock and aimHelp on, the result is
    // "LONGER CLOCK, AIM HELP"; with none on it is empty.
    for (const Setting& s : Table())
        if (s.assist && Flag(s.name)) names += std::string(names.empty() ? "" : ", ") + s.label;
    return names;
}

Json GameSettings::Assists() {
    Json out = Json::object();
    for (const Setting& s : Table())
        if (s.assist) out[s.name] = Value(s.name);
    return out;
}

void GameSettings::UseAssists(const Json& recorded) {
    for (const Setting& s : Table()) {
        if (!s.assist) continue;
        auto it = recorded.find(s.name);
        // Going into the overrides, the recorded assists outrank the player's own without altering
        // the layer that is saved. An assist that is absent from the recording, or fails Check, is
        // forced to its default and not left at the player's choice.
        Current().overrides[s.name] =
            it != recorded.end() && Check(s, *it) == std::nullopt ? *it : s.byDefault;
    }
    ++Changes();
}

void GameSettings::LockAssists(bool locked) {
    Current().assistsLocked = locked;
}

bool GameSettings::AssistsLocked() {
    return Current().assistsLocked;
}

bool GameSettings::Locked(std::string_view name) {
    const Setting* s = Find(name);
    // An unknown name counts as not locked. UseAssists() writes the overrides directly, so the
    // lock does not hold it back.
    return s && (s->assist || s->recorded) && Current().assistsLocked;
}

void GameSettings::Apply() {
    const std::string quality = Choice("quality");
    if (quality == "auto") {
        // A quality chosen before (F4, or the screen) gives way to the device's own again
        // (a phone's or a browser's is Low); the renderer picks it when it starts.
        if (engine::RenderSettings::qualityChosen)
            engine::RenderSettings::quality = engine::RenderSettings::deviceQuality;
        engine::RenderSettings::qualityChosen = false;
    } else {
        // Check admits only the listed choices, so what remains after "low" and "medium" is
        // "high".
        engine::RenderSettings::SetQuality(quality == "low"      ? engine::RenderQuality::Low
                                           : quality == "medium" ? engine::RenderQuality::Medium
                                                                 : engine::RenderQuality::High);
    }
    engine::AudioListener::masterVolume = Fraction("masterVolume");
    engine::AdsServices::adsOn = Flag("ads");
    // Turns percent into a factor: 150 becomes 1.5.
    engine::Text::sizeScale = static_cast<float>(Whole("textSize")) / 100.0f;
    std::map<engine::KeyCode, engine::KeyCode> bindings;
    // Maps each binding's default key to the chosen one: with key.jump on "Q" the entry is Space
    // to Q, and an untouched key.run maps LeftShift to itself. Two settings sharing a default
    // would overwrite each other's entry.
    for (const Setting& s : Table())
        if (s.kind == Kind::Key)
            bindings[engine::KeyCodeFromName(s.byDefault.get<std::string>())] =
                engine::KeyCodeFromName(Choice(s.name));
    engine::KeyBindings::Set(bindings);
}

const GameSettings::Setting* GameSettings::BoundTo(std::string_view setting, const Json& key) {
    const Setting* s = Find(setting);
    // Other kinds get nullptr, so Override() and Set() can ask about any setting without testing
    // its kind first.
    if (!s || s->kind != Kind::Key) return nullptr;
    // Keyboard keys are compared with keyboard keys and pad buttons with pad buttons. The setting
    // itself is skipped, so binding it to the key it already has is no clash. The first match in
    // table order is returned.
    for (const Setting& t : Table())
        if (t.kind == Kind::Key && IsKeyBinding(t) == IsKeyBinding(*s) && setting != t.name &&
            Value(t.name) == key)
            return &t;
    return nullptr;
}

void GameSettings::ResetBindings() {
    State& st = Current();
    for (const Setting& s : Table()) {
        if (s.kind != Kind::Key) continue;
        // Both layers must go, because an override left behind would still hide the default.
        st.fromFile.erase(s.name);
        st.overrides.erase(s.name);
    }
    ++Changes();
    std::string error;
    if (!SaveNow(&error)) engine::Log(error);
    // Runs even when the save failed, since the defaults are in force in memory either way.
    Apply();
}

void GameSettings::StopSaving() {
    // Later changes still count for this run, but SaveNow returns without writing. Only another
    // Load() can turn saving on again.
    Current().saving = false;
}
