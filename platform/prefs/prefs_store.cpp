// Sections: log text helpers; MemoryPrefsStore; opening and checking the SQLite file;
// moving a damaged file aside; SqlitePrefsStore.
#include "platform/prefs/prefs_store.h"

#include <fcntl.h>    // open() of the save folder, to sync its entries
#include <sqlite3.h>  // the database behind SqlitePrefsStore
#include <unistd.h>   // fsync(), read(), close()

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

// Files SQLite keeps beside the database. They belong to it: a stale one next to a fresh
// database would be replayed into it, so they move aside together.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};
// Files up to this size get SQLite's full integrity check at open (see TryOpen).
constexpr uintmax_t kFullCheckBytes = 4u << 20;

// ---- log text helpers ----

// Keys come from outside; control characters are spelled out so a key never splits a line.
std::string QuotedKey(std::string_view key) {
    std::string out = "'";
    for (char c : key) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    out += "'";
    return out;
}

}  // namespace

// ---- MemoryPrefsStore ----

MemoryPrefsStore::MemoryPrefsStore(std::map<std::string, int> values)
    : values_(values.begin(), values.end()) {}

std::optional<int> MemoryPrefsStore::Find(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefsStore::SetInt(std::string_view key, int value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    return true;
}

bool MemoryPrefsStore::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return true;
}

bool MemoryPrefsStore::DeleteAll() {
    values_.clear();
    return true;
}

std::map<std::string, int> MemoryPrefsStore::All() {
    return {values_.begin(), values_.end()};
}

// ---- opening and checking the SQLite file ----

namespace {

enum class Verdict { Ok, Damaged, Failed };

struct Attempt {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::Ok;
    // Completes "<path> ..." in the log line, e.g. "is not a database (file is not a database)".
    std::string problem;
};

void CloseQuietly(sqlite3* db) {
    if (db) sqlite3_close_v2(db);
}

// A busy lock, a full disk, an I/O error, no memory or a file SQLite cannot open (after we
// could read it: the folder or the process is at fault) says nothing against the file and
// must never cost the player their progress. Any other refusal comes from what the file
// holds (damage, a format this build cannot read), so it is moved aside like any damage.
Verdict Classify(int code) {
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_PROTOCOL:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
            return Verdict::Failed;
        default:
            return Verdict::Damaged;
    }
}

std::string Describe(int code, sqlite3* db) {
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
            return "is damaged (" + message + ")";
        case SQLITE_NOTADB:
            return "is not a database (" + message + ")";
        case SQLITE_CANTOPEN:
            return "cannot be opened (" + message + ")";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "is locked by another process (" + message + ")";
        default:
            if (Classify(code) == Verdict::Damaged) return "is damaged (" + message + ")";
            return "cannot be used (" + message + ")";
    }
}

Attempt Fail(Attempt attempt, int code) {
    attempt.verdict = Classify(code);
    attempt.problem = Describe(code, attempt.db);
    CloseQuietly(attempt.db);
    attempt.db = nullptr;
    return attempt;
}

Attempt Reject(Attempt attempt, std::string problem) {
    attempt.verdict = Verdict::Damaged;
    attempt.problem = std::move(problem);
    CloseQuietly(attempt.db);
    attempt.db = nullptr;
    return attempt;
}

// Runs one statement and hands each row to `onRow`; SQLITE_OK when every row was read.
template <typename OnRow>
int Query(sqlite3* db, const char* sql, OnRow&& onRow) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) onRow(statement);
    sqlite3_finalize(statement);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int size = sqlite3_column_bytes(statement, column);
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

bool SameWord(const std::string& a, const char* b) {
    return sqlite3_stricmp(a.c_str(), b) == 0;
}

// The table's definition with case and spacing folded away, so the same table typed by hand
// in lower case still matches while a collation, a check, a default or another key does not.
std::string FoldedDefinition(const std::string& sql) {
    std::string out;
    bool pendingSpace = false;
    for (char c : sql) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            pendingSpace = !out.empty();
            continue;
        }
        const bool punctuation = c == '(' || c == ')' || c == ',';
        if (pendingSpace && !punctuation && out.back() != '(' && out.back() != ',') out += ' ';
        pendingSpace = false;
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

