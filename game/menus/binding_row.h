// BindingRow: one action of the controls table on the settings screen's controls page: its
// caption, the key bound to it and the pad button (where the action has them), each a
// button. Pressing one says "PRESS A KEY" (or "PRESS A BUTTON") and the next key or pad
// button pressed is bound, saved at once; Escape (or the pad's Start or Back) keeps the old
// one; a key another action already has is refused, naming that action, and the row waits on.
#pragma once
#include <string>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"

class BindingRow : public engine::Component {
    SAURHUNT_COMPONENT(BindingRow)
public:
    std::string keySetting;  // GameSettings' key binding ("key.jump"), or empty
    std::string padSetting;  // its pad binding ("pad.jump"), or empty
    engine::Handle<engine::Text> captionText;
    engine::Handle<engine::Text> keyText;
    engine::Handle<engine::Text> padText;
    // Where the row says what to press, what was bound and why a key was refused.
    engine::Handle<engine::Text> messageText;

    // The key and pad buttons' handlers: wait for the next key or pad button.
    void ChooseKey();
    void ChoosePad();
    // Stop waiting, keeping the binding as it was.
    void Cancel();
    bool Waiting() const { return waiting_ != Wait::None; }
    // The row that waits, if one does, stops waiting.
    static void CancelWaiting();

    void OnEnable() override;
    void OnDisable() override;
    // Also shows a binding changed elsewhere (RESET CONTROLS) as it changes.
    void Update() override;

private:
    enum class Wait { None, Key, Pad };
    void BeginWaiting(Wait what);
    void Stop();
    // The key or button pressed this frame that the row waits for, if any.
    engine::KeyCode Pressed() const;
    void Offer(engine::KeyCode key);
    void Show();
    void Say(const std::string& message);
    const std::string& Setting() const { return waiting_ == Wait::Pad ? padSetting : keySetting; }

    Wait waiting_ = Wait::None;
    int64_t startedAt_ = -1;
    // The row waiting for a key: one at a time.
    static inline engine::Handle<BindingRow> current_;
};
