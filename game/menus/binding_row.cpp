#include "game/menus/binding_row.h"

#include "game/core/controls_table.h"
#include "game/core/game_settings.h"
#include "game/menus/settings_row.h"
#include "game/menus/settings_screen.h"
#include "platform/core/time.h"
#include "platform/input/key_bindings.h"
#include "platform/ui/event_system.h"

SAURHUNT_REFLECT(BindingRow) {
    t.Field("keySetting", &BindingRow::keySetting);
    t.Field("padSetting", &BindingRow::padSetting);
    t.Field("captionText", &BindingRow::captionText);
    t.Field("keyText", &BindingRow::keyText);
    t.Field("padText", &BindingRow::padText);
    t.Field("messageText", &BindingRow::messageText);
    t.Method("ChooseKey", &BindingRow::ChooseKey);
    t.Method("ChoosePad", &BindingRow::ChoosePad);
    t.Method("Cancel", &BindingRow::Cancel);
}

using engine::KeyCode;

namespace {

// The binding's key in words ("Left Shift"), from its setting.
std::string Bound(const std::string& setting) {
    return ControlsTable::KeyWords(engine::KeyCodeFromName(GameSettings::Choice(setting)));
}

// A scene's row may name anything: only a key or pad binding of the table is one.
bool IsBinding(const std::string& setting) {
    const GameSettings::Setting* s = GameSettings::Find(setting);
    return s && s->kind == GameSettings::Kind::Key;
}

const char* Caption(const std::string& setting) {
    const ControlsTable::Row* row = ControlsTable::RowOf(setting);
    return row ? row->caption : "";
}

}  // namespace

void BindingRow::ChooseKey() {
    SettingsScreen::PlayClick();
    // A second press of the waiting button stops the wait.
    if (waiting_ == Wait::Key) {
        Cancel();
        return;
    }
    BeginWaiting(Wait::Key);
}

void BindingRow::ChoosePad() {
    SettingsScreen::PlayClick();
    if (waiting_ == Wait::Pad) {
        Cancel();
        return;
    }
    BeginWaiting(Wait::Pad);
}

void BindingRow::BeginWaiting(Wait what) {
    if (!IsBinding(what == Wait::Pad ? padSetting : keySetting)) return;
    if (BindingRow* other = current_.Get(); other && other != this) other->Cancel();
    if (waiting_ != Wait::None) Stop();
    waiting_ = what;
    startedAt_ = engine::Time::frameCount;
    current_ = this;
    // The keys are the row's until it has one: the menus' focus keys rest, and every key
    // stands for itself (not for the action it was given to).
    engine::EventSystem::Current().TakeKeys(this);
    if (what == Wait::Key) engine::KeyBindings::Suspend(true);
    const std::string& setting = Setting();
    if (engine::Text* t = (what == Wait::Pad ? padText : keyText).Get())
        t->text = what == Wait::Pad ? "PRESS A BUTTON" : "PRESS A KEY";
    Say(what == Wait::Pad ? std::string("Press the pad button for ") + Caption(setting) +
                                ", or Start to keep " + Bound(setting) + "."
                          : std::string("Press the key for ") + Caption(setting) +
                                ", or Escape (or tap it again) to keep " + Bound(setting) + ".");
}

void BindingRow::Stop() {
    if (waiting_ == Wait::Key) engine::KeyBindings::Suspend(false);
    waiting_ = Wait::None;
    if (current_.Get() == this) current_ = nullptr;
    engine::EventSystem::Current().ReleaseKeys(this);
    Show();
}

void BindingRow::Cancel() {
    if (waiting_ == Wait::None) return;
    const std::string setting = Setting();
    Stop();
    Say(std::string(Caption(setting)) + " stays on " + Bound(setting) + ".");
}

void BindingRow::CancelWaiting() {
    if (BindingRow* row = current_.Get()) row->Cancel();
}

