#include "platform/backends/sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <cctype>  // isalnum
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>  // getenv
#include <cstring>  // memcmp
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"

namespace mw {
namespace {

namespace fs = std::filesystem;

// PRAGMA application_id of a Meanwhile store: "MWPF".
constexpr int kApplicationId = 0x4D575046;
// PRAGMA user_version of the schema below.
constexpr int kSchemaVersion = 1;
// How long Open waits for a lock held by someone else before giving up.
constexpr int kBusyTimeoutMs = 500;
// Kinds as stored in the kind column (the PrefValue index plus one).
constexpr int kKindInt = 1, kKindFloat = 2, kKindString = 3;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL CHECK (kind IN (1, 2, 3)),"
    " value"  // no declared type: values keep the type they were bound with
    ") WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, value FROM prefs";
constexpr const char* kUpsert = "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES (?1, ?2, ?3)";

bool IsBadFileCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool IsLockedCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// What went wrong with a statement, plus whether it shows the file is bad.
struct SqlFailure {
    std::string message;
    bool badFile = false;
    int code = SQLITE_OK;
};

SqlFailure Failure(sqlite3* db, int rc) {
    SqlFailure f;
    f.badFile = IsBadFileCode(rc);
    f.code = rc;
    if (IsLockedCode(rc))
        f.message = "the file is locked (is another copy of the game running?)";
    else
        f.message = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return f;
}

// Runs one statement that needs no parameters and returns its first column
// of the first row as text (empty when it gives no rows).
std::optional<SqlFailure> Query(sqlite3* db, const char* sql, std::string* firstValue = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        SqlFailure f = Failure(db, rc);
        sqlite3_finalize(stmt);
        return f;
    }
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstValue) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            int bytes = sqlite3_column_bytes(stmt, 0);
            firstValue->assign(text ? reinterpret_cast<const char*>(text) : "", text ? size_t(bytes) : 0);
        }
        first = false;
    }
    std::optional<SqlFailure> result;
    if (rc != SQLITE_DONE) result = Failure(db, rc);
    sqlite3_finalize(stmt);
    return result;
}

std::optional<SqlFailure> QueryInt(sqlite3* db, const char* sql, long long* out) {
    std::string text;
    if (auto f = Query(db, sql, &text)) return f;
    *out = std::strtoll(text.c_str(), nullptr, 10);
    return std::nullopt;
}

// True when something (file, folder, dangling link) is at `p`, or when it
// cannot be told: a name that might be taken is treated as taken.
bool Taken(const fs::path& p) {
    std::error_code ec;
    fs::file_status st = fs::symlink_status(p, ec);
    if (ec) return ec != std::errc::no_such_file_or_directory;
    return st.type() != fs::file_type::not_found;
}

// The files SQLite keeps beside a database. A leftover one next to a fresh
// database would be replayed into it, so they move with the main file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Moves `path` and its companions to the first free "<path>.corrupt-N".
// Returns the new name of the main file, or the reason it failed.
Result<std::string> MoveAside(const std::string& path, std::string* movedCompanions) {
    std::string target;
    for (int n = 1; n < 100000 && target.empty(); ++n) {
        std::string candidate = path + ".corrupt-" + std::to_string(n);
        bool free = !Taken(candidate);
        for (const char* c : kCompanions) free = free && !Taken(candidate + c);
        if (free) target = candidate;
    }
    if (target.empty()) return Fail("could not find a free name to move it to", {}, path);

    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) return Fail("could not move it to " + target + ": " + ec.message(), {}, path);
    for (const char* c : kCompanions) {
        if (!Taken(path + c)) continue;
        fs::rename(path + c, target + c, ec);
        if (ec)
            return Fail("moved it to " + target + " but could not move " + path + c + ": " + ec.message(),
                        {}, path);
        if (!movedCompanions->empty()) *movedCompanions += ", ";
        *movedCompanions += c;
    }
    return target;
}

// Log lines stay one line even when SQLite's message has several.
std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

bool SameValue(const PrefValue& a, const PrefValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof(float)) == 0;  // tells -0 from 0; NaN payloads alike
    }
    return a == b;
}

}  // namespace

