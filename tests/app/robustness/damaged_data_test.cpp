// Damaged data never crashes the game: every scene, the templates it places and the data
// files they name are damaged one way at a time in a copy of the assets, and each damaged
// scene runs a few frames headless. A run must either go on (status 0) or stop with status 1
// and a message that names the damaged file; a crash, an abort, a hang, a sanitizer report
// or an exception leaving the runner fails the case. Each run happens in a forked child so
// one crash names its mutation instead of ending the whole program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "app/runner.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr int kFrames = 4;

// How deep the sweep goes. Each (scene, kind) case damages this many of the sites the kind
// applies to, spread evenly over them; the cut-in-half case cuts this many of the scene's
// files (0: every file). tests/CMakeLists.txt sets the defaults (5 sites and every file;
// fewer in the sanitized build, where a scene load is many times slower); the environment
// variables SAURHUNT_ROBUST_SITES and SAURHUNT_ROBUST_CUTS override them for one run.
size_t Setting(const char* name, size_t fallback) {
    const char* text = std::getenv(name);
    if (!text || !*text) return fallback;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (*end != '\0' || n < 0) {
        ADD_FAILURE() << name << "=" << text << " is not a count; using " << fallback;
        return fallback;
    }
    return static_cast<size_t>(n);
}
size_t SitesPerCase() {
    return std::max<size_t>(1, Setting("SAURHUNT_ROBUST_SITES", SAURHUNT_ROBUST_SITES));
}
size_t FilesCutPerScene() {
    return Setting("SAURHUNT_ROBUST_CUTS", SAURHUNT_ROBUST_CUTS);
}

