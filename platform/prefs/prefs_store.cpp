// Sections: log text helpers; MemoryPrefsStore; the digest of the rows; opening and checking
// the SQLite file; moving a damaged file aside; the folder's lock; SqlitePrefsStore; a save
// folder that goes away while the game runs.
#include "platform/prefs/prefs_store.h"

#include <fcntl.h>     // open() of the save folder, to sync its entries
#include <sqlite3.h>   // the database behind SqlitePrefsStore
#include <sys/file.h>  // flock(): one game per save folder
#include <sys/stat.h>  // lstat(): is the save file still the one open
#include <unistd.h>    // fsync(), read(), close()

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/application.h"
#include "platform/core/file_aside.h"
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

namespace {

// ---- the digest of the rows ----

// SQLite's own checks see damage to the file's structure, not to what a row holds: a byte
// changed inside a key or a value reads back as another key or value. Every commit keeps a
// digest of all rows beside them, in two rows of the same table (so a build that predates
// the digest still reads the save), and the open check recomputes it.
constexpr std::string_view kDigestLow = "#digest-low";
constexpr std::string_view kDigestHigh = "#digest-high";

// Any change of one byte of the key or the value changes the hash: each FNV step and the
// final mix are bijections. The key's length goes first, so key and value cannot trade bytes.
uint64_t RowHash(std::string_view key, int value) {
    uint64_t h = 0xcbf29ce484222325ull;
    const auto mix = [&h](uint64_t byte) { h = (h ^ (byte & 0xff)) * 0x100000001b3ull; };
    const uint64_t size = key.size();
    for (int i = 0; i < 8; ++i) mix(size >> (8 * i));
    for (char c : key) mix(static_cast<unsigned char>(c));
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) mix(bits >> (8 * i));
    h ^= h >> 30;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 27;
    h *= 0x94d049bb133111ebull;
    h ^= h >> 31;
    return h;
}

// The digest is the sum of the row hashes, so one write updates it without reading the rest.
struct Digest {
    uint64_t sum = 0;
    void Add(std::string_view key, int value) { sum += RowHash(key, value); }
    void Remove(std::string_view key, int value) { sum -= RowHash(key, value); }
    int Low() const { return static_cast<int>(static_cast<uint32_t>(sum)); }
    int High() const { return static_cast<int>(static_cast<uint32_t>(sum >> 32)); }
    static Digest From(int low, int high) {
        return {uint64_t(static_cast<uint32_t>(high)) << 32 | static_cast<uint32_t>(low)};
    }
};

bool IsDigestKey(std::string_view key) {
    return key == kDigestLow || key == kDigestHigh;
}

// Every row of the prefs table: the values (digest rows apart), the digest they add up to
// and the one stored, if any.
struct Rows {
    std::map<std::string, int> values;
    Digest computed;
    std::optional<int> low, high;
    int code = 0;

    bool DigestMatches() const { return low && high && Digest::From(*low, *high).sum == computed.sum; }
};

// ---- opening and checking the SQLite file ----

// Newer: a save format from a newer build, left as it is.
enum class Verdict { Ok, Damaged, Failed, Newer };

