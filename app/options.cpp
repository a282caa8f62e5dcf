// The options are one table: each entry names its option, the value it takes, its line of
// --help, and how it fills Options. ParseOptions walks the arguments through it.
#include "app/options.h"

#include <charconv>
#include <functional>
#include <limits>
#include <sstream>

namespace saurhunt {
namespace {

// Reads one option's value into Options; returns what is wrong with it, if anything.
using Apply = std::function<std::optional<std::string>(Options&, const std::string& value)>;

// A null value marks a flag: ParseOptions then leaves the next argument alone and hands apply an
// empty string. A null help keeps the entry out of UsageText while ParseOptions still accepts it.
struct OptionSpec {
    const char* name;
    const char* value;  // nullptr: a flag without a value
    const char* help;
    Apply apply;
};

// The whole text has to be the number. from_chars takes no leading space or plus sign and stops at
// the first character that does not fit, so "12x" fails because end is not the end of the text.
// Empty text and numbers too big for long long come back as an error in ec. Both min and max are
// allowed values.
std::optional<long long> WholeNumber(const std::string& v, long long min, long long max) {
    long long n = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || end != v.data() + v.size() || n < min || n > max) return std::nullopt;
    return n;
}

// stof throws on text that does not start with a number and on values out of float's range; both
// end as nullopt here, so callers have one failure to handle.
std::optional<float> Seconds(const std::string& v) {
    try {
        size_t used = 0;
        float s = std::stof(v, &used);
        // used tells how much of the text stof read, so "0.5s" is refused with used at 3 of 4
        // characters. NaN fails the comparison s > 0 and is refused too.
        if (used == v.size() && s > 0 && s <= 1) return s;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The value to store is a parameter so that a flag can also switch something off: --no-vsync
// clears vsync, which starts out true. The lambda copies field and value, since it runs long after
// this call has returned.
Apply Flag(bool Options::*field, bool value) {
    return [=](Options& o, const std::string&) -> std::optional<std::string> {
        o.*field = value;
        return std::nullopt;
    };
}

// Stores the text unchecked, even when it is empty. For fields where empty means the default,
// passing "" is the same as leaving the option out.
Apply Text(std::string Options::*field) {
    return [=](Options& o, const std::string& v) -> std::optional<std::string> {
        o.*field = v;
        return std::nullopt;
    };
}

// A run of more frames than this would take years at any frame rate; a bigger number is
// surely a typing mistake.
constexpr long long kMostFrames = 1'000'000'000'000LL;

// Built on the first call and unchanged afterwards, so the pointers that Find returns stay valid
// for the rest of the run.
const std::vector<OptionSpec>& Table() {
    static const std::vector<OptionSpec> table = {
        {"--headless", nullptr, "run without a window or sound (fixed frame time)",
         Flag(&Options::headless, true)},
        {"--scene", "NAME", "first scene to load (default: the first of the build list that exists)",
         Text(&Options::scene)},
        {"--frames", "N", "stop after N frames (headless default: 600)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             // The full range of long long is let through here so that a number like 2000000000000
             // reaches the check against kMostFrames and gets its own message. The minimum of 0
             // also keeps -1, which Options uses for "until quit", from being typed as a count.
             auto n = WholeNumber(v, 0, std::numeric_limits<long long>::max());
             if (!n) return "--frames takes a whole number of 0 or more, got \"" + v + "\"";
             if (*n > kMostFrames)
                 return "--frames " + v + " is more than a run can play (at most " +
                        std::to_string(kMostFrames) + "; leave it out to play until the game quits)";
             o.frames = *n;
             return std::nullopt;
         }},
        {"--dt", "S", "frame time of headless runs in seconds (default 1/60)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto s = Seconds(v);
             if (!s) return "--dt takes seconds above 0 and at most 1, got \"" + v + "\"";
             o.dt = *s;
             return std::nullopt;
         }},
        {"--seed", "N", "seed of the shared random generator (default 1)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             // The upper limit is that of uint32_t, so the cast below cannot cut the number:
             // 4294967296 is refused instead of turning into seed 0.
             auto n = WholeNumber(v, 0, std::numeric_limits<uint32_t>::max());
             if (!n)
                 return "--seed takes a whole number of 0 or more (at most 4294967295), got \"" + v + "\"";
             o.seed = static_cast<uint32_t>(*n);
             // Seed 1 is also the default, so the number alone cannot tell whether --seed was
             // given. CheckCombination needs to know that for --replay.
             o.seedGiven = true;
             return std::nullopt;
         }},
        {"--save-dir", "DIR", "folder of the saved progress (headless default: in memory)",
         Text(&Options::saveDir)},
        {"--script", "FILE", "drive the run with a script (see docs/FORMATS.md)", Text(&Options::script)},
        {"--dump", "FILE", "write the state of the world as JSON at the end", Text(&Options::dump)},
        {"--log", "FILE", "write the log to FILE (a window's default: saurhunt.log in the data folder)",
         Text(&Options::log)},
        {"--screenshot", "FILE", "render frame N (of --frames) into a PNG", Text(&Options::screenshot)},
        {"--assets", "DIR", "load data from DIR instead of the built-in assets", Text(&Options::assets)},
        {"--size", "WxH", "window size, 160x120 to 8192x8192 (default 1280x720)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             int w = 0, h = 0;
             char x = 0;
             std::istringstream in(v);
             // Reading h runs into the end of the text only when nothing follows it, which is what
             // eof() checks: "1280x720p" leaves the p unread and is refused. The separator must be
             // a small x, and the limits apply to each side by itself.
             if (!(in >> w >> x >> h) || x != 'x' || !in.eof() || w < 160 || h < 120 || w > 8192 || h > 8192)
                 return "--size takes WIDTHxHEIGHT from 160x120 to 8192x8192, e.g. 1280x720, got \"" + v +
                        "\"";
             o.width = w;
             o.height = h;
             return std::nullopt;
         }},
        {"--record", "FILE", "write every input of the run, frame by frame, to FILE", Text(&Options::record)},
        {"--replay", "FILE", "play a recording back headless (its scene, seed and script)",
         Text(&Options::replay)},
        {"--autoplay", nullptr, "the bot plays from the main menu on, level after level, then quits",
         [](Options& o, const std::string&) -> std::optional<std::string> {
             o.autoplay.on = true;
             return std::nullopt;
         }},
        {"--autoplay-dino", "LIST", "dinosaurs the bot plays in turn, e.g. comp_cs,rex_cs (default all)",
         [](Options& o, const std::string& v) {
             // Choosing dinosaurs switches the bot on by itself, so --autoplay need not be given
             // as well, and CheckCombination treats the run as an autoplay run. The same goes for
             // --autoplay-levels.
             o.autoplay.on = true;
             return o.autoplay.SetDinos(v);
         }},
        {"--autoplay-levels", "A-B", "levels it plays with each, e.g. 3 or 2-5 (default 1-10)",
         [](Options& o, const std::string& v) {
             o.autoplay.on = true;
             return o.autoplay.SetLevels(v);
         }},
        {"--quality", "LEVEL", "low, medium or high: shadows and detail (default: high, low on phones)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             if (v != "low" && v != "medium" && v != "high")
                 return "--quality takes low, medium or high, got \"" + v + "\"";
             o.quality = v;
             return std::nullopt;
         }},
        {"--ads", "on|off", "off: both ad networks answer no fill, no banner takes room (default on)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             if (v != "on" && v != "off") return "--ads takes on or off, got \"" + v + "\"";
             // Kept as text rather than a bool because there are three states: "on", "off" and
             // empty, which leaves the choice to the "ads" setting.
             o.ads = v;
             return std::nullopt;
         }},
        {"--fullscreen", nullptr, "start in fullscreen (F11 or Alt+Enter toggles it)",
         Flag(&Options::fullscreen, true)},
        {"--no-vsync", nullptr, "do not wait for the display's refresh", Flag(&Options::vsync, false)},
        {"--max-fps", "N", "at most N frames per second (default: the display's rate, else 60)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             auto n = WholeNumber(v, 0, 1000);
             if (!n)
                 return "--max-fps takes a whole number from 0 (the default pace) to 1000, got \"" + v + "\"";
             o.maxFps = static_cast<int>(*n);
             return std::nullopt;
         }},
        {"--set", "NAME=VALUE",
         "a setting for this run only, not saved, e.g. masterVolume=0.5 (see FORMATS.md)",
         [](Options& o, const std::string& v) -> std::optional<std::string> {
             // Each --set adds an entry, so the option can be repeated and the order of the
             // command line is kept. The text is neither split at the equals sign nor checked
             // here.
             o.settings.push_back(v);
             return std::nullopt;
         }},
        {"--print-controls", nullptr,
         "print the controls table with the default bindings (Markdown) and stop",
         Flag(&Options::printControls, true)},
        {"--help", nullptr, nullptr, Flag(&Options::help, true)},
        {"-h", nullptr, nullptr, Flag(&Options::help, true)},
        {"--version", nullptr, nullptr, Flag(&Options::version, true)},
    };
    return table;
}

