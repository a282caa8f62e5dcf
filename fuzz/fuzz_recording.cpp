// Reading a recording (--replay): any bytes are a recording or one error naming the line;
// nothing else may escape, and nothing may crash. The script a recording carries is parsed
// as a replay parses it.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>

#include "app/recording.h"
#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    try {
        saurhunt::Recording r = saurhunt::Recording::Read(in, "fuzz.rec");
        if (!r.header.scriptName.empty())
            saurhunt::ParseScript(r.header.scriptText, r.header.scriptName, saurhunt::ScriptOrigin::Replay);
    } catch (const saurhunt::ScriptError&) {
    } catch (const std::runtime_error&) {
    }
    return 0;
}
