// Placeholder until the UI event system lands in this folder (it replaces this file).
#include "platform/ui/script_click.h"

namespace engine {
bool ScriptClick(GameObject&, std::string& whyNot) {
    whyNot = "the UI event system is not built yet";
    return false;
}
}  // namespace engine