struct Attempt {
    sqlite3* db = nullptr;
    Verdict verdict = Verdict::Ok;
    // Completes "<path> ..." in the log line, e.g. "is not a database (file is not a database)".
    std::string problem;
    // For Newer: the format found, and the values it holds as far as this build can read them.
    int format = 0;
    std::map<std::string, int> values;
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

// Reads the whole table; the values are kept only when asked for (the open check needs
// just their digest). Rows that are not a text key and an int value are skipped (the open
// check refuses a file that has any).
Rows ReadRows(sqlite3* db, bool keepValues = true) {
    Rows rows;
    rows.code = Query(db, "SELECT key, value FROM prefs", [&](sqlite3_stmt* s) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT || sqlite3_column_type(s, 1) != SQLITE_INTEGER) return;
        const sqlite3_int64 wide = sqlite3_column_int64(s, 1);
        if (wide < INT_MIN || wide > INT_MAX) return;
        const int value = static_cast<int>(wide);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        const std::string_view key(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        if (key == kDigestLow) {
            rows.low = value;
        } else if (key == kDigestHigh) {
            rows.high = value;
        } else {
            rows.computed.Add(key, value);
            if (keepValues) rows.values.emplace(std::string(key), value);
        }
    });
    return rows;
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

int RunSql(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

// Writes the digest rows and the format version, inside the caller's transaction.
int StoreDigest(sqlite3* db, Digest digest) {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(
        db,
        "INSERT INTO prefs(key, value) VALUES(?1, ?2), (?3, ?4) ON CONFLICT(key) DO UPDATE SET value = "
        "excluded.value",
        -1, &statement, nullptr);
    if (code != SQLITE_OK) return code;
    sqlite3_bind_text(statement, 1, kDigestLow.data(), static_cast<int>(kDigestLow.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 2, digest.Low());
    sqlite3_bind_text(statement, 3, kDigestHigh.data(), static_cast<int>(kDigestHigh.size()), SQLITE_STATIC);
    sqlite3_bind_int(statement, 4, digest.High());
    code = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return code;
    const std::string version = "PRAGMA user_version = " + std::to_string(SqlitePrefsStore::kFormatVersion);
    return RunSql(db, version.c_str());
}

// A new file gets the table; a save from before the digest gets its digest, from the rows as
// they are: both in one transaction with the format version, so no half-made file is left.
int CreateOrUpgrade(sqlite3* db, bool needsTable) {
    int code = RunSql(db, "BEGIN IMMEDIATE");
    if (code != SQLITE_OK) return code;
    Digest digest;
    if (needsTable) {
        code = RunSql(db, kCreateTable);
    } else {
        const Rows rows = ReadRows(db, false);
        code = rows.code;
        digest = rows.computed;
    }
    if (code == SQLITE_OK) code = StoreDigest(db, digest);
    if (code == SQLITE_OK) code = RunSql(db, "COMMIT");
    if (code != SQLITE_OK) RunSql(db, "ROLLBACK");
    return code;
}

bool IsLink(const std::string& path) {
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(path, error));
}

// Opens the file and checks it is a sound prefs database before anything is written to it.
Attempt TryOpen(const std::string& path) {
    Attempt attempt;
    // A link would make the game write wherever it points (another program's database).
    // It is not followed, and not moved either: it may be the player's own arrangement.
    for (const std::string& file : {path, path + "-wal", path + "-shm", path + "-journal"}) {
        if (IsLink(file)) {
            attempt.verdict = Verdict::Failed;
            attempt.problem = (file == path ? std::string("is a symbolic link")
                                            : "has a symbolic link beside it (" + file + ")") +
                              ", which the game does not follow for its save";
            return attempt;
        }
    }
    std::error_code error;
    const fs::file_status status = fs::symlink_status(path, error);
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

    int code = sqlite3_open_v2(path.c_str(), &attempt.db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (code != SQLITE_OK) return Fail(std::move(attempt), code);
    sqlite3_extended_result_codes(attempt.db, 1);
    // Closing a file that fails a check below must not fold its -wal into it first: the
    // rescue copy keeps both as they were found. Switched back on once the file passed.
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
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

    // A newer build may have changed the tables: nothing below applies, and nothing is written.
    int format = 0;
    code =
        Query(attempt.db, "PRAGMA user_version", [&](sqlite3_stmt* s) { format = sqlite3_column_int(s, 0); });
    if (code != SQLITE_OK) return Fail(std::move(attempt), code);
    if (format < 0)
        return Reject(std::move(attempt), "has an unknown save format (" + std::to_string(format) + ")");
    if (format > SqlitePrefsStore::kFormatVersion) {
        attempt.verdict = Verdict::Newer;
        attempt.format = format;
        const Rows rows = ReadRows(attempt.db);
        if (rows.code == SQLITE_OK) attempt.values = rows.values;
        CloseQuietly(attempt.db);
        attempt.db = nullptr;
        return attempt;
    }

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
        if (format == SqlitePrefsStore::kFormatVersion) {
            const Rows rows = ReadRows(attempt.db, false);
            if (rows.code != SQLITE_OK) return Fail(std::move(attempt), rows.code);
            if (!rows.low || !rows.high)
                return Reject(std::move(attempt), "has lost the digest of its values");
            if (!rows.DigestMatches()) {
                return Reject(std::move(attempt),
                              "holds keys or values that do not match their digest (damage, or a write by "
                              "a build from before the digest)");
            }
        }
    }

    // WAL with a sync at every commit: a returned write survives a crash of the game or of
    // the machine, and a half-written commit is simply not there after recovery. In a
    // browser the file lives in memory and is copied whole to the browser's storage after
    // each commit (Application::SaveWritten): a rollback journal, held exclusively, keeps
    // that copy to the one file and never leaves a commit spread over two.
#ifdef __EMSCRIPTEN__
    const char* journal = "delete";
    code = RunSql(attempt.db, "PRAGMA locking_mode=EXCLUSIVE");
    if (code != SQLITE_OK) return Fail(std::move(attempt), code);
#else
    const char* journal = "wal";
#endif
    std::string mode;
    const std::string pragma = "PRAGMA journal_mode=" + std::string(journal);
    code = Query(attempt.db, pragma.c_str(), [&](sqlite3_stmt* s) { mode = ColumnText(s, 0); });
    if (code != SQLITE_OK) return Fail(std::move(attempt), code);
    if (!SameWord(mode, journal)) {
        attempt.verdict = Verdict::Failed;
        attempt.problem =
            "cannot be switched to " + std::string(journal) + " mode (stays in " + mode + " mode)";
        CloseQuietly(attempt.db);
        attempt.db = nullptr;
        return attempt;
    }
    code = RunSql(attempt.db, "PRAGMA synchronous=FULL");
    if (code == SQLITE_OK && (needsTable || format < SqlitePrefsStore::kFormatVersion))
        code = CreateOrUpgrade(attempt.db, needsTable);
    if (code != SQLITE_OK) return Fail(std::move(attempt), code);
    sqlite3_db_config(attempt.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return attempt;
}

// ---- moving a damaged file aside ----

bool AnyExists(const std::string& base) {
    std::error_code error;
    if (fs::exists(fs::symlink_status(base, error))) return true;
    for (const char* suffix : kCompanions) {
        if (fs::exists(fs::symlink_status(base + suffix, error))) return true;
    }
    return false;
}

// Renames path (and its companions) to path.<kind>-<UTC time>[-n]; returns the new name,
// or empty with `failure` set. Companions go first: a stale -wal left beside the fresh
// database would be replayed into it.
std::string MoveAside(const std::string& path, const std::string& kind, std::string& failure) {
    const std::string target = AsideName(path, kind, AnyExists);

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

// ---- the folder's lock ----

// What locking the folder found: the lock file's descriptor when this process holds it now,
// else whether another process does (and its pid, as it wrote it), or why the lock cannot
// be had at all.
struct FolderLock {
    int fd = -1;
    bool heldElsewhere = false;
    std::string holder;
    std::string problem;
};

// Locks folder/prefs.lock for as long as the descriptor stays open; the system drops the
// lock when the process ends in any way, so a killed game never leaves the folder locked.
// `held` is a descriptor this process already holds the lock with: when the file is the
// same, it is kept (a second lock on it would be refused as someone else's).
FolderLock LockFolder(const std::string& folder, int held) {
    FolderLock lock;
    const std::string path = (fs::path(folder) / SqlitePrefsStore::kLockName).string();
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    // A lock file the game may only read (another user made it) still takes the lock.
    if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        lock.problem = "cannot open " + path + " (" + std::strerror(errno) + ")";
        return lock;
    }
    struct stat mine {
    }, theirs{};
    if (held >= 0 && ::fstat(fd, &mine) == 0 && ::fstat(held, &theirs) == 0 && mine.st_dev == theirs.st_dev &&
        mine.st_ino == theirs.st_ino) {
        ::close(fd);
        lock.fd = held;
        return lock;
    }
    int result;
    while ((result = ::flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        if (errno == EWOULDBLOCK) {
            lock.heldElsewhere = true;
            char text[32] = {};
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            for (ssize_t i = 0; i < n && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
                lock.holder += text[i];
        } else {
            lock.problem = "cannot lock " + path + " (" + std::strerror(errno) + ")";
        }
        ::close(fd);
        return lock;
    }
    // Who holds it, for the message the next copy shows: a fixed-width field written over
    // the last holder's, since truncating first makes some file systems flush at close.
    std::string pid = std::to_string(::getpid());
    pid.resize(15, ' ');
    pid += '\n';
    (void)!::pwrite(fd, pid.data(), pid.size(), 0);
    lock.fd = fd;
    return lock;
}

// The values of a save another copy of the game is using, read without writing anything:
// this copy plays on with them. Nothing when the file cannot be read or does not match
// its digest.
std::map<std::string, int> ReadOnlyValues(const std::string& path) {
    if (IsLink(path)) return {};
    sqlite3* db = nullptr;
    std::map<std::string, int> values;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) ==
        SQLITE_OK) {
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_busy_timeout(db, 500);
        int format = 0;
        Query(db, "PRAGMA user_version", [&](sqlite3_stmt* s) { format = sqlite3_column_int(s, 0); });
        // One read transaction: the other copy's writes land before or after it, never inside.
        if (RunSql(db, "BEGIN") == SQLITE_OK) {
            Rows rows = ReadRows(db);
            if (rows.code == SQLITE_OK &&
                (format != SqlitePrefsStore::kFormatVersion || rows.DigestMatches()))
                values = std::move(rows.values);
            RunSql(db, "COMMIT");
        }
    }
    CloseQuietly(db);
    return values;
}

bool PrepareStatements(sqlite3* db, SqlitePrefsStore::Statements& statements) {
    const std::pair<sqlite3_stmt**, const char*> sources[] = {
        {&statements.find, "SELECT value FROM prefs WHERE key = ?1"},
        {&statements.set,
         "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
         "excluded.value"},
        {&statements.remove, "DELETE FROM prefs WHERE key = ?1"},
        {&statements.removeAll, "DELETE FROM prefs WHERE key NOT IN ('#digest-low', '#digest-high')"},
        {&statements.all, "SELECT key, value FROM prefs WHERE key NOT IN ('#digest-low', '#digest-high')"},
        {&statements.begin, "BEGIN IMMEDIATE"},
        {&statements.commit, "COMMIT"},
        {&statements.rollback, "ROLLBACK"},
    };
    for (const auto& [slot, sql] : sources) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr) != SQLITE_OK)
            return false;
    }
    return true;
}