constexpr const char* kCreateTable =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kKeyIndex = "sqlite_autoindex_prefs_1";

// At most `limit` characters of a definition for the log, marked when cut.
std::string Excerpt(const std::string& text, size_t limit = 80) {
    if (text.size() <= limit) return text;
    return text.substr(0, limit) + "...";
}

// Empty when the database holds exactly the prefs table (or nothing yet); else what differs.
// Anything extra (another table, an index, a trigger) makes the file someone else's: a
// trigger in a save file would even run its own SQL on our writes.
std::string SchemaProblem(sqlite3* db, bool& needsTable, int& code) {
    struct Entry {
        std::string type, name, table, sql;
        bool hasSql;
    };
    std::vector<Entry> objects;
    code = Query(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", [&](sqlite3_stmt* s) {
        objects.push_back({ColumnText(s, 0), ColumnText(s, 1), ColumnText(s, 2), ColumnText(s, 3),
                           sqlite3_column_type(s, 3) != SQLITE_NULL});
    });
    if (code != SQLITE_OK) return {};
    needsTable = objects.empty();
    if (needsTable) return {};
    bool hasTable = false, hasKeyIndex = false;
    for (const Entry& e : objects) {
        if (e.type == "table" && e.name == "prefs") {
            if (FoldedDefinition(e.sql) != FoldedDefinition(kCreateTable))
                return "has a different schema (prefs table defined as " + Excerpt(e.sql) + ")";
            hasTable = true;
        } else if (e.type == "index" && e.name == kKeyIndex && e.table == "prefs" && !e.hasSql) {
            hasKeyIndex = true;
        } else {
            return "has a different schema (holds " + e.type + " '" + Excerpt(e.name, 40) + "')";
        }
    }
    if (!hasTable) return "has a different schema (no prefs table)";
    if (!hasKeyIndex) return "has a different schema (no key index)";
    return {};
}

uint32_t BigEndian(const unsigned char* bytes, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) value = value << 8 | bytes[i];
    return value;
}

// What is wrong with the fixed fields of a database header, or empty. SQLite refuses (or
// opens read-only) a file whose version bytes, payload fractions, page size or schema
// format it does not know; caught here such a file is moved aside like any damage.
std::string HeaderProblem(const unsigned char* h) {
    const uint32_t pageSize = BigEndian(h + 16, 2);
    const bool pageSizeOk =
        pageSize == 1 || (pageSize >= 512 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0);
    if (!pageSizeOk) return "has a bad header (page size " + std::to_string(pageSize) + ")";
    if ((h[18] != 1 && h[18] != 2) || (h[19] != 1 && h[19] != 2))
        return "has a bad header (file format " + std::to_string(h[18]) + "/" + std::to_string(h[19]) + ")";
    if (h[21] != 64 || h[22] != 32 || h[23] != 32) return "has a bad header (payload fractions)";
    const uint32_t schemaFormat = BigEndian(h + 44, 4);
    if (schemaFormat > 4) return "has a bad header (schema format " + std::to_string(schemaFormat) + ")";
    const uint32_t encoding = BigEndian(h + 56, 4);
    if (encoding > 3) return "has a bad header (text encoding " + std::to_string(encoding) + ")";
    return {};
}