// Every Nth of `count` places, `wanted` of them (0: all), starting at an offset fixed by
// the case, so runs are repeatable.
std::vector<size_t> EvenlySpread(size_t count, size_t wanted, const std::string& caseName) {
    std::vector<size_t> picked;
    if (count == 0) return picked;
    size_t step = wanted == 0 ? 1 : std::max<size_t>(1, count / wanted);
    for (size_t i = std::hash<std::string>{}(caseName) % step; i < count; i += step) picked.push_back(i);
    return picked;
}
constexpr unsigned kRunSeconds = 30;

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteText(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

// One copy of the assets for the whole program, with a garbage file of each kind beside it.
const fs::path& AssetsCopy() {
    static const fs::path root = [] {
        const char* tmp = std::getenv("SAURHUNT_TEST_TMP");
        fs::path dir = fs::path(tmp ? tmp : "/tmp") / ("robustness_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy(SAURHUNT_ASSETS_DIR, dir / "assets", fs::copy_options::recursive);
        const std::string garbage("\x89PNG\x00\xff{[\"garbage\x01\x02\n\r\x7f", 20);
        for (const char* ext : {".json", ".png", ".wav", ".ogg", ".ttf"})
            WriteText(dir / "assets" / (std::string("robust_garbage") + ext), garbage);
        return dir / "assets";
    }();
    return root;
}

class CleanUp : public ::testing::Environment {
public:
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(AssetsCopy().parent_path(), ec);
    }
};
const auto* const kCleanUp = ::testing::AddGlobalTestEnvironment(new CleanUp);

bool IsAssetPath(const std::string& s) {
    static const char* exts[] = {".json", ".png", ".wav", ".ogg", ".ttf"};
    if (s.empty() || s[0] == '/' || s[0] == '.' || s.find('/') == std::string::npos) return false;
    for (const char* e : exts)
        if (s.size() > strlen(e) && s.compare(s.size() - strlen(e), strlen(e), e) == 0) return true;
    return false;
}

std::string Extension(const std::string& s) {
    return fs::path(s).extension().string();
}

// The scene file, the templates it places and the data files they name (clips of a
// controller, sprites of a canvas...), each once.
std::vector<std::string> FilesOf(const std::string& scene) {
    std::vector<std::string> files;
    std::set<std::string> seen;
    std::function<void(const std::string&)> visit = [&](const std::string& rel) {
        if (!seen.insert(rel).second || Extension(rel) != ".json") return;
        if (!fs::exists(fs::path(SAURHUNT_ASSETS_DIR) / rel)) return;
        Json doc = Json::parse(ReadText(fs::path(SAURHUNT_ASSETS_DIR) / rel), nullptr, false);
        if (doc.is_discarded()) return;
        files.push_back(rel);
        std::function<void(const Json&)> walk = [&](const Json& j) {
            if (j.is_string() && IsAssetPath(j.get<std::string>())) visit(j.get<std::string>());
            if (j.is_structured())
                for (const auto& c : j) walk(c);
        };
        walk(doc);
    };
    visit("scenes/" + scene + ".json");
    return files;
}

struct Site {
    std::string file;
    Json::json_pointer where;
};

// A kind of damage: where it applies, and what it does there (it may edit the parent).
struct Mutation {
    const char* name;
    std::function<bool(const Json& value, const std::string& key)> applies;
    std::function<void(Json& doc, const Json::json_pointer& where)> apply;
};

void Set(Json& doc, const Json::json_pointer& where, Json v) {
    doc[where] = std::move(v);
}

const std::vector<Mutation>& Mutations() {
    static const std::vector<Mutation> all = {
        {"StringForNumber", [](const Json& v, const std::string&) { return v.is_number(); },
         [](Json& d, const Json::json_pointer& w) { Set(d, w, "seven"); }},
        {"NumberForArray", [](const Json& v, const std::string&) { return v.is_array(); },
         [](Json& d, const Json::json_pointer& w) { Set(d, w, 7); }},
        {"ObjectForString", [](const Json& v, const std::string&) { return v.is_string(); },
         [](Json& d, const Json::json_pointer& w) {
             Set(d, w, Json::object({{"x", 1}}));
         }},
        {"NullForValue", [](const Json& v, const std::string&) { return v.is_primitive() && !v.is_null(); },
         [](Json& d, const Json::json_pointer& w) { Set(d, w, nullptr); }},
        {"ReferenceToNowhere",
         [](const Json& v, const std::string&) {
             return v.is_string() &&
                    (v.get<std::string>().rfind("/", 0) == 0 || v.get<std::string>().rfind("./", 0) == 0);
         },
         [](Json& d, const Json::json_pointer& w) {
             Set(d, w, d[w].get<std::string>().rfind("./", 0) == 0 ? "./No/Such/Child" : "/NoSuchRoot/Child");
         }},
        {"UnknownComponentType",
         [](const Json& v, const std::string& key) { return key == "type" && v.is_string(); },
         [](Json& d, const Json::json_pointer& w) { Set(d, w, "NoSuchComponent"); }},
        {"UnknownField",
         [](const Json& v, const std::string&) { return v.is_object() && v.contains("type"); },
         [](Json& d, const Json::json_pointer& w) { d[w]["noSuchField"] = 1; }},
        {"ArrayOneShort",
         [](const Json& v, const std::string&) { return v.is_array() && !v.empty() && v[0].is_number(); },
         [](Json& d, const Json::json_pointer& w) { d[w].erase(d[w].size() - 1); }},
        {"ArrayOneLong",
         [](const Json& v, const std::string&) { return v.is_array() && !v.empty() && v[0].is_number(); },
         [](Json& d, const Json::json_pointer& w) { d[w].push_back(1); }},
        {"MissingTemplate",
         [](const Json& v, const std::string& key) { return key == "template" && v.is_string(); },
         [](Json& d, const Json::json_pointer& w) { Set(d, w, "scenes/no_such_template.json"); }},
        {"MissingAsset",
         [](const Json& v, const std::string&) { return v.is_string() && IsAssetPath(v.get<std::string>()); },
         [](Json& d, const Json::json_pointer& w) {
             Set(d, w, "no_such_folder/no_such_file" + Extension(d[w].get<std::string>()));
         }},
        {"GarbageAsset",
         [](const Json& v, const std::string&) { return v.is_string() && IsAssetPath(v.get<std::string>()); },
         [](Json& d, const Json::json_pointer& w) {
             Set(d, w, "robust_garbage" + Extension(d[w].get<std::string>()));
         }},
        {"Negative", [](const Json& v, const std::string&) { return v.is_number(); },
         [](Json& d, const Json::json_pointer& w) { Set(d, w, -100000); }},
        {"HugeInteger", [](const Json& v, const std::string&) { return v.is_number(); },
         [](Json& d, const Json::json_pointer& w) { Set(d, w, 2000000000); }},
        {"HugeFloat", [](const Json& v, const std::string&) { return v.is_number(); },
         [](Json& d, const Json::json_pointer& w) { Set(d, w, 1e38); }},
        {"Zero", [](const Json& v, const std::string&) { return v.is_number(); },
         [](Json& d, const Json::json_pointer& w) { Set(d, w, 0); }},
    };
    return all;
}

void CollectSites(const Json& j, const Json::json_pointer& at, const std::string& key,
                  const std::string& file, const Mutation& m, std::vector<Site>& out) {
    if (!at.empty() && m.applies(j, key)) out.push_back({file, at});
    if (j.is_object())
        for (auto it = j.begin(); it != j.end(); ++it)
            CollectSites(it.value(), at / it.key(), it.key(), file, m, out);
    else if (j.is_array())
        for (size_t i = 0; i < j.size(); ++i) CollectSites(j[i], at / i, "", file, m, out);
}

struct Outcome {
    std::string problem;  // empty: the run went on or stopped cleanly
    std::string output;
};

// Runs the scene headless in a child process and judges how it ended.
Outcome RunScene(const std::string& scene, const std::vector<std::string>& namesAccepted) {
    fs::path outFile = AssetsCopy().parent_path() / "run_output.txt";
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        ::alarm(kRunSeconds);
        int rc = 98;
        try {
            saurhunt::Options o;
            if (saurhunt::ParseOptions({"--headless", "--scene", scene, "--frames", std::to_string(kFrames),
                                        "--assets", AssetsCopy().string()},
                                       o))
                ::_exit(96);
            rc = saurhunt::Run(o);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "exception left the runner: %s\n", e.what());
            rc = 97;
        } catch (...) {
            std::fprintf(stderr, "unknown exception left the runner\n");
            rc = 97;
        }
        std::fflush(nullptr);
        ::_exit(rc);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Outcome r;
    r.output = ReadText(outFile);
    if (WIFSIGNALED(status)) {
        r.problem = WTERMSIG(status) == SIGALRM
                        ? "hung (no end within the time limit)"
                        : std::string("died of signal ") + strsignal(WTERMSIG(status));
    } else if (r.output.find("Sanitizer") != std::string::npos ||
               r.output.find("runtime error:") != std::string::npos) {
        r.problem = "sanitizer report";
    } else if (WEXITSTATUS(status) == 1) {
        bool named = false;
        for (const auto& n : namesAccepted) named = named || r.output.find(n) != std::string::npos;
        if (!named) r.problem = "stopped with a message that names no damaged file";
    } else if (WEXITSTATUS(status) != 0) {
        r.problem = "exit status " + std::to_string(WEXITSTATUS(status));
    }
    return r;
}