void Close(SqlitePrefsStore::Connection& file) {
    for (sqlite3_stmt* statement :
         {file.statements.find, file.statements.set, file.statements.remove, file.statements.removeAll,
          file.statements.all, file.statements.begin, file.statements.commit, file.statements.rollback}) {
        sqlite3_finalize(statement);
    }
    file.statements = {};
    CloseQuietly(file.db);
    file.db = nullptr;
}

// Ties an opened, checked database to the store: statements, the file's identity, no
// waiting for locks. Empty on success, else why not (the connection is closed then).
std::string Adopt(sqlite3* db, const std::string& path, SqlitePrefsStore::Connection& file) {
    file.db = db;
    if (!PrepareStatements(db, file.statements)) {
        const std::string why = "cannot prepare statements on " + path + " (" + sqlite3_errmsg(db) + ")";
        Close(file);
        return why;
    }
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        const std::string why = "cannot look at " + path + " (" + std::strerror(errno) + ")";
        Close(file);
        return why;
    }
    file.device = st.st_dev;
    file.inode = st.st_ino;
    // Only this process writes here (the folder lock); a lock found on the file is someone
    // poking at it by hand, and must not stall a frame: the write fails at once instead.
    sqlite3_busy_timeout(db, 0);
    return {};
}

}  // namespace