KeyCode BindingRow::Pressed() const {
    const engine::InputSystem& in = engine::Input::System();
    if (waiting_ == Wait::Pad) {
        for (KeyCode k : {KeyCode::PadSouth, KeyCode::PadEast, KeyCode::PadWest, KeyCode::PadNorth})
            if (in.KeyDown(k)) return k;
        return KeyCode::None;
    }
    // A key of the keyboard (or a script), not one a pad button also holds (its A holds Space).
    for (int i = static_cast<int>(KeyCode::A); i < static_cast<int>(KeyCode::PadSouth); ++i) {
        const auto k = static_cast<KeyCode>(i);
        if (in.KeyDown(k) &&
            (in.Key(k, engine::InputSource::Device) || in.Key(k, engine::InputSource::Script)))
            return k;
    }
    return KeyCode::None;
}

void BindingRow::Offer(KeyCode key) {
    const std::string setting = Setting();
    const engine::Json keyName = engine::KeyName(key);
    if (GameSettings::Value(setting) == keyName) {
        Stop();
        Say(std::string(Caption(setting)) + " stays on " + Bound(setting) + ".");
        return;
    }
    if (const GameSettings::Setting* other = GameSettings::BoundTo(setting, keyName)) {
        const ControlsTable::Row* row = ControlsTable::RowOf(other->name);
        Say(ControlsTable::KeyWords(key) + " is " + (row ? row->caption : other->name) +
            "'s already: press another " + (waiting_ == Wait::Pad ? "button, or Start." : "key, or Escape."));
        return;
    }
    if (auto why = GameSettings::Set(setting, keyName)) {
        // Enter and the F keys stay the game's.
        Say(ControlsTable::KeyWords(key) + " stays the game's: press another key, or Escape.");
        return;
    }
    Stop();
    GameSettings::Apply();
    Say(std::string(Caption(setting)) + " is on " + Bound(setting) + " now.");
}

void BindingRow::Update() {
    if (waiting_ == Wait::None) {
        Show();
        return;
    }
    // The press that opened the wait (Enter, Space, the pad's A) is not the answer.
    if (engine::Time::frameCount == startedAt_) return;
    const engine::InputSystem& in = engine::Input::System();
    if (in.KeyDown(KeyCode::Escape) ||
        (waiting_ == Wait::Pad && (in.KeyDown(KeyCode::PadStart) || in.KeyDown(KeyCode::PadBack)))) {
        Cancel();
        return;
    }
    if (const KeyCode key = Pressed(); key != KeyCode::None) Offer(key);
}

void BindingRow::OnEnable() {
    const ControlsTable::Row* row = ControlsTable::RowOf(keySetting.empty() ? padSetting : keySetting);
    if (engine::Text* t = captionText.Get()) t->text = row ? row->caption : "";
    // A cell without a binding shows what the action is fixed to ("LEFT STICK"), or a dash.
    auto fixed = [](const char* also) { return *also ? SettingsRow::Upper(also) : std::string("-"); };
    if (engine::Text* t = keyText.Get(); t && row && keySetting.empty()) t->text = fixed(row->keyAlso);
    if (engine::Text* t = padText.Get(); t && row && padSetting.empty()) t->text = fixed(row->padAlso);
    Show();
}

void BindingRow::OnDisable() {
    // The screen closed (or its page turned) while waiting: the old binding stays.
    if (waiting_ != Wait::None) Stop();
}

void BindingRow::Show() {
    if (IsBinding(keySetting))
        if (engine::Text* t = keyText.Get(); t && !(waiting_ == Wait::Key))
            t->text = SettingsRow::Upper(Bound(keySetting));
    if (IsBinding(padSetting))
        if (engine::Text* t = padText.Get(); t && !(waiting_ == Wait::Pad))
            t->text = SettingsRow::Upper(Bound(padSetting));
}

void BindingRow::Say(const std::string& message) {
    if (engine::Text* m = messageText.Get()) m->text = message;
}
