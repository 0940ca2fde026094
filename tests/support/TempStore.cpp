/*
 * Makes a unique folder, opens progress.sqlite in it and publishes the store as the game's current
 * one. The current pointer is always cleared before the store behind it is destroyed, so it never
 * points at a dead store.
 */
#include "tests/support/TempStore.h"

#include <stdlib.h>  // mkdtemp

#include <filesystem>

#include "platform/store/PreferenceStore.h"

namespace mw::test {

TempStore::TempStore() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "mw-store-XXXXXX").string();
    char* made = mkdtemp(tmpl.data());
    dir_ = made ? made : tmpl;
    path_ = dir_ + "/progress.sqlite";
    Reopen();
}

TempStore::~TempStore() {
    PreferenceStore::SetCurrent(nullptr);
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

void TempStore::Close() {
    PreferenceStore::SetCurrent(nullptr);
    store_.reset();
}

void TempStore::Reopen() {
    PreferenceStore::SetCurrent(nullptr);
    // The old store closes before the file is opened again, so this fixture never holds it twice.
    store_.reset();
    auto opened = SqliteStore::Open(path_);
    // If opening fails, store_ stays null and so does the current store; store() must not be
    // called then.
    if (opened) store_ = std::move(*opened);
    PreferenceStore::SetCurrent(store_.get());
}

}  // namespace mw::test