// Looks at the header of an existing file. SQLite, when it looks at a foreign file itself,
// already resets a -wal beside it; turning such a file away first keeps its companions as
// they were for the rescue copy. Only a refusal to read (permissions) makes the file
// "unreadable": running out of descriptors or an I/O error says nothing against it.
Attempt CheckHeader(const std::string& path) {
    static constexpr char kMagic[] = "SQLite format 3";  // and its terminating zero: 16 bytes
    static constexpr ssize_t kHeaderSize = 100;
    Attempt attempt;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ssize_t got = -1;
    unsigned char header[kHeaderSize] = {};
    int readError = 0;
    if (fd >= 0) {
        got = 0;
        while (got < kHeaderSize) {
            const ssize_t n = ::read(fd, header + got, static_cast<size_t>(kHeaderSize - got));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                got = -1;
                break;
            }
            if (n == 0) break;
            got += n;
        }
        readError = errno;
        ::close(fd);
    } else {
        readError = errno;
    }
    if (got < 0) {
        const bool refused = readError == EACCES || readError == EPERM;
        attempt.verdict = refused ? Verdict::Damaged : Verdict::Failed;
        attempt.problem = std::string("cannot be read (") + std::strerror(readError) + ")";
    } else if (got > 0 && (got < static_cast<ssize_t>(sizeof kMagic) ||
                           std::memcmp(header, kMagic, sizeof kMagic) != 0)) {
        attempt.verdict = Verdict::Damaged;
        attempt.problem = "is not a database (no SQLite header)";
    } else if (got > 0 && got < kHeaderSize) {
        attempt.verdict = Verdict::Damaged;
        attempt.problem = "is damaged (cut off inside its header)";
    } else if (got > 0) {
        attempt.problem = HeaderProblem(header);
        if (!attempt.problem.empty()) attempt.verdict = Verdict::Damaged;
    }
    // An empty file is a database that has no pages yet.
    return attempt;
}

// ---- the write-ahead log ----

// SQLite replays a -wal up to its first frame whose checksum or salt does not match and
// silently ignores the rest. After a crash only the unfinished last commit may be torn; a
// commit that is whole (its frames agree with each other) behind the break was finished,
// so damage in the log dropped it.
class WalScan {
public:
    explicit WalScan(std::string bytes) : bytes_(std::move(bytes)) {}

    bool DropsCommits() {
        if (bytes_.size() < kHeader) return false;
        const auto* h = Bytes(0);
        const uint32_t magic = BigEndian(h, 4);
        bigEndian_ = magic == 0x377f0683;
        const uint32_t pageSize = BigEndian(h + 8, 4);
        if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
        const size_t frameSize = kFrameHeader + pageSize;
        const size_t frames = (bytes_.size() - kHeader) / frameSize;
        if (frames == 0) return false;

        Sum headerSum = Checksum({0, 0}, h, 24);
        const Sum storedHeaderSum{BigEndian(h + 24, 4), BigEndian(h + 28, 4)};
        const bool headerValid =
            (magic & ~1u) == 0x377f0682 && BigEndian(h + 4, 4) == 3007000 && headerSum == storedHeaderSum;
        // With a damaged header the frames' own salts say which generation is current.
        const unsigned char* salts = headerValid ? h + 16 : Bytes(kHeader) + 8;

        bool broken = !headerValid;
        Sum previous = storedHeaderSum;
        for (size_t i = 0; i < frames; ++i) {
            const unsigned char* f = Bytes(kHeader + i * frameSize);
            const Sum stored{BigEndian(f + 16, 4), BigEndian(f + 20, 4)};
            Sum sum = Checksum(previous, f, 8);
            sum = Checksum(sum, f + kFrameHeader, pageSize);
            const bool saltsMatch = std::memcmp(f + 8, salts, 8) == 0;
            const bool whole = saltsMatch && sum == stored;
            const bool commit = BigEndian(f + 4, 4) != 0;
            if (broken && commit && whole) return true;
            if (!broken && !whole) {
                broken = true;
                // The frame that breaks the chain was itself the end of a commit.
                if (commit && saltsMatch) return true;
            }
            previous = stored;
        }
        return false;
    }

private:
    static constexpr size_t kHeader = 32, kFrameHeader = 24;
    struct Sum {
        uint32_t a, b;
        bool operator==(const Sum&) const = default;
    };

    const unsigned char* Bytes(size_t at) const {
        return reinterpret_cast<const unsigned char*>(bytes_.data()) + at;
    }

    uint32_t Word(const unsigned char* p) const {
        return bigEndian_
                   ? BigEndian(p, 4)
                   : uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }

