#pragma once
// The desktop preference store: one SQLite file (by default
// DefaultStorePath()), one row per key.
//
// Durability. Every Set is its own autocommitted transaction, written before
// Set returns; there is no flush. The file is in WAL journal mode with
// synchronous=NORMAL:
//  * app crash, kill (SIGKILL), abort, _exit: nothing is lost. A committed Set
//    is in the operating system's hands when Set returns, and the next open
//    replays it from the -wal file.
//  * power loss or OS crash: the store comes back as it was at some earlier
//    commit, never corrupted. What may be lost is the commits made since the
//    WAL was last synced to the disk (the WAL is synced at each checkpoint,
//    i.e. about every 1000 changed pages, and when the store is closed), so
//    at most the most recent Sets.
//  * a failed write (disk full, I/O error) is logged as an error naming the
//    key; the value stays in memory for the rest of the session (reads see
//    it) and is written again with the next Set that succeeds.
//
// One process, one store: the file is held with an exclusive lock while the
// store lives, so this process is the only writer and reads are served from
// a write-through cache loaded at open. A second Open of the same file (from
// this or another process) fails with a "locked" error after waiting 0.5 s;
// OpenOrRecover then leaves the file alone and falls back to memory.
//
// Bad files. Open fails on a file that is not a database, fails
// PRAGMA quick_check, or has another schema. OpenOrRecover then logs one
// error line, moves the file (and its -wal/-shm companions) aside to
// "<path>.corrupt-N" (the first N not taken; nothing is deleted or
// overwritten) and creates a fresh store at the path, so the game starts
// from its defaults.
//
// Keys and values are always bound as SQL parameters. No exceptions are
// thrown; failures come back as mw::Error values or log lines.
#include <functional>  // std::less<>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/engine/Error.h"
#include "platform/store/PreferenceStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace mw {

class SqliteStore final : public PreferenceStore {
public:
    // Opens the store at `path`, creating the file and its parent folders
    // when missing. Never touches a bad file: it only reports it.
    static Result<std::unique_ptr<SqliteStore>> Open(const std::string& path);

    // Like Open, but always gives a working store: a bad file is moved aside
    // and replaced by a fresh store (one error line). When no file can be
    // used at all (folder not writable, file locked by another running game,
    // ...) it logs one error line and returns an in-memory store, holding
    // the file's values when it can still be read (a read-only folder or
    // file); the file, if any, is left untouched.
    static std::unique_ptr<PreferenceStore> OpenOrRecover(const std::string& path);

    using Values = std::map<std::string, PrefValue, std::less<>>;
    // Every value of the file, read without writing, locking or recovering
    // anything (tools that play from a copy). Fails, naming the file, when it
    // is missing, in use by a running game or not this game's progress.
    static Result<Values> ReadValues(const std::string& path);

    ~SqliteStore() override;

    const std::string& path() const { return path_; }

protected:
    std::optional<PrefValue> Read(std::string_view key) override;
    void Write(std::string_view key, PrefValue value) override;

private:
    struct Opened;
    static Opened OpenImpl(const std::string& path);
    // The values of a file this process cannot write, in memory (empty when
    // it cannot be read either); `copied` counts them.
    static std::unique_ptr<PreferenceStore> MemoryCopy(const std::string& path, size_t* copied);

    SqliteStore(std::string path, sqlite3* db);
    Status Prepare(bool* badFile);
    Status LoadAll(bool* badFile);
    Status WriteRow(std::string_view key, const PrefValue& value);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;  // kept for the store's life
    Values cache_;
    std::set<std::string, std::less<>> unsaved_;  // keys whose last write failed
};

// Where the desktop game keeps its progress:
// $XDG_DATA_HOME/meanwhile/progress.sqlite, else
// $HOME/.local/share/meanwhile/progress.sqlite, else
// ./meanwhile-progress.sqlite.
std::string DefaultStorePath();

}  // namespace mw
