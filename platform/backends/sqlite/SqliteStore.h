#pragma once
// The desktop preference store: one SQLite file (by default
// DefaultStorePath()), one row per key.
//
// Durability. A Set changes the store's memory at once (reads see it) and
// the file at the end of the frame: Flush, called once a frame by the host
// that runs the frames, writes every value the frame changed in one
// transaction. The file is in WAL journal mode with synchronous=FULL, so
// a frame that writes costs one sync of the WAL when it commits, and one
// that writes nothing costs nothing:
//  * app crash, kill (SIGKILL), abort, power loss, OS crash: the store comes
//    back as it was after the last frame that committed, never corrupted
//    and never half a frame; the frame in progress is lost whole.
//  * closing the store (the window closed, the host gone) commits what is
//    still waiting.
//  * a failed commit (disk full, I/O error) is rolled back whole and logged
//    as an error naming each key it held, once a key; the values stay in
//    memory for the rest of the session (reads see them) and are written
//    again with the next frame that changes something.
//
// One process, one store: the file is held with an exclusive lock while the
// store lives, so this process is the only writer and reads are served from
// a cache loaded at open. A second Open of the same file (from
// this or another process) fails with a "locked" error after waiting 0.5 s;
// OpenOrRecover then leaves the file alone and falls back to memory.
//
// Bad files. Open refuses a path that is neither a regular file nor
// missing (a device, a pipe), before SQLite makes side files beside it.
// It fails on a file that is not a database, fails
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
#include <vector>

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

    // Commits the frame's writes (see Durability).
    void Flush() override;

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
    // Every pending value in one transaction; logs each key it could not save.
    Status Commit();

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;  // kept for the store's life
    Values cache_;
    // Keys changed since the last commit, in the order first changed.
    std::set<std::string, std::less<>> pending_;
    std::vector<std::string> pendingOrder_;
    std::set<std::string, std::less<>> reported_;  // pending keys whose failure was logged
    bool changed_ = false;  // a Set since the last Flush
};

// Where the desktop game keeps its progress:
// $XDG_DATA_HOME/meanwhile/progress.sqlite, else
// $HOME/.local/share/meanwhile/progress.sqlite, else
// ./meanwhile-progress.sqlite.
std::string DefaultStorePath();

}  // namespace mw
