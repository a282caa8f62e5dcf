/*
 * Types one message over and over into a UI text. Start takes the message from the text itself and
 * then blanks it, so the scene's own wording is what gets typed. StartTyping launches the TypeText
 * coroutine, whose last act is to call StartTyping again; StopTyping ends that cycle by stopping
 * the coroutines and hiding the text.
 */
#include "game/menus/auto_type.h"

#include "platform/ui/text_fit.h"

SAURHUNT_REFLECT(AutoType) {
    t.Field("letterPause", &AutoType::letterPause);
    t.Field("Typer", &AutoType::Typer);
    t.Field("AutoPlay", &AutoType::AutoPlay);
    t.Method("StartTyping", &AutoType::StartTyping);
    t.Method("StopTyping", &AutoType::StopTyping);
}

void AutoType::SetText(const std::string& value) {
    if (engine::Text* text = Typer.Get()) text->text = value;
}

void AutoType::Start() {
    if (engine::Text* text = Typer.Get()) message_ = text->text;
    SetText("");
    if (AutoPlay) StartTyping();
}

void AutoType::StartTyping() {
    if (engine::Text* text = Typer.Get()) text->gameObject()->SetActive(true);
    SetText("");
    StartCoroutine(TypeText());
}

void AutoType::StopTyping() {
    StopAllCoroutines();
    if (engine::Text* text = Typer.Get()) {
        text->typing.clear();
        text->gameObject()->SetActive(false);
    }
}

// Even steps show the underscore, odd ones nothing: of 9 steps five are lit, 9 x 0.2 = 1.8 seconds
// in all.
engine::Sequence AutoType::TypeText() {
    for (int step = 0; step < kBlinkSteps; ++step) {
        SetText(step % 2 == 0 ? "_" : "");
        co_await engine::WaitForSeconds(kBlinkSeconds);
    }
    SetText("");
    // Laid out as the whole message: a word that will not fit its line starts the next one
    // as it begins.
    if (engine::Text* text = Typer.Get()) text->typing = message_;
    // Counts from 1 up to and including the size, so the last pass shows the whole message; an
    // empty message skips the loop.
    for (size_t shown = 1; shown <= message_.size(); ++shown) {
        if (engine::Text* text = Typer.Get()) text->text = engine::text_fit::TypedSoFar(*text, shown);
        co_await engine::NextFrame();
        co_await engine::WaitForSeconds(letterPause);
    }
    if (engine::Text* text = Typer.Get()) text->typing.clear();
    co_await engine::WaitForSeconds(kRestSeconds);
    StartTyping();
}
