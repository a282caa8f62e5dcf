// The runner's `click PATH`: a click on an object as a player would make it, through the UI
// event system (only a visible, interactable, unblocked button takes it).
#pragma once
#include <string>

namespace engine {
class GameObject;

// True when the click reached a button; otherwise `whyNot` says what stopped it.
bool ScriptClick(GameObject& target, std::string& whyNot);
}  // namespace engine