std::vector<std::string> Scenes() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(SAURHUNT_ASSETS_DIR) / "scenes"))
        if (e.path().extension() == ".json" && e.path().stem() != "build")
            names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

using Case = std::tuple<std::string, size_t>;  // scene, index into Mutations() (or the truncation)

class DamagedDataTest : public ::testing::TestWithParam<Case> {};

constexpr size_t kTruncate = 1000;

TEST_P(DamagedDataTest, RunsOrStopsWithAMessageNamingTheFile) {
    // Named copies, not a structured binding: clang 14 cannot capture one in a lambda.
    const std::string scene = std::get<0>(GetParam());
    const auto kind = std::get<1>(GetParam());
    const fs::path root = AssetsCopy();
    std::vector<std::string> files = FilesOf(scene);
    ASSERT_FALSE(files.empty());

    // The scene as it stands must run, or the cases below prove nothing.
    static std::map<std::string, Outcome> cleanRuns;
    if (!cleanRuns.count(scene)) cleanRuns[scene] = RunScene(scene, {});
    const Outcome& clean = cleanRuns[scene];
    ASSERT_TRUE(clean.problem.empty() && clean.output.find("DataError") == std::string::npos)
        << scene << " fails undamaged: " << clean.problem << "\n"
        << clean.output;

    auto check = [&](const std::string& file, const std::string& what,
                     const std::vector<std::string>& names) {
        Outcome r = RunScene(scene, names);
        EXPECT_TRUE(r.problem.empty()) << scene << ": " << what << " in " << file << ": " << r.problem << "\n"
                                       << r.output.substr(0, 4000);
    };

    if (kind == kTruncate) {
        for (size_t i : EvenlySpread(files.size(), FilesCutPerScene(), scene + "Truncated")) {
            const std::string& file = files[i];
            std::string text = ReadText(root / file);
            WriteText(root / file, text.substr(0, text.size() / 2));
            check(file, "cut in half", {file});
            WriteText(root / file, text);
        }
        return;
    }
    const Mutation& m = Mutations()[kind];
    std::vector<Site> sites;
    std::map<std::string, Json> docs;
    for (const auto& file : files) {
        docs[file] = Json::parse(ReadText(root / file));
        CollectSites(docs[file], Json::json_pointer(), "", file, m, sites);
    }
    if (sites.empty()) GTEST_SKIP() << "no site for " << m.name << " in " << scene;
    for (size_t i : EvenlySpread(sites.size(), SitesPerCase(), scene + m.name)) {
        const Site& s = sites[i];
        Json damaged = docs[s.file];
        std::string before = damaged[s.where].dump();
        m.apply(damaged, s.where);
        std::vector<std::string> names = {s.file};
        if (damaged[s.where].is_string()) names.push_back(damaged[s.where].get<std::string>());
        std::string original = ReadText(root / s.file);
        WriteText(root / s.file, damaged.dump(1));
        check(s.file,
              std::string(m.name) + " at " + s.where.to_string() + " (was " + before.substr(0, 80) + ")",
              names);
        WriteText(root / s.file, original);
    }
}

std::vector<size_t> Kinds() {
    std::vector<size_t> k;
    for (size_t i = 0; i < Mutations().size(); ++i) k.push_back(i);
    k.push_back(kTruncate);
    return k;
}

std::string CaseName(const ::testing::TestParamInfo<Case>& p) {
    const std::string& scene = std::get<0>(p.param);
    size_t kind = std::get<1>(p.param);
    return scene + "_" + (kind == kTruncate ? "Truncated" : Mutations()[kind].name);
}

INSTANTIATE_TEST_SUITE_P(AllScenes, DamagedDataTest,
                         ::testing::Combine(::testing::ValuesIn(Scenes()), ::testing::ValuesIn(Kinds())),
                         CaseName);

}  // namespace
