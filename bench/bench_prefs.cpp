// Saved progress on the SQLite store: committed (synced) writes per second, reads per
// second, and the time to open a save with a full game's worth of keys. The folder lives
// under $SAURHUNT_TEST_TMP (else /tmp), so run it on the disk the game will use.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"

namespace {

namespace fs = std::filesystem;

class BenchFolder {
public:
    explicit BenchFolder(const std::string& name) {
        const char* base = std::getenv("SAURHUNT_TEST_TMP");
        path_ = (fs::path(base && *base ? base : "/tmp") /
                 ("bench-prefs-" + name + "-" + std::to_string(::getpid())))
                    .string();
        fs::remove_all(path_);
    }
    ~BenchFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

// The keys a played-through game holds (about sixty), so reads hit a realistic table.
std::vector<std::string> GameKeys() {
    std::vector<std::string> keys = {"IS_FIRST_TIME", "IS_UPDATED_1_4", "INTERSTITIAL_AD",
                                     "LEVEL_Sniper",  "LEVEL_Assault",  "GamePlayHealth",
                                     "TOTAL_STARS",   "SCORES",         "LevelNumber"};
    for (int n = 1; n <= 5; ++n) {
        keys.push_back("IS_LOCKED_GUN" + std::to_string(n));
        keys.push_back("Assault_IS_LOCKED_GUN" + std::to_string(n));
    }
    for (int n = 1; n <= 10; ++n) {
        keys.push_back("LEVEL_STARS" + std::to_string(n));
        keys.push_back("LEVEL_REMAINING_TIME" + std::to_string(n));
        if (n >= 2) keys.push_back("UnlockLevel" + std::to_string(n));
    }
    return keys;
}

// Opens the store in `folder`, or marks the benchmark skipped and gives none.
std::unique_ptr<engine::SqlitePrefsStore> OpenOrSkip(const BenchFolder& folder, benchmark::State& state) {
    auto store = engine::SqlitePrefsStore::Open(folder.Path());
    if (!store) state.SkipWithError("cannot open the store");
    return store;
}

// Writes every key of the game once, as a full save holds them.
void FillWithGameKeys(engine::SqlitePrefsStore& store) {
    const auto keys = GameKeys();
    for (size_t k = 0; k < keys.size(); ++k) store.SetInt(keys[k], static_cast<int>(k));
}

void BM_SqliteCommittedWrite(benchmark::State& state) {
    BenchFolder folder("write");
    auto store = OpenOrSkip(folder, state);
    if (!store) return;
    const auto keys = GameKeys();
    size_t i = 0;
    for (auto _ : state) {
        const bool ok = store->SetInt(keys[i % keys.size()], static_cast<int>(i));
        benchmark::DoNotOptimize(ok);
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_SqliteCommittedWrite)->UseRealTime();

void BM_SqliteRead(benchmark::State& state) {
    BenchFolder folder("read");
    auto store = OpenOrSkip(folder, state);
    if (!store) return;
    FillWithGameKeys(*store);
    const auto keys = GameKeys();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store->GetInt(keys[i % keys.size()]));
        ++i;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_SqliteRead);

void BM_SqliteSnapshot(benchmark::State& state) {
    BenchFolder folder("snapshot");
    auto store = OpenOrSkip(folder, state);
    if (!store) return;
    FillWithGameKeys(*store);
    for (auto _ : state) benchmark::DoNotOptimize(store->All());
}
BENCHMARK(BM_SqliteSnapshot);

// Opening includes the full check of the file and preparing the statements.
void BM_SqliteOpenFullSave(benchmark::State& state) {
    BenchFolder folder("open");
    {
        auto store = OpenOrSkip(folder, state);
        if (!store) return;
        FillWithGameKeys(*store);
    }
    for (auto _ : state) {
        auto store = engine::SqlitePrefsStore::Open(folder.Path());
        benchmark::DoNotOptimize(store.get());
    }
}
BENCHMARK(BM_SqliteOpenFullSave)->UseRealTime();

}  // namespace

// Opening saves far larger than the game's (Arg = keys): the full integrity check at open
// grows with the file, which is what the size limit for it in prefs_store.cpp rests on.
void BM_SqliteOpenBySize(benchmark::State& state) {
    BenchFolder folder("open-size");
    const auto keys = static_cast<int>(state.range(0));
    {
        auto store = OpenOrSkip(folder, state);
        if (!store) return;
        for (int k = 0; k < keys; ++k) store->SetInt("LEVEL_REMAINING_TIME" + std::to_string(k), k);
    }
    for (auto _ : state) {
        auto store = engine::SqlitePrefsStore::Open(folder.Path());
        benchmark::DoNotOptimize(store.get());
    }
    state.counters["file_kib"] =
        static_cast<double>(fs::file_size(fs::path(folder.Path()) / engine::SqlitePrefsStore::kFileName)) /
        1024;
}
BENCHMARK(BM_SqliteOpenBySize)->Arg(60)->Arg(2000)->Arg(20000)->UseRealTime()->Unit(benchmark::kMillisecond);