// Names are compared whole, so neither a shortened name nor the form "--frames=5" finds an entry.
const OptionSpec* Find(const std::string& name) {
    for (const OptionSpec& o : Table())
        if (name == o.name) return &o;
    return nullptr;
}

// Looks at the finished Options, so the order in which the options were typed does not matter. A
// text field counts as given when it is not empty. Only the first clash found is reported.
std::optional<std::string> CheckCombination(const Options& o) {
    if (o.headless && !o.screenshot.empty())
        return "--screenshot renders a frame and --headless never renders: leave out --headless";
    if (!o.replay.empty() && (!o.script.empty() || !o.scene.empty() || o.seedGiven || !o.screenshot.empty()))
        return "--replay plays the recording's own scene, seed and script: leave out --scene, --seed, "
               "--script "
               "and --screenshot";
    if (o.autoplay.on && (!o.script.empty() || !o.scene.empty()))
        return "--autoplay plays from the main menu on by itself: leave out --script and --scene";
    if (!o.replay.empty() && o.autoplay.on)
        return "--replay runs the recorded bot again by itself: leave out --autoplay";
    return std::nullopt;
}

}  // namespace

std::string UsageText() {
    std::string text = "usage: saurhunt [options]\n";
    for (const OptionSpec& o : Table()) {
        // The entries without help are --help, -h and --version; the line added after the loop
        // stands for them.
        if (!o.help) continue;
        std::string left = std::string(o.name) + (o.value ? std::string(" ") + o.value : "");
        // Pads the left column to 23 characters so that the help texts line up: "--frames N" has
        // 10 characters and gets 13 spaces. Longer entries get a single space, and testing the
        // size first keeps the unsigned subtraction from wrapping around.
        text += "  " + left + std::string(left.size() < 23 ? 23 - left.size() : 1, ' ') + o.help + "\n";
    }
    return text + "  --help, --version\n";
}

// Stops at the first error, with the options before it already stored in out, so out is only
// meaningful when nothing is returned. When an option that sets a single field is repeated, the
// last one wins.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, Options& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const OptionSpec* option = Find(args[i]);
        if (!option) return "unknown option \"" + args[i] + "\" (see --help)";
        std::string value;
        if (option->value) {
            // A next argument that starts with two dashes is taken as another option, so "--scene
            // --headless" reports a missing value instead of loading a scene called "--headless".
            // A single dash passes: "--frames -5" gets the message about whole numbers.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return args[i] + " needs a value";
            value = args[++i];
        }
        if (auto error = option->apply(out, value)) return error;
    }
    return CheckCombination(out);
}

}  // namespace saurhunt