// ---- SqlitePrefsStore ----

bool SqlitePrefsStore::IsReservedKey(std::string_view key) {
    return IsDigestKey(key);
}

SqlitePrefsStore::SqlitePrefsStore(std::string folder, std::string path)
    : folder_(std::move(folder)), path_(std::move(path)) {}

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
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(folder, path));

    // Before anything looks at the file: a copy that starts while another is still creating
    // it must not take the half-made file for damage.
    const FolderLock lock = LockFolder(folder, -1);
    if (!lock.problem.empty()) return fail(lock.problem);
    if (lock.heldElsewhere) {
        Log("prefs: the save folder " + folder + " is in use by another copy of the game" +
            (lock.holder.empty() ? std::string() : " (process " + lock.holder + ")") +
            "; this copy leaves the save alone and keeps its progress only until it quits");
        store->memory_.emplace();
        for (auto& [key, value] : ReadOnlyValues(path)) store->memory_->emplace(key, value);
        store->notSaving_ = "Another copy of the game is using this save: progress made here is not saved.";
        return store;
    }
    store->file_.lockFd = lock.fd;

    // Looked at before SQLite replays the log and, at its next write, reuses it.
    const bool walDropsCommits = WalScan(ReadWhole(path + "-wal")).DropsCommits();
    Attempt attempt = TryOpen(path);
    if (attempt.verdict == Verdict::Damaged) {
        std::string moveFailure;
        store->movedAsidePath_ = MoveAside(path, "damaged", moveFailure);
        if (store->movedAsidePath_.empty())
            return fail(path + " " + attempt.problem + ", and moving it aside failed (" + moveFailure + ")");
        const std::string damage = attempt.problem;
        attempt = TryOpen(path);
        if (attempt.verdict != Verdict::Ok) {
            return fail(path + " " + damage + "; moved it to " + store->movedAsidePath_ +
                        ", but a fresh store there " + attempt.problem);
        }
        Log("prefs: " + path + " " + damage + "; moved it to " + store->movedAsidePath_ +
            " and started an empty store");
    } else if (attempt.verdict == Verdict::Newer) {
        Log("prefs: " + path + " was written by a newer version of the game (save format " +
            std::to_string(attempt.format) + ", this build knows " + std::to_string(kFormatVersion) +
            "); it is left as it is, and this copy keeps its progress only until it quits");
        store->memory_.emplace(attempt.values.begin(), attempt.values.end());
        store->notSaving_ = "This save is from a newer version of the game: progress made here is not saved.";
        return store;
    } else if (attempt.verdict == Verdict::Failed) {
        return fail("cannot open " + path + ": it " + attempt.problem);
    }

    if (std::string why = Adopt(attempt.db, path, store->file_); !why.empty()) return fail(why);
    if (walDropsCommits && store->movedAsidePath_.empty()) {
        Log("prefs: " + path +
            "-wal is damaged: writes committed after the damage were dropped and the "
            "store holds the values from before it");
    }
    SyncFolder(folder);
    return store;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    // The file closes before the lock goes, so a copy that starts next finds it finished.
    Close(file_);
    if (file_.lockFd >= 0) ::close(file_.lockFd);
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

