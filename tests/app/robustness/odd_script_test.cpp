// Scripts with odd bytes parse or stop with one message naming the line; none crashes.
#include <gtest/gtest.h>

#include <string>

#include "app/script.h"

namespace {

// Feeds the parser scripts with stray bytes, a huge line or huge frame numbers. A case either
// parses without throwing or throws a ScriptError whose text contains the expected part, here the
// line blamed.
struct OddScript {
    const char* name;
    // A std::string can hold a NUL inside the script; such literals pass their length, 19 or 15
    // bytes, or the copy would end at the NUL.
    std::string text;
    const char* error;  // nullptr: parses
};

class OddScriptTest : public ::testing::TestWithParam<OddScript> {};

TEST_P(OddScriptTest, ParsesOrNamesTheLine) {
    const OddScript& c = GetParam();
    if (!c.error) {
        EXPECT_NO_THROW(saurhunt::ParseScript(c.text));
        return;
    }
    try {
        saurhunt::ParseScript(c.text);
        FAIL() << "expected an error";
    } catch (const saurhunt::ScriptError& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OddScriptTest,
    ::testing::Values(OddScript{"CrlfLineEnds", "@0 key W down\r\n@1 quit\r\n", nullptr},
                      OddScript{"NulInALogLine", std::string("@0 log a\0b\n@1 quit\n", 19), nullptr},
                      OddScript{"VeryLongLine", "@0 log " + std::string(1 << 20, 'x') + "\n", nullptr},
                      OddScript{"NulInAVerb", std::string("@0 ke\0y W down\n", 15), "script:1:"},
                      OddScript{"FrameTooBig", "@99999999999999999999 quit\n", "script:1:"},
                      OddScript{"StepsPastTheLastFrame",
                                "+9000000000000000000 log a\n+9000000000000000000 quit\n", "script:2:"}),
    [](const ::testing::TestParamInfo<OddScript>& p) { return std::string(p.param.name); });

}  // namespace
