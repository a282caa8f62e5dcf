/*
 * Runs one round of the rating popup: Open clears the last round and shows the popup, a star
 * method calls Rate, and Rate starts the coroutine that hides it again.
 */
#include "game/menus/rate_us.h"

#include "game/menus/store_pages.h"

SAURHUNT_REFLECT(RateUS) {
    t.Field("ThankYou", &RateUS::ThankYou);
    t.Field("YellowStars", &RateUS::YellowStars);
    t.Method("Rate1", &RateUS::Rate1);
    t.Method("Rate2", &RateUS::Rate2);
    t.Method("Rate3", &RateUS::Rate3);
    t.Method("Rate4", &RateUS::Rate4);
    t.Method("Rate5", &RateUS::Rate5);
    t.Method("Open", &RateUS::Open);
    t.Method("Close", &RateUS::Close);
    t.Method("CloseAfterDelay", &RateUS::CloseAfterDelay);
}

void RateUS::Rate(int stars) {
    if (engine::GameObject* thanks = ThankYou.Get()) thanks->SetActive(true);
    // The second bound covers a list of fewer than five stars: with three entries, Rate(5) lights
    // indices 0 to 2.
    for (int i = 0; i < stars && i < static_cast<int>(YellowStars.size()); ++i)
        if (engine::GameObject* star = YellowStars[i].Get()) star->SetActive(true);
    StartCoroutine(CloseAfterDelay());
    if (stars >= 4) StorePages::Open(StorePages::Settings().storePage, "Store page");
}

engine::Sequence RateUS::CloseAfterDelay() {
    co_await engine::WaitForSeconds(kCloseSeconds);
    gameObject()->SetActive(false);
}

void RateUS::Open() {
    if (engine::GameObject* thanks = ThankYou.Get()) thanks->SetActive(false);
    for (auto& star : YellowStars)
        if (engine::GameObject* s = star.Get()) s->SetActive(false);
    // Shown last, so the popup appears already cleared.
    gameObject()->SetActive(true);
}

void RateUS::Close() {
    gameObject()->SetActive(false);
}
