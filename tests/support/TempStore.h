#pragma once
// A real SQLite preference store in a fresh temporary folder, made the
// game's current store for the life of the fixture.
#include <memory>
#include <string>

#include "platform/backends/sqlite/SqliteStore.h"

namespace mw::test {

class TempStore {
public:
    TempStore();
    ~TempStore();
    TempStore(const TempStore&) = delete;
    TempStore& operator=(const TempStore&) = delete;

    PreferenceStore& store() { return *store_; }
    const std::string& dir() const { return dir_; }
    const std::string& path() const { return path_; }
    // Closes and opens the file again, as a new start of the game would.
    void Reopen();
    // Closes the file so that another store (the game's own) may open it.
    void Close();

private:
    std::string dir_;
    std::string path_;
    std::unique_ptr<SqliteStore> store_;
};

}  // namespace mw::test
