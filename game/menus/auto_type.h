// AutoType: a typewriter for a UI text. A blinking underscore, then the text typed letter by
// letter, a five-second rest, and again from an empty text, until stopped or disabled.
#pragma once
#include <string>

#include "platform/core/world.h"
#include "platform/ui/text.h"

class AutoType : public engine::Component {
    SAURHUNT_COMPONENT(AutoType)
public:
    float letterPause = 0.1f;
    engine::Handle<engine::Text> Typer;
    bool AutoPlay = false;

    void Start() override;

    void StartTyping();
    void StopTyping();

    engine::Sequence TypeText();

    const std::string& message() const { return message_; }

    static constexpr int kBlinkSteps = 9;
    static constexpr float kBlinkSeconds = 0.2f;
    static constexpr float kRestSeconds = 5.0f;

private:
    std::string message_;
    void SetText(const std::string& value);
};