// The stored value of `key`, into `value`; SQLITE_OK, or the failing code.
int Lookup(sqlite3_stmt* find, std::string_view key, std::optional<int>& value) {
    StatementUse use(find);
    int code = BindKey(find, key);
    if (code != SQLITE_OK) return code;
    code = sqlite3_step(find);
    value.reset();
    if (code == SQLITE_ROW) value = static_cast<int>(sqlite3_column_int64(find, 0));
    return code == SQLITE_ROW || code == SQLITE_DONE ? SQLITE_OK : code;
}

int Step(sqlite3_stmt* statement) {
    StatementUse use(statement);
    return sqlite3_step(statement);
}

int Upsert(sqlite3_stmt* set, std::string_view key, int value) {
    StatementUse use(set);
    int code = BindKey(set, key);
    if (code == SQLITE_OK) code = sqlite3_bind_int(set, 2, value);
    if (code == SQLITE_OK) code = sqlite3_step(set);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

int Remove(sqlite3_stmt* remove, std::string_view key) {
    StatementUse use(remove);
    int code = BindKey(remove, key);
    if (code == SQLITE_OK) code = sqlite3_step(remove);
    return code == SQLITE_DONE ? SQLITE_OK : code;
}

// The digest as stored, or recomputed from the rows when its rows are missing.
int CurrentDigest(const SqlitePrefsStore::Statements& st, sqlite3* db, Digest& digest) {
    std::optional<int> low, high;
    int code = Lookup(st.find, kDigestLow, low);
    if (code == SQLITE_OK) code = Lookup(st.find, kDigestHigh, high);
    if (code != SQLITE_OK) return code;
    if (low && high) {
        digest = Digest::From(*low, *high);
        return SQLITE_OK;
    }
    const Rows rows = ReadRows(db, false);
    digest = rows.computed;
    return rows.code;
}

int StoreDigestRows(const SqlitePrefsStore::Statements& st, Digest digest) {
    int code = Upsert(st.set, kDigestLow, digest.Low());
    if (code == SQLITE_OK) code = Upsert(st.set, kDigestHigh, digest.High());
    return code;
}

}  // namespace