    Sum Checksum(Sum sum, const unsigned char* p, size_t size) const {
        for (size_t i = 0; i + 8 <= size; i += 8) {
            sum.a += Word(p + i) + sum.b;
            sum.b += Word(p + i + 4) + sum.a;
        }
        return sum;
    }

    std::string bytes_;
    bool bigEndian_ = false;
};

std::string ReadWhole(const std::string& path) {
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        bytes.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return bytes;
}

// Opens the file and checks it is a sound prefs database before anything is written to it.
Attempt TryOpen(const std::string& path) {
    Attempt attempt;
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    const bool fileExisted = fs::exists(status);
    if (fileExisted && !fs::is_regular_file(status)) {
        attempt.verdict = Verdict::Damaged;
        attempt.problem = fs::is_directory(status) ? "is a directory, not a file" : "is not a regular file";
        return attempt;
    }
    if (fileExisted) {
        attempt = CheckHeader(path);
        if (attempt.verdict != Verdict::Ok) return attempt;
    }

    int code =
        sqlite3_open_v2(path.c_str(), &attempt.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return Fail(std::move(attempt), code);
    sqlite3_extended_result_codes(attempt.db, 1);
    // Closing a file that fails a check below must not fold its -wal into it first: the
    // rescue copy keeps both as they were found. Switched back on once the file passed.
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another copy of the game writing the same folder holds the lock only for a commit.
    sqlite3_busy_timeout(attempt.db, 2000);

    // Reads every page, so a truncated or scribbled-on file shows up now, not mid-game. The
    // full check also matches every index entry against its row (a damaged key index would
    // otherwise hide keys and let a write add a second row for one); a save is small enough
    // for that to cost well under a millisecond, so only a file far beyond any save's size
    // gets the quicker check.
    std::error_code sizeError;
    const auto size = fileExisted ? fs::file_size(path, sizeError) : 0;
    const bool full = sizeError || size <= kFullCheckBytes;
    std::string verdict;
    code = Query(attempt.db, full ? "PRAGMA integrity_check" : "PRAGMA quick_check", [&](sqlite3_stmt* s) {
        if (verdict.empty()) verdict = ColumnText(s, 0);
    });
    if (code != SQLITE_OK) return Fail(std::move(attempt), code);
    if (verdict != "ok") return Reject(std::move(attempt), "fails its integrity check (" + verdict + ")");

    bool needsTable = false;
    std::string problem = SchemaProblem(attempt.db, needsTable, code);
    if (code != SQLITE_OK) return Fail(std::move(attempt), code);
    if (!problem.empty()) return Reject(std::move(attempt), problem);

    if (!needsTable) {
        std::optional<std::string> badKey;
        code = Query(attempt.db,
                     "SELECT key FROM prefs WHERE typeof(key) <> 'text' OR typeof(value) <> 'integer' "
                     "OR value < -2147483648 OR value > 2147483647 LIMIT 1",
                     [&](sqlite3_stmt* s) { badKey = ColumnText(s, 0); });
        if (code != SQLITE_OK) return Fail(std::move(attempt), code);
        if (badKey) {
            return Reject(std::move(attempt),
                          "holds a value that is not an int (key " + QuotedKey(*badKey) + ")");
        }
    }

    // WAL with a sync at every commit: a returned write survives a crash of the game or of
    // the machine, and a half-written commit is simply not there after recovery.
    std::string mode;
    code = Query(attempt.db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (code != SQLITE_OK) return Fail(std::move(attempt), code);
    if (!SameWord(mode, "wal")) {
        attempt.verdict = Verdict::Failed;
        attempt.problem = "cannot be switched to WAL mode (stays in " + mode + " mode)";
        CloseQuietly(attempt.db);
        attempt.db = nullptr;
        return attempt;
    }
    code = sqlite3_exec(attempt.db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK && needsTable) {
        code = sqlite3_exec(attempt.db, kCreateTable, nullptr, nullptr, nullptr);
    }
    if (code != SQLITE_OK) return Fail(std::move(attempt), code);
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return attempt;
}

// ---- moving a damaged file aside ----

// Makes renames and a newly created file in the folder survive a power cut.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool AnyExists(const std::string& base) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(base, error))) return true;
    for (const char* suffix : kCompanions) {
        if (fs::exists(fs::symlink_status(base + suffix, error))) return true;
    }
    return false;
}

// Renames path (and its companions) to path.damaged-<UTC time>[-n]; returns the new name,
// or empty with `failure` set. Companions go first: a stale -wal left beside the fresh
// database would be replayed into it.
std::string MoveAside(const std::string& path, std::string& failure) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::string target = path + ".damaged-" + stamp;
    for (int n = 2; AnyExists(target); ++n) target = path + ".damaged-" + stamp + "-" + std::to_string(n);

    std::error_code error;
    for (const char* suffix : kCompanions) {
        const std::string companion = path + suffix;
        if (!fs::exists(fs::symlink_status(companion, error))) continue;
        fs::rename(companion, target + suffix, error);
        if (error) {
            failure = "cannot move " + companion + " (" + error.message() + ")";
            return {};
        }
    }
    fs::rename(path, target, error);
    if (error) {
        failure = error.message();
        return {};
    }
    return target;
}

}  // namespace

