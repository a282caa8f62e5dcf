// Every script verb, in the order docs/FORMATS.md lists them.
#include "app/script_verbs.h"

#include <charconv>
#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/script_player.h"
#include "platform/ads/ads_services.h"
#include "platform/ads/test_ad_network.h"
#include "platform/core/application.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/script_click.h"

namespace saurhunt {
namespace {

// --- reading words -----------------------------------------------------------------------

bool ToFloat(const std::string& s, float& out) {
    // stof throws on an empty string as well as on text that is no number; this only answers early
    // for a missing word.
    if (s.empty()) return false;
    try {
        size_t used = 0;
        out = std::stof(s, &used);
        // stof stops at the first character it cannot use, so "1.5x" gives 1.5 with used = 3 of 4
        // and is refused here. A number too large for a float throws and ends in the catch.
        return used == s.size();
    } catch (...) {
        return false;
    }
}

// Reads a whole decimal integer without throwing. from_chars takes no leading space or plus sign,
// so "+5" is refused.
bool ToInt(const std::string& s, long long& out) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: ec catches text with no digits and values beyond long long, while the
    // end pointer catches trailing text such as "12x".
    return ec == std::errc() && p == s.data() + s.size();
}

bool ToDown(const std::string& s, bool& down) {
    // The comma operator stores the state and then returns true, so `down` keeps its old value
    // when the word is neither of the two.
    if (s == "down") return down = true, true;
    if (s == "up") return down = false, true;
    return false;
}

engine::KeyCode KeyWord(ScriptArgs& a) {
    std::string name = a.Word();
    engine::KeyCode key = engine::KeyCodeFromName(name);
    if (key == engine::KeyCode::None) a.Fail("unknown key \"" + ScriptVerbs::Printable(name) + "\"");
    return key;
}

// --- the verbs ---------------------------------------------------------------------------

AxisArgs ParseAxis(ScriptArgs& a) {
    AxisArgs r;
    // The name may hold spaces ("Mouse X"): the value is the last word.
    std::string value = a.LastWord();
    // Taken after LastWord, so what remains is the name: "axis Mouse X 0.5" gives the value 0.5
    // and the axis "Mouse X". Swapping the two reads would put the number into the name.
    r.axis = a.Rest();
    if (r.axis.empty()) a.Fail("usage: axis NAME VALUE");
    if (r.axis.empty() || !ToFloat(value, r.value)) a.Fail("usage: axis NAME VALUE (a number)");
    return r;
}
void RunAxis(ScriptPlayer&, const AxisArgs& r) {
    engine::Input::System().SetAxis(r.axis, r.value);
}

KeyArgs ParseKey(ScriptArgs& a) {
    KeyArgs r;
    r.key = KeyWord(a);
    if (!ToDown(a.Word(), r.down)) a.Fail("usage: key NAME down|up");
    return r;
}
void RunKey(ScriptPlayer&, const KeyArgs& r) {
    engine::Input::System().SetKey(r.key, r.down);
}

TapArgs ParseTap(ScriptArgs& a) {
    return {KeyWord(a)};
}
void RunTap(ScriptPlayer& p, const TapArgs& r) {
    engine::Input::System().SetKey(r.key, true);
    // The player keeps the release and applies it before the next frame: a tap at frame 10 is down
    // for frame 10 and let go before frame 11 runs.
    p.ReleaseKeyAt(p.frame() + 1, r.key);
}

MouseArgs ParseMouse(ScriptArgs& a) {
    MouseArgs r;
    long long button = 0;
    // The range is checked on the wide integer, before the cast to int below, so a huge number
    // cannot wrap round into a legal button.
    if (!ToInt(a.Word(), button) || button < 0 || button > 2) a.Fail("mouse button must be 0, 1 or 2");
    r.button = static_cast<int>(button);
    if (!ToDown(a.Word(), r.down)) a.Fail("usage: mouse 0|1 down|up");
    return r;
}
void RunMouse(ScriptPlayer&, const MouseArgs& r) {
    engine::Input::System().SetMouseButton(r.button, r.down);
}

PointerArgs ParsePointer(ScriptArgs& a) {
    PointerArgs r;
    // The || reads X before Y, and Y is not read at all when X is no number.
    if (!ToFloat(a.Word(), r.x) || !ToFloat(a.Word(), r.y)) a.Fail("usage: pointer X Y");
    return r;
}
void RunPointer(ScriptPlayer&, const PointerArgs& r) {
    engine::Input::System().SetPointer({r.x, r.y});
}

ClickArgs ParseClick(ScriptArgs& a) {
    ClickArgs r{a.Word()};
    // Object looks paths up from a scene root, hence the leading slash. Whether the object exists
    // is only known when the command runs.
    if (r.path.empty() || r.path[0] != '/') a.Fail("usage: click /PATH");
    return r;
}
void RunClick(ScriptPlayer& p, const ClickArgs& r) {
    std::string why;
    // A missing object throws out of Object and fails the command, but a click that has no effect
    // is only logged, with the reason from ScriptClick, and the script goes on.
    if (!engine::ScriptClick(p.Object(r.path), why)) engine::Log("click " + r.path + " did nothing: " + why);
}

// Shared by `call` and `set`: `verb` picks the usage text and decides whether a value is required,
// and `memberKind` only words the error message.
MemberArgs ParseMember(ScriptArgs& a, const std::string& verb, const char* memberKind) {
    MemberArgs r;
    r.path = a.Word();
    if (r.path.empty() || r.path[0] != '/')
        a.Fail("usage: " + verb + " /PATH Component." + (verb == "set" ? "field JSON" : "Operation"));
    std::string member = a.Word();
    auto dot = member.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == member.size())
        a.Fail(std::string("expected Component.") + memberKind + ", got \"" + ScriptVerbs::Printable(member) +
               "\"");
    // Split at the first dot: "Door.state.x" gives the component "Door" and the member "state.x".
    // The check above has made sure that neither half is empty.
    r.component = member.substr(0, dot);
    r.member = member.substr(dot + 1);
    std::string json = a.Rest();
    if (verb == "set" && json.empty()) a.Fail("set needs a JSON value");
    // With no text, which only `call` gets this far with, value stays null, and RunCall takes that
    // as no argument. Writing `null` out therefore means the same for `call`, while for `set` it
    // is a value like any other.
    if (!json.empty()) {
        try {
            r.value = engine::ParseJson(json);
        } catch (const engine::JsonTextError& e) {
            a.Fail(e.tooDeep ? e.what() : "not valid JSON: " + ScriptVerbs::Printable(json));
        }
    }
    return r;
}

