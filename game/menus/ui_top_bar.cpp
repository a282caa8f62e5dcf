/*
 * Copies three stored numbers into the header's texts through one shared lambda, skipping a text
 * that is not set. The coins come from TOTAL_STARS, the balance the shop spends from.
 */
#include "game/menus/ui_top_bar.h"

#include "game/core/app_constants.h"
#include "platform/prefs/player_prefs.h"

SAURHUNT_REFLECT(UITopBar) {
    t.Field("score", &UITopBar::score);
    t.Field("coins", &UITopBar::coins);
    t.Field("Health", &UITopBar::Health);
}

void UITopBar::Refresh() {
    const auto show = [](engine::Handle<engine::Text>& text, const std::string& key) {
        if (engine::Text* t = text.Get()) t->text = std::to_string(engine::PlayerPrefs::GetInt(key));
    };
    show(score, AppConstants::SCORES);
    show(coins, AppConstants::TOTAL_STARS);
    show(Health, AppConstants::GamePlayHealth);
}