struct SqliteStore::Opened {
    std::unique_ptr<SqliteStore> store;
    Error error;
    bool badFile = false;  // the file itself is unusable: move it aside
    std::vector<std::string> warnings;
};

SqliteStore::SqliteStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

SqliteStore::~SqliteStore() {
    if (upsert_ && Commit())
        Log::Error(path_ + ": " + std::to_string(pending_.size()) +
                   " preference(s) could not be saved and are lost, first '" + pendingOrder_.front() + "'");
    sqlite3_finalize(upsert_);
    // Checkpoints the WAL into the main file and removes it.
    sqlite3_close_v2(db_);
}

SqliteStore::Opened SqliteStore::OpenImpl(const std::string& path) {
    Opened out;
    auto fail = [&](std::string message, bool badFile) {
        out.store.reset();
        out.error = Fail(std::move(message), {}, path);
        out.badFile = badFile;
        return std::move(out);
    };
    if (path.empty()) return fail("no file name given", false);

    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) return fail("could not create the folder " + parent.string() + ": " + ec.message(), false);
    }
    // SQLite would read a device or a pipe and make side files beside it
    // ("/dev/zero-journal"): only a file of its own, or none yet, will do.
    const fs::file_status st = fs::status(path, ec);
    if (fs::is_directory(st)) return fail("it is a folder, not a file", false);
    if (!ec && st.type() != fs::file_type::not_found && !fs::is_regular_file(st))
        return fail("not a regular file (a device, a pipe or a socket); saved progress needs a file of its own",
                    false);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        SqlFailure f = Failure(db, rc);
        sqlite3_close_v2(db);
        return fail("could not open: " + f.message, f.badFile);
    }
    // From here the store owns db and closes it on every path.
    out.store.reset(new SqliteStore(path, db));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // While the file is being checked, closing must not checkpoint a WAL into
    // a file that may be moved aside: a bad file keeps its exact bytes.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only", false);

    // Exclusive: the lock taken below is kept until the store closes, so this
    // process is the only writer and the cache always matches the file. (It
    // also keeps the WAL index in memory: no -shm file is needed.)
    if (auto f = Query(db, "PRAGMA locking_mode=EXCLUSIVE")) return fail(f->message, f->badFile);

    std::string check;
    if (auto f = Query(db, "PRAGMA quick_check", &check))
        return fail(((f->code & 0xff) == SQLITE_CORRUPT ? "failed PRAGMA quick_check: " : "") + f->message,
                    f->badFile);
    if (check != "ok") return fail("failed PRAGMA quick_check: " + check, true);

    long long appId = 0, version = 0, objects = 0;
    if (auto f = QueryInt(db, "PRAGMA application_id", &appId)) return fail(f->message, f->badFile);
    if (auto f = QueryInt(db, "PRAGMA user_version", &version)) return fail(f->message, f->badFile);
    if (auto f = QueryInt(db, "SELECT count(*) FROM sqlite_master", &objects)) return fail(f->message, f->badFile);
    bool fresh = appId == 0 && version == 0 && objects == 0;
    if (!fresh) {
        if (appId != kApplicationId)
            return fail("not a Meanwhile preference store (wrong schema: application_id " + std::to_string(appId) +
                            ", " + std::to_string(objects) + " schema objects)",
                        true);
        if (version != kSchemaVersion)
            return fail("wrong schema: version " + std::to_string(version) + ", this game reads version " +
                            std::to_string(kSchemaVersion),
                        true);
    }

    std::string mode;
    if (auto f = Query(db, "PRAGMA journal_mode=WAL", &mode)) return fail(f->message, f->badFile);
    if (mode != "wal")
        out.warnings.push_back(path + ": could not use WAL journal mode (got '" + mode +
                               "'); using the rollback journal");
    // FULL: a frame's writes are on the disk when its commit returns, also
    // across a power loss (one sync a frame that writes, see Flush).
    if (auto f = Query(db, "PRAGMA synchronous=FULL")) return fail(f->message, f->badFile);

    // Takes the write lock now (kept: exclusive mode) and creates the schema
    // of a fresh file in one transaction.
    if (auto f = Query(db, "BEGIN IMMEDIATE")) return fail(f->message, f->badFile);
    if (fresh) {
        std::optional<SqlFailure> f = Query(db, kCreateSchema);
        if (!f) f = Query(db, ("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str());
        if (!f) f = Query(db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        if (f) {
            Query(db, "ROLLBACK");
            return fail("could not create the store: " + f->message, f->badFile);
        }
    }
    if (auto f = Query(db, "COMMIT")) {
        Query(db, "ROLLBACK");
        return fail(f->message, f->badFile);
    }

    bool badFile = false;
    if (Status s = out.store->Prepare(&badFile)) return fail(s->message, badFile);
    if (Status s = out.store->LoadAll(&badFile)) return fail(s->message, badFile);

    // The first commit into an empty WAL also syncs its header: paid here,
    // not in the game's first frame that saves (which then costs one sync
    // like every other). A disk that refuses it refuses the game's writes
    // too, and those say so.
    if (mode == "wal" && !fresh && !Query(db, "BEGIN IMMEDIATE")) {
        const std::string same = "PRAGMA user_version=" + std::to_string(kSchemaVersion);
        if ((Query(db, same.c_str()) || Query(db, "COMMIT")) && !sqlite3_get_autocommit(db)) Query(db, "ROLLBACK");
    }

    // The file is good: closing may checkpoint again.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return out;
}

// A statement that does not compile against the file's tables means the
// schema is wrong; other failures (I/O, memory) say nothing about the file.
static bool IsSchemaCode(int rc) { return (rc & 0xff) == SQLITE_ERROR || IsBadFileCode(rc); }

Status SqliteStore::Prepare(bool* badFile) {
    int rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
    if (rc == SQLITE_OK) return Ok();
    *badFile = IsSchemaCode(rc);
    return Fail(((rc & 0xff) == SQLITE_ERROR ? "wrong schema: " : "") + std::string(sqlite3_errmsg(db_)), {}, path_);
}

Status SqliteStore::LoadAll(bool* badFile) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, kSelectAll, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        *badFile = IsSchemaCode(rc);
        return Fail(((rc & 0xff) == SQLITE_ERROR ? "wrong schema: " : "") + why, {}, path_);
    }
    size_t skipped = 0;
    std::string firstSkipped;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* keyText = static_cast<const char*>(sqlite3_column_blob(stmt, 0));
        std::string key(keyText ? keyText : "", keyText ? size_t(sqlite3_column_bytes(stmt, 0)) : 0);
        long long kind = sqlite3_column_int64(stmt, 1);
        int type = sqlite3_column_type(stmt, 2);
        // The value as it is stored. A row whose kind column disagrees (not
        // written by this game) keeps its value; reading it as another kind
        // converts it when it is plainly the same number.
        std::optional<PrefValue> value;
        if (type == SQLITE_INTEGER && kind == kKindFloat) {
            value.emplace(std::in_place_index<1>, float(sqlite3_column_double(stmt, 2)));
        } else if (type == SQLITE_INTEGER) {
            // Past the int range: refused (never wrapped), said below.
            long long v = sqlite3_column_int64(stmt, 2);
            if (v >= INT_MIN && v <= INT_MAX) value.emplace(std::in_place_index<0>, int(v));
        } else if (type == SQLITE_FLOAT) {
            value.emplace(std::in_place_index<1>, float(sqlite3_column_double(stmt, 2)));
        } else if (type == SQLITE_NULL && kind == kKindFloat) {
            // SQLite keeps a NaN as NULL.
            value.emplace(std::in_place_index<1>, std::numeric_limits<float>::quiet_NaN());
        } else if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
            const char* text = static_cast<const char*>(sqlite3_column_blob(stmt, 2));
            value.emplace(std::in_place_index<2>, text ? text : "", text ? size_t(sqlite3_column_bytes(stmt, 2)) : 0);
        }
        if (!value) {
            if (skipped++ == 0) firstSkipped = key;
            continue;
        }
        cache_.insert_or_assign(std::move(key), std::move(*value));
    }
    Status result;
    if (rc != SQLITE_DONE) {
        *badFile = IsBadFileCode(rc);
        result = Fail(sqlite3_errmsg(db_), {}, path_);
    }
    sqlite3_finalize(stmt);
    if (!result && skipped)
        Log::Warning(path_ + ": ignored " + std::to_string(skipped) +
                     " preference row(s) with unreadable values, first '" + firstSkipped + "'");
    return result;
}