// Finds the component a `call` or `set` names, at the moment the command runs. Each failure
// throws: a missing object in Object, an unregistered type or a component the object lacks here,
// these two with the same message.
engine::Component& ComponentOf(ScriptPlayer& p, const MemberArgs& r) {
    engine::GameObject& go = p.Object(r.path);
    const engine::TypeInfo* type = engine::TypeRegistry::Find(r.component);
    engine::Component* c = type ? go.GetComponent(*type) : nullptr;
    if (!c) throw std::runtime_error(r.path + " has no component " + r.component);
    return *c;
}

void RunSet(ScriptPlayer& p, const MemberArgs& r) {
    engine::Component& c = ComponentOf(p, r);
    engine::LoadContext ctx;
    ctx.objectPath = r.path;
    engine::SetField(c, r.member, r.value, ctx);
}

void RunCall(ScriptPlayer& p, const MemberArgs& r) {
    engine::Component& c = ComponentOf(p, r);
    engine::LoadContext ctx;
    ctx.objectPath = r.path;
    engine::MessageArg arg =
        r.value.is_null() ? engine::MessageArg{} : engine::DecodeMessageArg(r.value, ctx);
    // CallMethod's false is turned into an error, so a misspelt operation fails the command
    // instead of passing unnoticed.
    if (!engine::CallMethod(c, r.member, arg))
        throw std::runtime_error(r.component + " has no operation " + r.member);
}

PrefsArgs ParsePrefs(ScriptArgs& a) {
    PrefsArgs r;
    r.key = a.Word();
    long long v = 0;
    // Read as 64 bits and then held to the 32-bit range, so 2147483648 is refused rather than
    // wrapped to a negative number by the cast below.
    if (r.key.empty() || !ToInt(a.Word(), v) || v < INT32_MIN || v > INT32_MAX)
        a.Fail("usage: prefs KEY INT");
    if (!ScriptVerbs::IsPrintableUtf8(r.key))
        a.Fail("prefs key \"" + ScriptVerbs::Printable(r.key) + "\" is not printable text (UTF-8)");
    r.value = static_cast<int>(v);
    return r;
}
void RunPrefs(ScriptPlayer&, const PrefsArgs& r) {
    engine::PlayerPrefs::SetInt(r.key, r.value);
}

TimeScaleArgs ParseTimeScale(ScriptArgs& a) {
    TimeScaleArgs r;
    // Written as !(value >= 0) because stof accepts "nan": every comparison with NaN is false, so
    // this form refuses it, where value < 0 would let it through.
    if (!ToFloat(a.Word(), r.value) || !(r.value >= 0)) a.Fail("usage: timescale VALUE (0 or more)");
    return r;
}
void RunTimeScale(ScriptPlayer&, const TimeScaleArgs& r) {
    engine::Time::timeScale = r.value;
}

