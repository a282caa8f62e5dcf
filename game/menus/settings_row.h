// SettingsRow: one line of the settings screen, for one entry of GameSettings' table: its
// caption, a slider (mouse, touch, or the arrows once it has the focus) and the value in
// words. A flag is a slider of two steps, a choice one step a word, a number its range.
// The row shows the value in force when it opens and puts a change into force at once.
#pragma once
#include <string>

#include "platform/core/world.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

class SettingsRow : public engine::Component {
    SAURHUNT_COMPONENT(SettingsRow)
public:
    std::string setting;  // the name in GameSettings' table
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Text> valueText;
    // Where a refused change says why (the screen's message line).
    engine::Handle<engine::Text> messageText;

    void OnEnable() override;
    void Update() override;

    // The slider's position for a value of the setting, and back.
    static float Position(std::string_view setting, const engine::Json& value);
    static engine::Json ValueAt(std::string_view setting, float position);
    // The value as the row shows it: "ON", "HIGH-CONTRAST", "150 %", "80 %".
    static std::string Words(std::string_view setting, const engine::Json& value);
    // Words in the screen's capitals ("left shift" -> "LEFT SHIFT").
    static std::string Upper(std::string words);
    // The slider's range and step for the setting.
    static void Shape(engine::Slider& s, std::string_view setting);

private:
    void Show();
    float shown_ = -1;
};