Status SqliteStore::WriteRow(std::string_view key, const PrefValue& value) {
    sqlite3_stmt* s = upsert_;
    // A default string_view has no data; SQLite would bind that as NULL.
    const char* keyData = key.data() ? key.data() : "";
    int rc = sqlite3_bind_text64(s, 1, keyData, key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, int(value.index()) + 1);
    if (rc == SQLITE_OK) {
        if (const int* i = std::get_if<int>(&value)) {
            rc = sqlite3_bind_int64(s, 3, *i);
        } else if (const float* f = std::get_if<float>(&value)) {
            rc = std::isnan(*f) ? sqlite3_bind_null(s, 3) : sqlite3_bind_double(s, 3, double(*f));
        } else {
            const std::string& str = std::get<std::string>(value);
            rc = sqlite3_bind_text64(s, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8);
        }
    }
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
    Status result;
    if (rc != SQLITE_DONE) result = Fail(sqlite3_errmsg(db_), {}, path_);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return result;
}

std::optional<PrefValue> SqliteStore::Read(std::string_view key) {
    auto it = cache_.find(key);
    if (it == cache_.end()) return std::nullopt;
    return it->second;
}

void SqliteStore::Write(std::string_view key, PrefValue value) {
    auto it = cache_.find(key);
    if (it != cache_.end() && SameValue(it->second, value)) return;  // saved already, or about to be
    // Reads see the new value at once; the file gets it when the frame ends.
    if (it == cache_.end())
        it = cache_.emplace(std::string(key), std::move(value)).first;
    else
        it->second = std::move(value);
    if (pending_.insert(it->first).second) pendingOrder_.push_back(it->first);
    changed_ = true;
}