FocusArgs ParseFocus(ScriptArgs& a) {
    std::string s = a.Word();
    if (s != "lost" && s != "gained") a.Fail("usage: focus lost|gained");
    return {s == "lost"};
}
void RunFocus(ScriptPlayer& p, const FocusArgs& r) {
    // Input is let go before the world is paused, so a key the script held down does not stay down
    // through the pause. Gaining focus presses nothing again; the script has to do that itself.
    if (r.lost) engine::Input::System().ReleaseAll();
    p.world().SetApplicationPaused(r.lost);
}

DumpArgs ParseDump(ScriptArgs& a) {
    DumpArgs r{a.FileWord("dump FILE", "the dump")};
    // The origin is known only from the parse arguments, so it travels in the payload to RunDump,
    // which sees just the player.
    r.inRunFolder = a.origin() == ScriptOrigin::Replay;
    return r;
}
void RunDump(ScriptPlayer& p, const DumpArgs& r) {
    if (!r.inRunFolder) return WriteDumpFile(p.world(), r.file);
    // Resolved when it runs: a link made on the way meanwhile is seen too.
    std::error_code ec;
    // The error_code form does not throw when the current folder cannot be read; ec is looked at
    // below, together with the result of ResolveInside.
    const std::string folder = std::filesystem::current_path(ec).string();
    std::string why;
    std::optional<std::string> full = engine::ResolveInside(folder, r.file, why);
    // ec is tested as well as the path, since a result worked out from an unreadable current
    // folder means nothing. The message gives ec's reason first and `why` otherwise.
    if (ec || !full)
        throw std::runtime_error("a replayed script writes only inside the run's folder: the dump \"" +
                                 ScriptVerbs::Printable(r.file) + "\" " +
                                 (ec ? "has no folder to go in" : why));
    WriteDumpFile(p.world(), *full);
}

LogArgs ParseLog(ScriptArgs& a) {
    return {a.Rest()};
}
void RunLog(ScriptPlayer&, const LogArgs& r) {
    engine::Log(r.text);
}

QuitArgs ParseQuit(ScriptArgs&) {
    return {};
}
void RunQuit(ScriptPlayer&, const QuitArgs&) {
    engine::Application::Quit();
}

// One payload serves every form, so the fields change meaning with the action: `fill` keeps on or
// off in outcome, `load` and `show` use both id and outcome, `settings` keeps its file in id, and
// the rest use the action alone.
AdsArgs ParseAds(ScriptArgs& a) {
    AdsArgs r;
    r.action = a.Word();
    const char* usage =
        "usage: ads fill on|off | load ID OUTCOME | show ID OUTCOME | close | skip | click | settings FILE";
    if (r.action == "fill") {
        r.outcome = a.Word();
        if (r.outcome != "on" && r.outcome != "off") a.Fail("usage: ads fill on|off");
    } else if (r.action == "load" || r.action == "show") {
        r.id = a.Word();
        r.outcome = a.Word();
        // The outcome is parsed here only to refuse a wrong word early. The text is what gets
        // stored, and RunAds parses it again.
        bool known = r.action == "load" ? engine::ParseLoadOutcome(r.outcome).has_value()
                                        : engine::ParseShowOutcome(r.outcome).has_value();
        if (r.id.empty() || !known)
            a.Fail(r.action == "load" ? "usage: ads load ID|* fill|nofill|network|invalid|timeout"
                                      : "usage: ads show ID|* complete|skip|fail|wait");
    } else if (r.action == "settings") {
        // A replayed script's is an assets path (which stays inside the assets folder).
        r.id = a.FileWord("ads settings FILE", "the ad settings");
    } else if (r.action != "close" && r.action != "skip" && r.action != "click") {
        a.Fail(usage);
    }
    return r;
}
void RunAds(ScriptPlayer& p, const AdsArgs& r) {
    engine::AdsServices& ads = p.world().GetSystem<engine::AdsServices>();
    // Handled before the test network is asked for, because this form only sets a static path. The
    // path has to be in place before the services start, hence the error once they have.
    if (r.action == "settings") {
        if (ads.started()) throw std::runtime_error("ads settings must come before the first ad request");
        engine::AdsServices::settingsPath = r.id;
        return;
    }
    engine::TestAdNetwork* net = ads.testNetwork();
    if (!net) throw std::runtime_error("ads " + r.action + " needs the local test ad network");
    if (r.action == "fill") {
        net->SetFill(r.outcome == "on");
    } else if (r.action == "load") {
        // Dereferenced without a check: ParseAds has refused any outcome that does not parse. The
        // same holds for `show` below, so a new outcome word belongs in those parse functions.
        net->SetNextLoad(r.id, *engine::ParseLoadOutcome(r.outcome));
    } else if (r.action == "show") {
        net->SetNextShow(r.id, *engine::ParseShowOutcome(r.outcome));
    } else {
        // Only close, skip and click reach this branch, since ParseAds refuses other actions; the
        // last arm is therefore click.
        bool took = r.action == "close"  ? net->PlayerClose()
                    : r.action == "skip" ? net->PlayerSkip()
                                         : net->PlayerClick();
        if (!took) engine::Log("ads " + r.action + " did nothing: no full-screen ad takes it now");
    }
}