// ---- SqlitePrefsStore ----

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& folder, std::string* failure) {
    // Why the store cannot be used goes to the caller, who says what happens next; without
    // a caller to tell, it goes to the log.
    auto fail = [failure](const std::string& why) -> std::unique_ptr<SqlitePrefsStore> {
        if (failure)
            *failure = why;
        else
            Log("prefs: " + why + "; progress will not be saved");
        return nullptr;
    };
    if (folder.empty()) {
        return fail("no save folder given");
    }
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return fail("cannot create the save folder " + folder + " (" + error.message() + ")");
    }
    const std::string path = (fs::path(folder) / kFileName).string();

    // Looked at before SQLite replays the log and, at its next write, reuses it.
    const bool walDropsCommits = WalScan(ReadWhole(path + "-wal")).DropsCommits();
    Attempt attempt = TryOpen(path);
    std::string movedAside;
    if (attempt.verdict == Verdict::Damaged) {
        std::string moveFailure;
        movedAside = MoveAside(path, moveFailure);
        if (movedAside.empty())
            return fail(path + " " + attempt.problem + ", and moving it aside failed (" + moveFailure + ")");
        const std::string damage = attempt.problem;
        attempt = TryOpen(path);
        if (attempt.verdict != Verdict::Ok) {
            return fail(path + " " + damage + "; moved it to " + movedAside + ", but a fresh store there " +
                        attempt.problem);
        }
        Log("prefs: " + path + " " + damage + "; moved it to " + movedAside + " and started an empty store");
    } else if (attempt.verdict == Verdict::Failed) {
        return fail("cannot open " + path + ": it " + attempt.problem);
    }

    Statements statements;
    const std::pair<sqlite3_stmt**, const char*> sources[] = {
        {&statements.find, "SELECT value FROM prefs WHERE key = ?1"},
        {&statements.set,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&statements.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&statements.removeAll, "DELETE FROM prefs"},
        {&statements.all, "SELECT key, value FROM prefs"},
    };
    for (const auto& [slot, sql] : sources) {
        const int code = sqlite3_prepare_v3(attempt.db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (code != SQLITE_OK) {
            const std::string why =
                "cannot prepare statements on " + path + " (" + sqlite3_errmsg(attempt.db) + ")";
            for (const auto& source : sources) sqlite3_finalize(*source.first);
            CloseQuietly(attempt.db);
            return fail(why);
        }
    }
    if (walDropsCommits && movedAside.empty()) {
        Log("prefs: " + path +
            "-wal is damaged: writes committed after the damage were dropped and the "
            "store holds the values from before it");
    }
    // Another copy of the game holding the lock must not stall a frame: a write then fails at
    // once (see RunWrite).
    sqlite3_busy_timeout(attempt.db, 0);
    SyncFolder(folder);
    return std::unique_ptr<SqlitePrefsStore>(new SqlitePrefsStore(attempt.db, statements, path, movedAside));
}