void SqliteStore::Flush() {
    // Only a frame that changed something commits: a disk that refused the
    // last commit is tried again with the next change, not every frame.
    if (!changed_) return;
    changed_ = false;
    Commit();
}

Status SqliteStore::Commit() {
    if (pending_.empty()) return Ok();
    std::string why;
    if (auto f = Query(db_, "BEGIN IMMEDIATE")) why = f->message;
    for (size_t i = 0; why.empty() && i < pendingOrder_.size(); ++i) {
        const auto c = cache_.find(pendingOrder_[i]);
        if (c == cache_.end()) continue;
        if (Status s = WriteRow(c->first, c->second)) why = s->message;
    }
    if (why.empty())
        if (auto f = Query(db_, "COMMIT")) why = f->message;
    if (why.empty()) {
        pending_.clear();
        pendingOrder_.clear();
        reported_.clear();
        return Ok();
    }
    // All of the frame or none of it: the file keeps the last frame saved.
    if (!sqlite3_get_autocommit(db_)) Query(db_, "ROLLBACK");
    why = OneLine(why);
    for (const std::string& key : pendingOrder_)
        if (reported_.insert(key).second)
            Log::Error(path_ + ": could not save preference '" + key + "': " + why +
                       "; keeping it in memory and retrying with the next change");
    return Fail(why, {}, path_);
}

// SQLite URIs percent-encode everything but plain path characters.
static std::string FileUri(const std::string& path, const char* query) {
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~') {
            uri += char(c);
        } else {
            uri += '%';
            uri += hex[c >> 4];
            uri += hex[c & 15];
        }
    }
    return uri + "?" + query;
}