// Type-erases one verb: its parse makes an Args, its run gets that same Args back.
template <class Args, class Parse, class Run>
ScriptVerb Verb(const char* name, const char* usage, Parse parse, Run run) {
    // Args(...) fixes the type held in the std::any, which must match the any_cast in run exactly
    // or it throws bad_any_cast. Casting to a const reference hands run the stored payload without
    // a copy, so one parsed command can be run from a const payload.
    return ScriptVerb{
        name, usage, [parse](ScriptArgs& a) -> std::any { return Args(parse(a)); },
        [run](ScriptPlayer& p, const std::any& payload) { run(p, std::any_cast<const Args&>(payload)); }};
}

}  // namespace

namespace ScriptVerbs {

// Built on the first call and unchanged afterwards, so pointers into it, such as those Find
// returns, stay valid until the program's static objects are destroyed.
const std::vector<ScriptVerb>& All() {
    static const std::vector<ScriptVerb> verbs = {
        Verb<AxisArgs>("axis", "axis NAME VALUE", ParseAxis, RunAxis),
        Verb<KeyArgs>("key", "key NAME down|up", ParseKey, RunKey),
        Verb<TapArgs>("tap", "tap NAME", ParseTap, RunTap),
        Verb<MouseArgs>("mouse", "mouse 0|1|2 down|up", ParseMouse, RunMouse),
        Verb<PointerArgs>("pointer", "pointer X Y", ParsePointer, RunPointer),
        Verb<ClickArgs>("click", "click /PATH", ParseClick, RunClick),
        Verb<MemberArgs>(
            "call", "call /PATH Component.Operation [ARG]",
            [](ScriptArgs& a) { return ParseMember(a, "call", "Operation"); }, RunCall),
        Verb<MemberArgs>(
            "set", "set /PATH Component.field JSON",
            [](ScriptArgs& a) { return ParseMember(a, "set", "field"); }, RunSet),
        Verb<PrefsArgs>("prefs", "prefs KEY INT", ParsePrefs, RunPrefs),
        Verb<TimeScaleArgs>("timescale", "timescale VALUE", ParseTimeScale, RunTimeScale),
        Verb<FocusArgs>("focus", "focus lost|gained", ParseFocus, RunFocus),
        Verb<DumpArgs>("dump", "dump FILE", ParseDump, RunDump),
        Verb<LogArgs>("log", "log TEXT", ParseLog, RunLog),
        Verb<QuitArgs>("quit", "quit", ParseQuit, RunQuit),
        Verb<AdsArgs>("ads", "ads fill|load|show|close|skip|click|settings ...", ParseAds, RunAds),
    };
    return verbs;
}

// Exact, case-sensitive match in table order; null when no verb has that name, so callers must
// check.
const ScriptVerb* Find(const std::string& name) {
    for (const ScriptVerb& v : All())
        if (v.name == name) return &v;
    return nullptr;
}

bool IsPrintableUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so 2 bytes. A byte
        // that cannot start a sequence, such as a stray 0x80, gives 0.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // The length test has to come before the loop below, which reads up to s[i + len - 1].
        // Control bytes and DEL are refused here too, so a tab or a newline makes the text
        // unprintable.
        if (len == 0 || i + len > s.size() || (len == 1 && (c < 0x20 || c == 0x7F))) return false;
        for (size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 0x2) return false;
        i += len;
    }
    // An empty string gets here as well and counts as printable.
    return true;
}

std::string Printable(const std::string& text) {
    // Counted in bytes of output, not of input, and tested before each piece is added, so the last
    // piece can run past it: at 79 bytes, one \xNN escape makes 83.
    constexpr size_t kMost = 80;
    std::string out;
    static const char* hex = "0123456789abcdef";
    for (size_t i = 0; i < text.size() && out.size() < kMost;) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // A sequence cut off by the end of the text becomes empty here and is then escaped like
        // any other bad byte.
        std::string one = len && i + len <= text.size() ? text.substr(i, len) : "";
        if (one.empty() || !IsPrintableUtf8(one)) {
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 0xF];
            // Only the one bad byte is skipped, so reading resumes at the very next byte and good
            // text after it survives: the byte 0xFF followed by "ok" comes out as \xffok.
            ++i;
        } else {
            out += one;
            i += len;
        }
    }
    if (out.size() >= kMost && text.size() > kMost) out += "...";
    return out;
}

}  // namespace ScriptVerbs
}  // namespace saurhunt