SqlitePrefsStore::SqlitePrefsStore(sqlite3* db, Statements statements, std::string path,
                                   std::string movedAsidePath)
    : db_(db), statements_(statements), path_(std::move(path)), movedAsidePath_(std::move(movedAsidePath)) {}

SqlitePrefsStore::~SqlitePrefsStore() {
    for (sqlite3_stmt* statement :
         {statements_.find, statements_.set, statements_.remove, statements_.removeAll, statements_.all}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close_v2(db_);
}

namespace {

// Resets a kept statement when a call ends, so it holds no lock and no pointer to a key.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

int BindKey(sqlite3_stmt* statement, std::string_view key) {
    if (key.size() > static_cast<size_t>(INT_MAX)) return SQLITE_TOOBIG;
    // An empty view may have no data pointer, which SQLite would bind as NULL.
    const char* text = key.data() ? key.data() : "";
    return sqlite3_bind_text(statement, 1, text, static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

std::optional<int> SqlitePrefsStore::Find(std::string_view key) {
    StatementUse use(statements_.find);
    int code = BindKey(statements_.find, key);
    if (code == SQLITE_OK) code = sqlite3_step(statements_.find);
    if (code == SQLITE_ROW) return static_cast<int>(sqlite3_column_int64(statements_.find, 0));
    if (code == SQLITE_DONE) return std::nullopt;
    Log("prefs: could not read " + QuotedKey(key) + " from " + path_ + " (" + sqlite3_errmsg(db_) + ")");
    return std::nullopt;
}

bool SqlitePrefsStore::RunWrite(sqlite3_stmt* statement, std::string_view action) {
    const int code = sqlite3_step(statement);
    if (code == SQLITE_DONE) {
        lockReported_ = false;
        return true;
    }
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) {
        // One line for the whole time the lock is held, not one per write.
        if (!lockReported_) {
            Log("prefs: could not " + std::string(action) + " in " + path_ +
                ": it is locked by another process; writes fail until it is released");
        }
        lockReported_ = true;
        return false;
    }
    Log("prefs: could not " + std::string(action) + " in " + path_ + " (" + sqlite3_errmsg(db_) + ")");
    return false;
}

bool SqlitePrefsStore::SetInt(std::string_view key, int value) {
    StatementUse use(statements_.set);
    const int code = BindKey(statements_.set, key);
    if (code != SQLITE_OK) {
        Log("prefs: could not write " + QuotedKey(key) + " in " + path_ + " (" + sqlite3_errstr(code) + ")");
        return false;
    }
    sqlite3_bind_int(statements_.set, 2, value);
    return RunWrite(statements_.set, "write " + QuotedKey(key));
}

bool SqlitePrefsStore::DeleteKey(std::string_view key) {
    StatementUse use(statements_.remove);
    const int code = BindKey(statements_.remove, key);
    if (code != SQLITE_OK) {
        Log("prefs: could not delete " + QuotedKey(key) + " in " + path_ + " (" + sqlite3_errstr(code) + ")");
        return false;
    }
    return RunWrite(statements_.remove, "delete " + QuotedKey(key));
}

bool SqlitePrefsStore::DeleteAll() {
    StatementUse use(statements_.removeAll);
    return RunWrite(statements_.removeAll, "delete every key");
}

std::map<std::string, int> SqlitePrefsStore::All() {
    StatementUse use(statements_.all);
    std::map<std::string, int> values;
    int code;
    while ((code = sqlite3_step(statements_.all)) == SQLITE_ROW) {
        values.emplace(ColumnText(statements_.all, 0),
                       static_cast<int>(sqlite3_column_int64(statements_.all, 1)));
    }
    if (code != SQLITE_DONE) {
        Log("prefs: could not read the keys of " + path_ + " (" + sqlite3_errmsg(db_) + ")");
        return {};
    }
    return values;
}

}  // namespace engine
