// GenerateCoin: a tap effect. Each press of the primary pointer button flies a coin (the
// "coin" template) from the pointer to the target over one second and counts it.
#pragma once
#include <string>

#include "platform/core/world.h"
#include "platform/ui/text.h"

class GenerateCoin : public engine::Component {
    SAURHUNT_COMPONENT(GenerateCoin)
public:
    engine::Handle<engine::GameObject> Target;
    engine::Handle<engine::Text> Score;
    int _score = 5;

    void Update() override;
    void UpdateScore();

    static inline const std::string kCoinTemplate = "menus/coin";
    static constexpr float kFlightSeconds = 1.0f;

private:
    bool coinMissing_ = false;
    void FlyCoin();
};
