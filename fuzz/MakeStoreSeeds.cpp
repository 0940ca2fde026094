// Writes seed files for the store target into the folder given: stores as
// this game writes them (small, several pages, odd rows) and databases it
// must refuse (another schema, a newer version). Generated rather than kept
// as binaries so they follow the schema.
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/log/Log.h"

namespace fs = std::filesystem;

namespace {

bool Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    mw::Log::SetQuiet(true);
    std::error_code ec;
    fs::create_directories(argv[1], ec);
    const std::string dir = argv[1];
    auto store = [&](const std::string& name, int keys) {
        const std::string path = dir + "/" + name;
        fs::remove(path, ec);
        auto s = mw::SqliteStore::Open(path);
        if (!s) return false;
        (*s)->SetInt("CurrentLevel", 4);
        (*s)->SetInt("RegularCurrency", 150);
        (*s)->SetFloat("PlayerExperience", 12.5f);
        (*s)->SetString("LastScene", "docks");
        for (int i = 0; i < keys; ++i) (*s)->SetInt("ITEM_" + std::to_string(i), i);
        return true;
    };
    bool ok = store("store-small.sqlite", 0) && store("store-pages.sqlite", 300);
    ok = ok && store("store-odd-rows.sqlite", 0) &&
         Exec(dir + "/store-odd-rows.sqlite",
              "INSERT OR REPLACE INTO prefs VALUES ('CurrentLevel', 1, 'text'), ('Big', 1, 99999999999),"
              " ('F', 2, NULL), ('S', 3, x'00ff'), ('K', 2, 'x')");
    ok = ok && store("store-newer.sqlite", 0) && Exec(dir + "/store-newer.sqlite", "PRAGMA user_version = 99");
    fs::remove(dir + "/other-schema.sqlite", ec);
    ok = ok && Exec(dir + "/other-schema.sqlite", "CREATE TABLE other(a, b); INSERT INTO other VALUES (1, 2)");
    std::ofstream(dir + "/empty.sqlite", std::ios::binary | std::ios::trunc);
    std::ofstream(dir + "/header-only.sqlite", std::ios::binary | std::ios::trunc) << std::string("SQLite format 3\0", 16);
    // Seeds are single files: a companion left beside one would not be fed.
    for (const char* name : {"store-small", "store-pages", "store-odd-rows", "store-newer", "other-schema"})
        for (const char* c : {"-wal", "-shm", "-journal"}) fs::remove(dir + "/" + name + ".sqlite" + c, ec);
    if (!ok) std::fprintf(stderr, "%s: could not write every seed\n", argv[0]);
    return ok ? 0 : 1;
}
