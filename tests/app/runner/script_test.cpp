// Script parsing: frames, commands and the one-line errors.
#include "app/script.h"

#include <gtest/gtest.h>

#include "app/script_verbs.h"

using saurhunt::AxisArgs;
using saurhunt::LogArgs;
using saurhunt::MemberArgs;
using saurhunt::ParseScript;
using saurhunt::ScriptError;

namespace {

// Eight lines give six commands, as the comment and the blank line give none. The frames in file
// order are 10, 10+5=15, 15+0=15, 2, 3 and 4. An absolute frame may go back in time, and sorting
// then gives 2, 3, 4, 10, 15, 15.
TEST(ScriptParse, FramesAreAbsoluteOrRelativeToTheLineBefore) {
    auto cmds = ParseScript(
        "# warm up\n"
        "@10 axis Vertical 1\n"
        "+5 key LeftShift down\n"
        "\n"
        "+0 axis Mouse X -0.5   \n"
        "@2 set /GameManager GameManager.selectedGun 2\n"
        "@3 call /Canvas/HUD/Run dilo_cs.PlayerRun\n"
        "@4 log hello world  \n");
    ASSERT_EQ(cmds.size(), 6u);
    // Sorted by frame, lines at the same frame keep their order.
    EXPECT_EQ(cmds[0].frame, 2);
    // The set argument is split at the dot into component and member, and the value is read as
    // JSON, so it compares equal to the number 2 and not to a string.
    EXPECT_EQ(cmds[0].args<MemberArgs>().component, "GameManager");
    EXPECT_EQ(cmds[0].args<MemberArgs>().member, "selectedGun");
    EXPECT_EQ(cmds[0].args<MemberArgs>().value, 2);
    EXPECT_EQ(cmds[1].name(), "call");
    // The space between the words is kept, while those at the end of the line are dropped.
    EXPECT_EQ(cmds[2].args<LogArgs>().text, "hello world");
    EXPECT_EQ(cmds[3].frame, 10);
    EXPECT_EQ(cmds[4].frame, 15);
    EXPECT_EQ(cmds[5].frame, 15);
    // An axis name may contain a space: the last word is the value and what stands before it is
    // the name. This entry coming after the key command also shows that equal frames keep their
    // file order.
    EXPECT_EQ(cmds[5].args<AxisArgs>().axis, "Mouse X");
    EXPECT_FLOAT_EQ(cmds[5].args<AxisArgs>().value, -0.5f);
}

// The message is the full text of the error. It begins with "script" because that is the name used
// when ParseScript is given none.
struct BadLine {
    const char* script;
    const char* message;
};

class ScriptErrorTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(ScriptErrorTest, NamesTheLineAndWhatIsWrong) {
    try {
        ParseScript(GetParam().script);
        // Reached only if nothing was thrown. An exception of another type is not caught here, and
        // the test framework reports it as a failure.
        FAIL() << "expected an error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptErrorTest,
    ::testing::Values(
        BadLine{"@0 jump\n", "script:1: unknown command \"jump\""},
        BadLine{"# c\n\n10 quit\n", "script:3: a line starts with @FRAME or +FRAMES, got \"10\""},
        BadLine{"@x quit\n", "script:1: a line starts with @FRAME or +FRAMES, got \"@x\""},
        BadLine{"@0 key Q2 down\n", "script:1: unknown key \"Q2\""},
        BadLine{"@0 key W sideways\n", "script:1: usage: key NAME down|up"},
        BadLine{"@0 axis Horizontal fast\n", "script:1: usage: axis NAME VALUE (a number)"},
        BadLine{"@0 mouse 4 down\n", "script:1: mouse button must be 0, 1 or 2"},
        BadLine{"@0 set /A B.c {bad\n", "script:1: not valid JSON: {bad"},
        BadLine{"@0 set /A field 1\n", "script:1: expected Component.field, got \"field\""},
        BadLine{"@0 click Canvas/Button\n", "script:1: usage: click /PATH"},
        BadLine{"@0 prefs COINS lots\n", "script:1: usage: prefs KEY INT"},
        BadLine{"@0 timescale -1\n", "script:1: usage: timescale VALUE (0 or more)"},
        BadLine{"@0 quit now\n", "script:1: unexpected \"now\" after quit"},
        BadLine{"@5\n", "script:1: missing command after the frame"},
        BadLine{"@0 prefs \xff\xfe 1\n", "script:1: prefs key \"\\xff\\xfe\" is not printable text (UTF-8)"},
        BadLine{"@0 fl\x01y\n", "script:1: unknown command \"fl\\x01y\""}));

// A recording's script may name files only inside the run's folder (and the assets
// folder): absolute paths and ".." are bad lines there; the user's own script may name any.
TEST(ScriptParse, AReplayedScriptNamesFilesOnlyInsideItsFolders) {
    // The path "ads/../../../x.json" goes down one folder and up three, so it shows that ".." is
    // also caught in the middle of a path and not just at its start.
    struct Case {
        const char* line;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {"@0 dump out.json\n", nullptr},
        {"@0 dump dumps/out.json\n", nullptr},
        {"@0 ads settings ads/test_network.json\n", nullptr},
        {"@1 dump /home/player/.bashrc\n",
         "rec: script s:1: a replayed script reads and writes only inside the run's folder: the dump "
         "\"/home/player/.bashrc\" is an absolute path"},
        {"@1 dump ../../x.json\n",
         "rec: script s:1: a replayed script reads and writes only inside the run's folder: the dump "
         "\"../../x.json\" climbs out with \"..\""},
        {"@0 ads settings /etc/passwd\n",
         "rec: script s:1: a replayed script reads and writes only inside the run's folder: the ad settings "
         "\"/etc/passwd\" is an absolute path"},
        {"@0 ads settings ads/../../../x.json\n",
         "rec: script s:1: a replayed script reads and writes only inside the run's folder: the ad settings "
         "\"ads/../../../x.json\" climbs out with \"..\""},
    };
    for (const Case& c : cases) {
        // The same line is parsed twice. With the default origin even the absolute and climbing
        // paths must pass, so the refusals below come from the Replay origin alone.
        EXPECT_NO_THROW(ParseScript(c.line, "s")) << "the user's own script: " << c.line;
        try {
            // The name passed here opens the message as it stands, which gives "rec: script s:1:".
            // Parsing alone refuses the path, before any command has run.
            ParseScript(c.line, "rec: script s", saurhunt::ScriptOrigin::Replay);
            EXPECT_EQ(c.message, nullptr) << c.line;
        } catch (const ScriptError& e) {
            EXPECT_STREQ(e.what(), c.message ? c.message : "(accepted)");
        }
    }
}

TEST(ScriptParse, ErrorsNameTheScriptFile) {
    try {
        ParseScript("@0 quit\n@1 fly\n", "walk.script");
        FAIL() << "expected an error";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()), "walk.script:2: unknown command \"fly\"");
    }
}

}  // namespace
