// The script parser: any text is a script or one ScriptError naming the line; nothing else
// may escape, and nothing may crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        saurhunt::ParseScript(text, "fuzz.script");
    } catch (const saurhunt::ScriptError&) {
    }
    return 0;
}
