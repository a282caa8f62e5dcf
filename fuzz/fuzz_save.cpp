// Opening a save file: the input is the file (and, after a line "--wal--", its -wal). The
// game must start every time, and when it keeps the file, SQLite's full integrity check must
// agree that the file is sound and a write must read back. A save it reads as a newer
// build's is left byte for byte as it was.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/core/log.h"
#include "platform/prefs/prefs_store.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::error_code error;
        fs::path base =
            fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
        return base / ("saurhunt-fuzz-save-" + std::to_string(::getpid()));
    }();
    return folder;
}

void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string FullCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        verdict = "no answer";
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db);
    return verdict;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::SetLogToStderr(false);
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string db = (Folder() / engine::SqlitePrefsStore::kFileName).string();
    const size_t split = bytes.find("\n--wal--\n");
    if (split != std::string::npos) {
        Write(db + "-wal", bytes.substr(split + 9));
        bytes.resize(split);
    }
    Write(db, bytes);

    auto store = engine::SqlitePrefsStore::Open(Folder().string());
    if (!store) __builtin_trap();  // the start failed with the save left in place
    if (!store->NotSaving().empty()) {
        store.reset();
        if (Read(db) != bytes) __builtin_trap();  // a save left alone was changed
        return 0;
    }
    if (store->MovedAsidePath().empty() && FullCheck(db) != "ok") __builtin_trap();  // damage kept
    if (!store->SetInt("LEVEL_STARS1", 3) || store->GetInt("LEVEL_STARS1") != 3) __builtin_trap();
    return 0;
}