Result<SqliteStore::Values> SqliteStore::ReadValues(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() != fs::file_type::not_found && !ec && !fs::is_regular_file(st))
        return Fail("not a regular file", "", path);
    if (!fs::is_regular_file(st)) return Fail("no such saved-progress file", "", path);
    std::string last = "cannot be opened";
    // A plain read-only open first; only when that cannot even start (no
    // -shm can be made beside a WAL file) read the main file as it stands.
    // Never past a lock: another running game owns the file then.
    for (const char* query : {"mode=ro", "mode=ro&immutable=1"}) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(FileUri(path, query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc != SQLITE_OK) {
            if (db) last = sqlite3_errmsg(db);
            sqlite3_close_v2(db);
            continue;
        }
        SqliteStore reader(path, db);  // closes db
        sqlite3_extended_result_codes(db, 1);
        long long appId = 0, version = 0;
        std::optional<SqlFailure> f = QueryInt(db, "PRAGMA application_id", &appId);
        if (!f) f = QueryInt(db, "PRAGMA user_version", &version);
        if (f && IsLockedCode(f->code)) return Fail("in use by another running game", "", path);
        if (f) {
            last = sqlite3_errmsg(db);
            continue;
        }
        if (appId != kApplicationId || version != kSchemaVersion)
            return Fail("not a saved-progress file of this game", "", path);
        bool badFile = false;
        if (Status s = reader.LoadAll(&badFile)) {
            if (IsLockedCode(sqlite3_extended_errcode(db))) return Fail("in use by another running game", "", path);
            last = s->message;
            continue;
        }
        return std::move(reader.cache_);
    }
    return Fail("cannot be read: " + last, "", path);
}

std::unique_ptr<PreferenceStore> SqliteStore::MemoryCopy(const std::string& path, size_t* copied) {
    auto memory = std::make_unique<MemoryStore>();
    Result<Values> values = ReadValues(path);
    if (!values) return memory;
    for (const auto& [key, value] : *values) memory->Set(key, value);
    *copied = values->size();
    return memory;
}

Result<std::unique_ptr<SqliteStore>> SqliteStore::Open(const std::string& path) {
    Opened opened = OpenImpl(path);
    for (const auto& w : opened.warnings) Log::Warning(w);
    if (!opened.store) return opened.error;
    return std::move(opened.store);
}

std::unique_ptr<PreferenceStore> SqliteStore::OpenOrRecover(const std::string& path) {
    const std::string kNotSaved = "; using an in-memory store: progress will NOT be saved this session";
    Opened first = OpenImpl(path);
    if (first.store) {
        for (const auto& w : first.warnings) Log::Warning(w);
        return std::move(first.store);
    }
    const std::string what = OneLine(first.error.message);
    if (!first.badFile) {
        // A file that can be read but not written (a read-only folder or
        // file) still has the player's progress: the session starts from it.
        size_t copied = 0;
        std::unique_ptr<PreferenceStore> memory = MemoryCopy(path, &copied);
        const std::string from = copied ? "; using an in-memory store with the saved progress (" +
                                              std::to_string(copied) + " values): changes will NOT be saved this session"
                                        : kNotSaved;
        Log::Error("preference store " + path + ": " + what + from + " (nothing was moved or deleted)");
        return memory;
    }

    std::string companions;
    Result<std::string> moved = MoveAside(path, &companions);
    if (!moved) {
        Log::Error("preference store " + path + " is unreadable (" + what + ") and " + OneLine(moved.error().message) +
                   kNotSaved);
        return std::make_unique<MemoryStore>();
    }
    std::string where = *moved + (companions.empty() ? "" : " (its " + companions + " companion files alongside)");

    Opened fresh = OpenImpl(path);
    if (!fresh.store) {
        Log::Error("preference store " + path + " was unreadable (" + what + "); moved it to " + where +
                   ", but could not create a fresh store: " + OneLine(fresh.error.message) + kNotSaved);
        return std::make_unique<MemoryStore>();
    }
    for (const auto& w : fresh.warnings) Log::Warning(w);
    Log::Error("preference store " + path + " was unreadable (" + what + "); moved it to " + where +
               " and started a fresh store: progress starts from the defaults");
    return std::move(fresh.store);
}

std::string DefaultStorePath() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // XDG base directories must be absolute; a relative one is ignored.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/meanwhile/progress.sqlite";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') {
        std::string h = home;
        if (h.size() > 1 && h.back() == '/') h.pop_back();
        return h + "/.local/share/meanwhile/progress.sqlite";
    }
    return "./meanwhile-progress.sqlite";
}

}  // namespace mw