std::optional<int> SqlitePrefsStore::Find(std::string_view key) {
    if (memory_) {
        const auto it = memory_->find(key);
        if (it == memory_->end()) return std::nullopt;
        return it->second;
    }
    if (IsReservedKey(key)) return std::nullopt;
    std::optional<int> value;
    const int code = Lookup(file_.statements.find, key, value);
    if (code != SQLITE_OK) {
        Log("prefs: could not read " + QuotedKey(key) + " from " + path_ + " (" + sqlite3_errstr(code) + ")");
        return std::nullopt;
    }
    return value;
}

bool SqlitePrefsStore::WriteFailed(std::string_view action, int code) {
    if ((code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED) {
        // One line for the whole time the lock is held, not one per write.
        if (!lockReported_) {
            Log("prefs: could not " + std::string(action) + " in " + path_ +
                ": it is locked by another process; writes fail until it is released");
        }
        lockReported_ = true;
        return false;
    }
    Log("prefs: could not " + std::string(action) + " in " + path_ + " (" +
        (file_.db ? sqlite3_errmsg(file_.db) : sqlite3_errstr(code)) + ")");
    return false;
}

int SqlitePrefsStore::WriteRow(std::string_view key, std::optional<int> value) {
    const Statements& st = file_.statements;
    Digest digest;
    std::optional<int> old;
    int code = CurrentDigest(st, file_.db, digest);
    if (code == SQLITE_OK) code = Lookup(st.find, key, old);
    if (code != SQLITE_OK) return code;
    if (old) digest.Remove(key, *old);
    if (value) {
        digest.Add(key, *value);
        code = Upsert(st.set, key, *value);
    } else {
        code = Remove(st.remove, key);
    }
    return code == SQLITE_OK ? StoreDigestRows(st, digest) : code;
}

template <typename Body>
bool SqlitePrefsStore::Transaction(std::string_view action, Body&& body) {
    int code = Step(file_.statements.begin);
    if (code != SQLITE_DONE) return WriteFailed(action, code);
    code = body();
    if (code == SQLITE_OK) code = Step(file_.statements.commit);
    if (code == SQLITE_DONE) {
        lockReported_ = false;
        Application::SaveWritten();
        return true;
    }
    WriteFailed(action, code);
    Step(file_.statements.rollback);
    return false;
}

bool SqlitePrefsStore::Write(std::string_view key, std::optional<int> value) {
    const std::string action = (value ? "write " : "delete ") + QuotedKey(key);
    if (IsReservedKey(key)) {
        Log("prefs: could not " + action + ": the store keeps that key for itself");
        return false;
    }
    if (key.size() > static_cast<size_t>(INT_MAX)) return WriteFailed(action, SQLITE_TOOBIG);
    if (!memory_) StillTheSaveFile();
    if (memory_) {
        if (value)
            (*memory_)[std::string(key)] = *value;
        else if (const auto it = memory_->find(key); it != memory_->end())
            memory_->erase(it);
        return false;
    }
    return Transaction(action, [&] { return WriteRow(key, value); });
}

bool SqlitePrefsStore::SetInt(std::string_view key, int value) {
    return Write(key, value);
}

bool SqlitePrefsStore::DeleteKey(std::string_view key) {
    return Write(key, std::nullopt);
}

bool SqlitePrefsStore::DeleteAll() {
    if (!memory_) StillTheSaveFile();
    if (memory_) {
        memory_->clear();
        return false;
    }
    return Transaction("delete every key", [&] {
        const int code = Step(file_.statements.removeAll);
        return code == SQLITE_DONE ? StoreDigestRows(file_.statements, Digest{}) : code;
    });
}

std::map<std::string, int> SqlitePrefsStore::All() {
    if (memory_) return {memory_->begin(), memory_->end()};
    StatementUse use(file_.statements.all);
    std::map<std::string, int> values;
    int code;
    while ((code = sqlite3_step(file_.statements.all)) == SQLITE_ROW) {
        values.emplace(ColumnText(file_.statements.all, 0),
                       static_cast<int>(sqlite3_column_int64(file_.statements.all, 1)));
    }
    if (code != SQLITE_DONE) {
        Log("prefs: could not read the keys of " + path_ + " (" + sqlite3_errmsg(file_.db) + ")");
        return {};
    }
    return values;
}

// ---- a save folder that goes away while the game runs ----

bool SqlitePrefsStore::StillTheSaveFile() {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == file_.device && st.st_ino == file_.inode)
        return true;
    // Writes would go on succeeding into a file nobody will open again.
    Relocate(errno == ENOENT || errno == ENOTDIR ? "was removed or moved away while the game ran"
                                                 : "was replaced by another file while the game ran");
    return !memory_;
}

