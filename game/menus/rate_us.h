// RateUS: the five-star rating popup. A star lights itself and those before it, thanks the
// player, sends four and five stars to the game's store page, and closes the popup two
// seconds of game time later.
#pragma once
#include <vector>

#include "platform/core/world.h"

class RateUS : public engine::Component {
    SAURHUNT_COMPONENT(RateUS)
public:
    engine::Handle<engine::GameObject> ThankYou;
    // The lit stars, in order.
    std::vector<engine::Handle<engine::GameObject>> YellowStars;

    void Rate1() { Rate(1); }
    void Rate2() { Rate(2); }
    void Rate3() { Rate(3); }
    void Rate4() { Rate(4); }
    void Rate5() { Rate(5); }

    // The menu's rate button: the popup from its start, no star lit.
    void Open();
    // The popup's "later" button.
    void Close();

    engine::Sequence CloseAfterDelay();

    static constexpr float kCloseSeconds = 2.0f;

private:
    void Rate(int stars);
};
