// Saved progress is durable across a power loss: each frame's writes go to
// the file in one transaction with synchronous=FULL, so a frame that writes
// costs exactly one sync and one that does not costs none. Syncs are
// counted by a thin layer over SQLite's own file layer (a VFS), which sees
// every sync the store asks the operating system for.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <string>

#include "frontends/host/GameHost.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/camera/Screen.h"
#include "platform/canvas/RectTransform.h"
#include "platform/engine/GameObject.h"
#include "platform/input/InputQueue.h"
#include "platform/log/Log.h"
#include "tests/support/TempStore.h"

namespace mw {
namespace {

// The default VFS with every file's xSync counted.
class SyncCounter {
public:
    SyncCounter() {
        real_ = sqlite3_vfs_find(nullptr);
        // Copying the whole struct keeps the system's own functions for everything not replaced
        // below, such as deleting files and telling the time.
        vfs_ = *real_;
        vfs_.zName = "mw-sync-counter";
        // SQLite allocates this many bytes for each open file: our File first, then the real
        // layer's own file object right behind it.
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = Open;
        vfs_.pNext = nullptr;
        // SQLite calls back through plain functions, which reach the counter through this static
        // pointer. So only one SyncCounter may exist at a time.
        self_ = this;
        // The 1 makes this the default VFS, so a store opened from here on uses it without naming
        // it. Stores opened earlier are not counted.
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SyncCounter() {
        // The real VFS becomes the default again before ours is removed, because SQLite would
        // otherwise pick a new default by itself. Stores opened through the counter must be closed
        // by now, since vfs_ goes away with this object.
        sqlite3_vfs_register(real_, 1);
        sqlite3_vfs_unregister(&vfs_);
        self_ = nullptr;
    }
    int syncs() const { return syncs_; }

private:
    struct File {
        // Must stay the first member: SQLite hands over a sqlite3_file pointer, which is cast back
        // to File.
        sqlite3_file base;
        sqlite3_file* real;
    };
    static sqlite3_file* R(sqlite3_file* f) { return reinterpret_cast<File*>(f)->real; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
        File* file = reinterpret_cast<File*>(f);
        file->real = reinterpret_cast<sqlite3_file*>(file + 1);
        // Cleared first so that the check after xOpen can tell whether the real layer set its
        // methods. SQLite calls xClose whenever pMethods is set, even after a failed open, so ours
        // is set only when there is a real file to close.
        file->real->pMethods = nullptr;
        const int rc = self_->real_->xOpen(self_->real_, name, file->real, flags, outFlags);
        f->pMethods = file->real->pMethods ? &kMethods : nullptr;
        return rc;
    }
    static int Close(sqlite3_file* f) { return R(f)->pMethods->xClose(R(f)); }
    static int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) { return R(f)->pMethods->xRead(R(f), b, n, o); }
    static int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return R(f)->pMethods->xWrite(R(f), b, n, o);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 s) { return R(f)->pMethods->xTruncate(R(f), s); }
    static int Sync(sqlite3_file* f, int flags) {
        // Counted before the call is passed on, so a sync that fails counts too, whichever file it
        // is for.
        ++self_->syncs_;
        return R(f)->pMethods->xSync(R(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* s) { return R(f)->pMethods->xFileSize(R(f), s); }
    static int Lock(sqlite3_file* f, int l) { return R(f)->pMethods->xLock(R(f), l); }
    static int Unlock(sqlite3_file* f, int l) { return R(f)->pMethods->xUnlock(R(f), l); }
    static int CheckReserved(sqlite3_file* f, int* o) { return R(f)->pMethods->xCheckReservedLock(R(f), o); }
    static int Control(sqlite3_file* f, int op, void* a) { return R(f)->pMethods->xFileControl(R(f), op, a); }
    static int SectorSize(sqlite3_file* f) { return R(f)->pMethods->xSectorSize(R(f)); }
    static int Device(sqlite3_file* f) { return R(f)->pMethods->xDeviceCharacteristics(R(f)); }
    static int ShmMap(sqlite3_file* f, int p, int s, int e, void volatile** o) {
        return R(f)->pMethods->xShmMap(R(f), p, s, e, o);
    }
    static int ShmLock(sqlite3_file* f, int o, int n, int fl) { return R(f)->pMethods->xShmLock(R(f), o, n, fl); }
    static void ShmBarrier(sqlite3_file* f) { R(f)->pMethods->xShmBarrier(R(f)); }
    static int ShmUnmap(sqlite3_file* f, int d) { return R(f)->pMethods->xShmUnmap(R(f), d); }
    static int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p) {
        // Our table claims version 3, but the real file's may be older and lack xFetch. A null
        // pointer with SQLITE_OK tells SQLite to fall back to an ordinary read.
        return R(f)->pMethods->iVersion >= 3 ? R(f)->pMethods->xFetch(R(f), o, n, p) : (*p = nullptr, SQLITE_OK);
    }
    static int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
        return R(f)->pMethods->iVersion >= 3 ? R(f)->pMethods->xUnfetch(R(f), o, p) : SQLITE_OK;
    }

    // Entries are matched by position, so they must follow the field order of sqlite3_io_methods.
    // Version 3 is what makes SQLite look at the shared-memory and fetch entries.
    static constexpr sqlite3_io_methods kMethods = {
        3,          Close,   Read,     Write,      Truncate, Sync,     FileSize, Lock,  Unlock,  CheckReserved,
        Control,    SectorSize, Device, ShmMap,    ShmLock,  ShmBarrier, ShmUnmap, Fetch, Unfetch};

