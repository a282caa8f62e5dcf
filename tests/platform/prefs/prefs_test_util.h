// Helpers for the saved-progress tests: a folder of its own per test, and direct access to
// the database file (to build damaged files and to check what is on disk without going
// through the store under test).
#pragma once
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace prefs_test {

namespace fs = std::filesystem;

// $SAURHUNT_TEST_TMP/prefs-<suite>-<test>-<pid>, empty at start; removed when the test
// passed, kept for a look when it failed.
class TempFolder {
public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const char* base = std::getenv("SAURHUNT_TEST_TMP");
        std::string name = std::string("prefs-") + info->test_suite_name() + "-" + info->name() + "-" +
                           std::to_string(::getpid());
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        path_ = (fs::path(base && *base ? base : "/tmp") / name).string();
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempFolder() {
        if (!::testing::Test::HasFailure()) {
            std::error_code ignored;
            fs::remove_all(path_, ignored);
        }
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return (fs::path(path_) / name).string(); }
    std::string Db() const { return File("prefs.sqlite3"); }

private:
    std::string path_;
};

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Log lines one per line, for failure messages.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\n";
    return out;
}

// Names in the folder that contain `fragment`.
inline std::vector<std::string> EntriesWith(const std::string& folder, const std::string& fragment) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(fragment) != std::string::npos) names.push_back(name);
    }
    return names;
}

// Runs `body` in a forked child (to keep limits and identities it sets out of the test
// process) and returns the text it returned, or why it did not finish.
inline std::string RunInChild(const std::function<std::string()>& body) {
    int report[2];
    if (::pipe(report) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        ::close(report[0]);
        std::string result;
        try {
            result = body();
        } catch (...) {
            result = "the child threw";
        }
        (void)!::write(report[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(report[1]);
    std::string result;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) result += " (the child died, status " + std::to_string(status) + ")";
    return result;
}

// A plain SQLite connection, independent of the store.
class RawDb {
public:
    explicit RawDb(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot open " << path << ": " << sqlite3_errmsg(db_);
        }
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        }
        sqlite3_free(error);
    }

    // Every row of a query, each column as text.
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        std::vector<std::vector<std::string>> rows;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
            return rows;
        }
        int code;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                row.emplace_back(text ? std::string(text, sqlite3_column_bytes(statement, i)) : "NULL");
            }
            rows.push_back(std::move(row));
        }
        if (code != SQLITE_DONE) ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        return rows;
    }

    std::string IntegrityCheck() {
        const auto rows = Rows("PRAGMA integrity_check");
        return rows.empty() ? "no answer" : rows[0][0];
    }

    // The game's values: every row but the store's digest.
    std::map<std::string, int> Prefs() {
        std::map<std::string, int> values;
        for (const auto& row : Rows("SELECT key, value FROM prefs WHERE key NOT LIKE '#digest-%'"))
            values[row[0]] = std::stoi(row[1]);
        return values;
    }

private:
    sqlite3* db_ = nullptr;
};

}  // namespace prefs_test
