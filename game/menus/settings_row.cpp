/*
 * Converts between a setting's value, a slider position and display words, and keeps the row in
 * step with GameSettings. OnEnable shapes the slider and places it; Update then compares the
 * slider with shown_ and sends a move through ValueAt to GameSettings::Set. Position runs the
 * other way, when the row opens and when a refused change is put back. The static conversions
 * throw for an unknown setting name, while OnEnable and Update check the name first and do
 * nothing.
 */
#include "game/menus/settings_row.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/core/game_settings.h"

SAURHUNT_REFLECT(SettingsRow) {
    t.Field("setting", &SettingsRow::setting);
    t.Field("slider", &SettingsRow::slider);
    t.Field("valueText", &SettingsRow::valueText);
    t.Field("messageText", &SettingsRow::messageText);
}

using Kind = GameSettings::Kind;

namespace {
const GameSettings::Setting& Entry(std::string_view name) {
    const GameSettings::Setting* s = GameSettings::Find(name);
    if (!s) throw std::logic_error("SettingsRow: no setting named " + std::string(name));
    return *s;
}
}  // namespace

float SettingsRow::Position(std::string_view setting, const engine::Json& value) {
    const GameSettings::Setting& s = Entry(setting);
    switch (s.kind) {
        case Kind::Flag:
            return value.get<bool>() ? 1.0f : 0.0f;
        case Kind::Whole:
            // Counts steps up from the minimum: with a minimum of 50 and a step of 10, the value
            // 80 sits at place 3.
            return static_cast<float>((value.get<double>() - s.min) / s.step);
        case Kind::Fraction:
            return value.get<float>();
        case Kind::Key:
        case Kind::Choice:
            // The place is the index in choices; a value that is not among them falls to place 0.
            for (size_t i = 0; i < s.choices.size(); ++i)
                if (value.get<std::string>() == s.choices[i]) return static_cast<float>(i);
            return 0;
    }
    return 0;
}

engine::Json SettingsRow::ValueAt(std::string_view setting, float position) {
    const GameSettings::Setting& s = Entry(setting);
    switch (s.kind) {
        case Kind::Flag:
            return position >= 0.5f;
        case Kind::Whole:
            // The place is rounded before it is scaled, so the result lies on a step, and then
            // clamped: with 50 to 200 by 10, 3.4 gives 80 and 20 gives 200.
            return static_cast<int>(std::clamp(std::lround(s.min + std::round(position) * s.step),
                                               std::lround(s.min), std::lround(s.max)));
        case Kind::Fraction:
            // Hundredths: the file keeps 0.8, not 0.800000011920929.
            return std::clamp(std::round(static_cast<double>(position) * 100) / 100, s.min, s.max);
        case Kind::Key:
        case Kind::Choice: {
            // The clamp keeps the index inside choices: with four of them, 3.6 rounds to 4 and is
            // held at 3.
            const long last = static_cast<long>(s.choices.size()) - 1;
            return s.choices[static_cast<size_t>(std::clamp(std::lround(position), 0L, last))];
        }
    }
    return s.byDefault;
}

std::string SettingsRow::Words(std::string_view setting, const engine::Json& value) {
    const GameSettings::Setting& s = Entry(setting);
    switch (s.kind) {
        case Kind::Flag:
            return value.get<bool>() ? "ON" : "OFF";
        case Kind::Whole:
            return std::to_string(value.get<int>()) + " %";
        case Kind::Fraction:
            // Rounds instead of truncating, because 0.29 * 100 is just under 29 in binary and
            // would show as 28.
            return std::to_string(static_cast<int>(std::lround(value.get<double>() * 100))) + " %";
        case Kind::Key:
            return value.get<std::string>();
        case Kind::Choice:
            return Upper(value.get<std::string>());
    }
    return {};
}

std::string SettingsRow::Upper(std::string words) {
    // toupper is undefined for negative values, which a plain char can hold, hence the cast.
    for (char& c : words) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return words;
}

void SettingsRow::Shape(engine::Slider& sl, std::string_view setting) {
    const GameSettings::Setting& s = Entry(setting);
    sl.wholeNumbers = s.kind != Kind::Fraction;
    sl.minValue = 0;
    sl.keyStep = 0;
    switch (s.kind) {
        case Kind::Flag:
            sl.maxValue = 1;
            break;
        case Kind::Key:
        case Kind::Choice:
            sl.maxValue = static_cast<float>(s.choices.size()) - 1;
            break;
        case Kind::Whole:
            // One place a step.
            sl.maxValue = static_cast<float>((s.max - s.min) / s.step);
            break;
        case Kind::Fraction:
            sl.minValue = static_cast<float>(s.min);
            sl.maxValue = static_cast<float>(s.max);
            break;
    }
}

void SettingsRow::OnEnable() {
    engine::Slider* sl = slider.Get();
    if (!sl || !GameSettings::Find(setting)) return;
    Shape(*sl, setting);
    sl->SetValueWithoutNotify(Position(setting, GameSettings::Value(setting)));
    // Assists (and the run mode) cannot change while a recording is made or replayed.
    sl->interactable = !GameSettings::Locked(setting);
    Show();
}

// Remembers the slider's place so that Update can tell a move. The words come from the value in
// force, not from the slider.
void SettingsRow::Show() {
    engine::Slider* sl = slider.Get();
    shown_ = sl ? sl->value() : -1;
    if (engine::Text* t = valueText.Get()) t->text = Words(setting, GameSettings::Value(setting));
}

void SettingsRow::Update() {
    engine::Slider* sl = slider.Get();
    if (!sl || !GameSettings::Find(setting) || sl->value() == shown_) return;
    const engine::Json wanted = ValueAt(setting, sl->value());
    // A small move can round to the value already in force, as 0.801 does to 0.8; nothing is set
    // then.
    if (wanted != GameSettings::Value(setting)) {
        // Set returns the reason when it refuses; the slider then goes back to the value in force.
        if (auto why = GameSettings::Set(setting, wanted)) {
            if (engine::Text* m = messageText.Get()) m->text = *why;
            sl->SetValueWithoutNotify(Position(setting, GameSettings::Value(setting)));
        } else {
            GameSettings::Apply();
        }
    }
    // Runs after a refusal too, so the restored place is remembered and not taken for another
    // move.
    Show();
}