    static inline SyncCounter* self_ = nullptr;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    int syncs_ = 0;
};

TEST(DurabilityTest, AFrameThatWritesCostsOneSyncAndReadsSeeItsWritesAtOnce) {
    // Declared before the store, so the store opens through the counter and, as locals are
    // destroyed in reverse, closes before the counter goes.
    SyncCounter counter;
    test::TempStore temp;
    PreferenceStore& store = temp.store();
    struct Frame {
        const char* name;
        void (*writes)(PreferenceStore&);
        int syncs;
    };
    // The order of the rows matters: "only values already saved" costs nothing because the first
    // row has saved ITEM_3 as 3.
    const Frame frames[] = {
        {"twenty writes",
         [](PreferenceStore& s) {
             for (int i = 0; i < 20; ++i) s.SetInt("ITEM_" + std::to_string(i), i);
         },
         1},
        {"no writes", [](PreferenceStore&) {}, 0},
        {"only values already saved", [](PreferenceStore& s) { s.SetInt("ITEM_3", 3); }, 0},
        {"a level won",
         [](PreferenceStore& s) {
             s.SetInt("RegularCurrency", 50);
             s.SetInt("ALLIANCE", 1);
             s.SetInt("CurrentLevel", 1);
             s.SetInt("CurrentLevel", 2);
         },
         1},
    };
    for (const Frame& f : frames) {
        SCOPED_TRACE(f.name);
        // Taken anew for each row, so syncs from opening the store or from earlier rows don't
        // count.
        const int before = counter.syncs();
        f.writes(store);
        EXPECT_EQ(counter.syncs(), before) << "nothing reaches the disk before the frame ends";
        store.Flush();
        EXPECT_EQ(counter.syncs() - before, f.syncs);
    }
    // CurrentLevel was set to 1 and then 2 within one frame; the later write wins.
    EXPECT_EQ(store.GetInt("CurrentLevel"), 2);
    EXPECT_EQ(store.GetInt("ITEM_19"), 19);

    // Writes still waiting when the store closes are committed then.
    store.SetInt("PDPhase", 1);
    temp.Reopen();
    // The default of -1 tells a lost value from the saved 1.
    EXPECT_EQ(temp.store().GetInt("PDPhase", -1), 1);
    EXPECT_EQ(temp.store().GetInt("CurrentLevel"), 2);
}

// Depth first, a parent before its children, giving the first match or null. An inactive object
// ends the search below it, so hidden buttons are not found.
GameObject* FindActive(GameObject* o, const char* name) {
    if (!o->activeInHierarchy()) return nullptr;
    if (o->name == name) return o;
    for (size_t i = 0; i < o->childCount(); ++i)
        if (GameObject* f = FindActive(o->child(i), name)) return f;
    return nullptr;
}

// The real game through a level, its result and the hub: never more than
// one sync in a frame, and what the last frame saved is in the file.
TEST(DurabilityTest, TheGameSyncsAtMostOnceAFrame) {
    test::TempStore temp;
    // The file must be closed before the counter is registered, so that the game opens it afresh
    // through the counting layer.
    temp.Close();
    SyncCounter counter;
    GameOptions options;
    options.contentDir = std::string(MW_SOURCE_DIR) + "/tests/fixtures/small-story";
    options.servicesConfig = std::string(MW_SOURCE_DIR) + "/config/services.json";
    options.eventsPath = temp.dir() + "/events.jsonl";
    options.storePath = temp.path();
    LogCapture log;
    int framesWithSync = 0, level = 0, money = 0;
    {
        auto host = GameHost::Start(options);
        ASSERT_TRUE(host.ok()) << host.error().ToString();
        GameHost& h = **host;
        Vec2 at;
        // Gives up after 2400 frames; normally the play ends sooner, when level 2 is reached.
        for (int f = 0; f < 60 * 40 && h.store().GetInt("CurrentLevel") < 2; ++f) {
            // One tap every 30 frames: down at frame 0 of the cycle, up at frame 3 at the same
            // point, which is why "at" lives outside the loop.
            if (f % 30 == 0) {
                at = {float(Screen::width()) / 2, float(Screen::height()) / 2};
                Scene& scene = h.engine().scene();
                // Tried in this order, the first one on screen being tapped; with none up, the tap
                // stays at the middle of the screen.
                for (const char* name : {"Next", "Option0", "Continue"}) {
                    GameObject* target = nullptr;
                    for (size_t i = 0; i < scene.rootCount() && !target; ++i) target = FindActive(scene.root(i), name);
                    if (RectTransform* rt = target ? target->GetComponent<RectTransform>() : nullptr) {
                        at = rt->ScreenRect().center();
                        break;
                    }
                }
                h.input().TouchDown(0, at);
            } else if (f % 30 == 3) {
                h.input().TouchUp(0, at);
            }
            const int before = counter.syncs();
            h.Step();
            ASSERT_LE(counter.syncs() - before, 1) << "frame " << f;
            // The check above allows only 0 or 1, so this sum is the number of frames that synced.
            framesWithSync += counter.syncs() - before;
        }
        // Read while the host still lives; leaving this block destroys it and closes its store
        // before the file is opened again below.
        level = h.store().GetInt("CurrentLevel");
        money = h.store().GetInt("RegularCurrency");
    }
    EXPECT_GE(level, 1) << "the play got through a level";
    EXPECT_GT(money, 0);
    // A handful of frames save (a payment, a choice, a level), not every frame.
    EXPECT_GT(framesWithSync, 0);
    EXPECT_LT(framesWithSync, 40);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    // A new store on the same path, so the values compared come from the file and not from the
    // game's memory.
    auto store = SqliteStore::Open(temp.path());
    ASSERT_TRUE(store.ok());
    EXPECT_EQ((*store)->GetInt("CurrentLevel"), level);
    EXPECT_EQ((*store)->GetInt("RegularCurrency"), money);
}

}  // namespace
}  // namespace mw
