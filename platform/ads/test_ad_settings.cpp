/*
 * Turns the JSON settings into a TestAdSettings, starting from the struct's defaults and replacing
 * only the fields present. An unknown key or a bad value throws a DataError with the file and
 * field, so a caller never gets half-read settings. LoadTestAdSettings picks the source of the
 * JSON and hands it to ParseTestAdSettings, which checks each field through Reader.
 */
#include "platform/ads/test_ad_settings.h"

#include <fstream>

#include "platform/core/scene.h"

namespace engine {
namespace {

// Field checks that share the file name for their errors. It refers to the caller's JSON, which
// must outlive it.
struct Reader {
    const Json& data;
    std::string file;

    [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
        throw DataError(file, "", field, message);
    }
    // An absent field leaves out at its default. The limits 0 and 3600 are themselves accepted;
    // allowNegative lifts only the lower one.
    void Seconds(const char* field, double& out, bool allowNegative = false) const {
        if (!data.contains(field)) return;
        const Json& v = data[field];
        if (!v.is_number()) Fail(field, "expected a number of seconds, got " + v.dump());
        double s = v.get<double>();
        if ((!allowNegative && s < 0) || s > 3600) Fail(field, "out of range: " + v.dump());
        out = s;
    }
    // Appends in file order and keeps duplicates. An empty array gives the same result as an
    // absent field.
    void Ids(const char* field, std::vector<std::string>& out) const {
        if (!data.contains(field)) return;
        const Json& v = data[field];
        if (!v.is_array()) Fail(field, "expected an array of placement ids");
        for (const Json& p : v) {
            if (!p.is_string() || p.get<std::string>().empty())
                Fail(field, "expected a placement id, got " + p.dump());
            out.push_back(p.get<std::string>());
        }
    }
    // The parse function decides which outcome words are valid. A value that is not a string takes
    // the same path as an unknown word and fails.
    template <class E>
    void Outcome(const std::string& field, const Json& v, E& out,
                 std::optional<E> (*parse)(const std::string&)) const {
        std::optional<E> e = v.is_string() ? parse(v.get<std::string>()) : std::nullopt;
        if (!e) Fail(field, "unknown outcome " + v.dump());
        out = *e;
    }
};

}  // namespace

// These words are also the ones accepted in the settings file, because ParseLoadOutcome compares
// against them; changing one changes the file format.
const char* NameOf(TestLoadOutcome outcome) {
    switch (outcome) {
        case TestLoadOutcome::Fill:
            return "fill";
        case TestLoadOutcome::NoFill:
            return "nofill";
        case TestLoadOutcome::NetworkError:
            return "network";
        case TestLoadOutcome::InvalidId:
            return "invalid";
        case TestLoadOutcome::Timeout:
            return "timeout";
    }
    return "?";
}

const char* NameOf(TestShowOutcome outcome) {
    switch (outcome) {
        case TestShowOutcome::Complete:
            return "complete";
        case TestShowOutcome::Skip:
            return "skip";
        case TestShowOutcome::Fail:
            return "fail";
        case TestShowOutcome::Wait:
            return "wait";
    }
    return "?";
}

// Matches exactly, case included: "nofill" gives NoFill, "NoFill" gives nothing. A new outcome
// must join this list as well as NameOf, or its word is refused.
std::optional<TestLoadOutcome> ParseLoadOutcome(const std::string& word) {
    for (auto o : {TestLoadOutcome::Fill, TestLoadOutcome::NoFill, TestLoadOutcome::NetworkError,
                   TestLoadOutcome::InvalidId, TestLoadOutcome::Timeout})
        if (word == NameOf(o)) return o;
    return std::nullopt;
}

std::optional<TestShowOutcome> ParseShowOutcome(const std::string& word) {
    for (auto o :
         {TestShowOutcome::Complete, TestShowOutcome::Skip, TestShowOutcome::Fail, TestShowOutcome::Wait})
        if (word == NameOf(o)) return o;
    return std::nullopt;
}

TestAdSettings ParseTestAdSettings(const Json& data, const std::string& file) {
    Reader r{data, file};
    // Comes first so that an array or a bare value is refused as a whole, before its contents are
    // taken for settings.
    if (!data.is_object()) r.Fail("", "expected an object of settings");
    static const char* known[] = {
        "fillRate",        "loadSeconds",         "loadJitterSeconds",        "initSeconds",
        "timeoutSeconds",  "interstitialSeconds", "rewardedSeconds",          "skipAfterSeconds",
        "headlessOutcome", "vendraPlacements",    "vendraRewardedPlacements", "units"};
    // A misspelt name would otherwise leave the default in force unnoticed. A new setting has to
    // be added to the list above too.
    for (const auto& [key, value] : data.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) r.Fail(key, "unknown setting");
    }
    TestAdSettings s;
    if (data.contains("fillRate")) {
        const Json& v = data["fillRate"];
        // The type is tested first, as get would throw its own error, without file and field, on a
        // value that is not a number.
        if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
            r.Fail("fillRate", "expected a number from 0 to 1, got " + v.dump());
        s.fillRate = v.get<double>();
    }
    r.Seconds("loadSeconds", s.loadSeconds);
    r.Seconds("loadJitterSeconds", s.loadJitterSeconds);
    r.Seconds("initSeconds", s.initSeconds);
    r.Seconds("timeoutSeconds", s.timeoutSeconds);
    r.Seconds("interstitialSeconds", s.interstitialSeconds);
    r.Seconds("rewardedSeconds", s.rewardedSeconds);
    // The one duration that may be negative, which means never.
    r.Seconds("skipAfterSeconds", s.skipAfterSeconds, true);
    if (data.contains("headlessOutcome"))
        r.Outcome("headlessOutcome", data["headlessOutcome"], s.headlessOutcome, &ParseShowOutcome);
    r.Ids("vendraPlacements", s.vendraPlacements);
    r.Ids("vendraRewardedPlacements", s.vendraRewardedPlacements);
    if (data.contains("units")) {
        const Json& units = data["units"];
        if (!units.is_object()) r.Fail("units", "expected an object of ids");
        // Each id may fix its load, its show or both. {"a": {"show": "skip"}} stores Skip in
        // showRules under "a" and leaves loadRules without an entry, so that load stays undecided
        // here. A wrong word there is reported as units.a.show.
        for (const auto& [id, rule] : units.items()) {
            std::string at = "units." + id;
            if (!rule.is_object()) r.Fail(at, "expected {\"load\": ..., \"show\": ...}");
            for (const auto& [key, value] : rule.items()) {
                if (key == "load")
                    r.Outcome(at + ".load", value, s.loadRules[id], &ParseLoadOutcome);
                else if (key == "show")
                    r.Outcome(at + ".show", value, s.showRules[id], &ParseShowOutcome);
                else
                    r.Fail(at + "." + key, "unknown rule");
            }
        }
    }
    return s;
}

// A leading slash means a file on disk; other paths, the empty one included, go through Assets.
TestAdSettings LoadTestAdSettings(const std::string& path) {
    if (!path.empty() && path[0] == '/') {
        std::ifstream in(path);
        if (!in) throw DataError(path, "", "", "cannot open the file");
        // With exceptions off, a syntax error yields a discarded value, which the next line turns
        // into a DataError naming the path.
        Json data = Json::parse(in, nullptr, false);
        if (data.is_discarded()) throw DataError(path, "", "", "not valid JSON");
        return ParseTestAdSettings(data, path);
    }
    return ParseTestAdSettings(Assets::ReadJson(path), path);
}

}  // namespace engine