void SqlitePrefsStore::StopSaving(std::map<std::string, int> values, std::string why) {
    Close(file_);
    if (file_.lockFd >= 0) ::close(file_.lockFd);
    file_.lockFd = -1;
    memory_.emplace(values.begin(), values.end());
    Log("prefs: " + why + "; this copy keeps its progress only until it quits");
    notSaving_ = "The save folder went away and cannot be used again: progress made here is not saved.";
}

void SqlitePrefsStore::Relocate(const std::string& why) {
    // The file that went away is still open: it holds every value of the run.
    std::map<std::string, int> values = All();
    const std::string lost = path_ + " " + why;
    // Its log goes into it and is emptied, so that what is left at the old -wal path (which
    // may now sit beside someone else's file) holds nothing that could be replayed there.
    RunSql(file_.db, "PRAGMA wal_checkpoint(TRUNCATE)");
    Close(file_);
    std::error_code error;
    fs::create_directories(folder_, error);
    if (error)
        return StopSaving(std::move(values),
                          lost + ", and the folder cannot be made again (" + error.message() + ")");
    const FolderLock lock = LockFolder(folder_, file_.lockFd);
    if (lock.heldElsewhere)
        return StopSaving(std::move(values), lost + ", and another copy of the game now uses the folder");
    if (!lock.problem.empty()) return StopSaving(std::move(values), lost + ", and " + lock.problem);
    if (lock.fd != file_.lockFd && file_.lockFd >= 0) ::close(file_.lockFd);
    file_.lockFd = lock.fd;

    // Whatever now lies at the path is someone's file, not this run's: it is kept. A -wal
    // or -shm with no file beside them is what is left of the file that went away, whose
    // values were read above.
    std::string keptAs;
    if (!fs::exists(fs::symlink_status(path_, error))) {
        for (const char* suffix : kCompanions) fs::remove(path_ + suffix, error);
    }
    if (AnyExists(path_)) {
        std::string moveFailure;
        keptAs = MoveAside(path_, "replaced", moveFailure);
        if (keptAs.empty())
            return StopSaving(std::move(values),
                              lost + ", and the file now there cannot be moved aside (" + moveFailure + ")");
    }
    Attempt attempt = TryOpen(path_);
    if (attempt.verdict != Verdict::Ok) {
        CloseQuietly(attempt.db);
        return StopSaving(std::move(values), lost + ", and a new file there " + attempt.problem);
    }
    if (std::string failure = Adopt(attempt.db, path_, file_); !failure.empty())
        return StopSaving(std::move(values), lost + ", and " + failure);

    int code = Step(file_.statements.begin);
    Digest digest;
    for (auto it = values.begin(); code == SQLITE_DONE && it != values.end(); ++it) {
        digest.Add(it->first, it->second);
        if (Upsert(file_.statements.set, it->first, it->second) != SQLITE_OK) code = SQLITE_ERROR;
    }
    if (code == SQLITE_DONE)
        code = StoreDigestRows(file_.statements, digest) == SQLITE_OK ? SQLITE_DONE : SQLITE_ERROR;
    if (code == SQLITE_DONE) code = Step(file_.statements.commit);
    if (code != SQLITE_DONE) {
        Step(file_.statements.rollback);
        return StopSaving(std::move(values),
                          lost + ", and writing a new one failed (" + sqlite3_errmsg(file_.db) + ")");
    }
    SyncFolder(folder_);
    Application::SaveWritten();
    Log("prefs: " + lost + "; wrote the progress of this run (" + std::to_string(values.size()) +
        " keys) to a new " + path_ +
        (keptAs.empty() ? std::string() : ", and kept the file found there as " + keptAs));
}

}  // namespace engine
