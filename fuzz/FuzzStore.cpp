// The preference store's file: the input is written as progress.sqlite in a
// fresh folder and opened with OpenOrRecover. It must open it or recover
// (moving the file aside byte for byte), and the store it gives must work;
// never a crash.
#include <stdlib.h>  // mkdtemp
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/backends/sqlite/SqliteStore.h"
#include "platform/log/Log.h"

namespace {

namespace fs = std::filesystem;

std::string& Folder() {
    static std::string dir;
    return dir;
}

void RemoveFolder() {
    std::error_code ec;
    if (!Folder().empty()) fs::remove_all(Folder(), ec);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    mw::Log::SetSink([](const mw::LogLine&) {});
    std::string pattern = (fs::temp_directory_path() / "mw-fuzz-store-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    Folder() = pattern;
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(), ec)) fs::remove_all(entry.path(), ec);
    const std::string path = Folder() + "/progress.sqlite";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    {
        auto store = mw::SqliteStore::OpenOrRecover(path);
        MW_FUZZ_CHECK(store != nullptr);
        // Whatever the file held, the game's own keys read and write.
        (void)store->GetInt("CurrentLevel", 0);
        (void)store->GetString("ITEM_gun");
        store->SetInt("CurrentLevel", 3);
        store->SetString("LastScene", "docks");
        MW_FUZZ_CHECK(store->GetInt("CurrentLevel") == 3);
        MW_FUZZ_CHECK(store->GetString("LastScene") == "docks");
    }
    // A file that was moved aside keeps every byte.
    if (fs::exists(path + ".corrupt-1", ec)) MW_FUZZ_CHECK(ReadBytes(path + ".corrupt-1") == bytes);
    // What was saved is there on the next start.
    auto again = mw::SqliteStore::Open(path);
    if (again) MW_FUZZ_CHECK((*again)->GetInt("CurrentLevel") == 3);
    return 0;
}
