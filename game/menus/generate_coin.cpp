/*
 * A press loads the coin template, creates a coin and hands its flight to an actor component added
 * on the spot. The score rises as the coin takes off, not when it lands. A failed load sets
 * coinMissing_, after which presses neither fly a coin nor count.
 */
#include "game/menus/generate_coin.h"

#include "game/ui/actor.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/tween/tween.h"

SAURHUNT_REFLECT(GenerateCoin) {
    t.Field("Target", &GenerateCoin::Target);
    t.Field("Score", &GenerateCoin::Score);
    t.Field("_score", &GenerateCoin::_score);
    t.Method("UpdateScore", &GenerateCoin::UpdateScore);
}

void GenerateCoin::Update() {
    if (engine::Input::GetMouseButtonDown(0)) FlyCoin();
}

void GenerateCoin::FlyCoin() {
    if (coinMissing_) return;
    std::shared_ptr<const engine::Template> coin;
    try {
        coin = engine::Resources::LoadTemplate(kCoinTemplate);
    } catch (const std::exception& e) {
        // Said once: every later tap would fail the same way.
        engine::Log(gameObject()->Path() + ": no coin to fly: " + e.what());
        coinMissing_ = true;
        return;
    }
    engine::GameObject* flying = engine::Instantiate(*coin);
    auto* actor = flying->AddComponent<Tandril::Actor::Actor>();
    const engine::Vector3 from = engine::Input::mousePosition();
    engine::GameObject* target = Target.Get();
    // Without a target the coin's flight starts and ends at the pointer, and the press still
    // counts.
    const engine::Vector3 to = target ? engine::Tweens::PositionOf(*target) : from;
    flying->transform()->SetParent(transform(), false);
    actor->DoPositionTween(from, to, kFlightSeconds, 0, engine::Ease::InExpo);
    UpdateScore();
}

void GenerateCoin::UpdateScore() {
    ++_score;
    // The braces are part of the displayed text: from the default of 5, the first press shows {6}.
    if (engine::Text* text = Score.Get()) text->text = "{" + std::to_string(_score) + "}";
}
