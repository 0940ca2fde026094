#pragma once
// The content as the page hands it over: content.bin, one block of bytes the
// game keeps whole, its files read straight out of it.
//
// Layout (integers are 32-bit little-endian):
//   "MWCB", version (1), file count, image count,
//   per file:  path length, path (UTF-8), data length, data,
//   per image: path length, path
// Images are served beside the bundle: present for the loader's checks,
// never read here.
#include <cstddef>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/FileSource.h"
#include "platform/engine/Error.h"

namespace mw::web {

class BundleFiles : public FileSource {
public:
    // The bundle's name in its errors: the page's plain name for it.
    static constexpr const char* kName = "content.bin";

    struct FreeBytes {
        void operator()(char* p) const { std::free(p); }
    };
    // Memory from malloc (the page's mw_alloc), taken over whole.
    using Bytes = std::unique_ptr<char, FreeBytes>;

    // The bundle's files, or an error naming the bundle and the byte offset
    // where it stops making sense.
    static Result<std::unique_ptr<BundleFiles>> Parse(Bytes bytes, std::size_t size);

    Result<std::string> Read(const std::string& path) const override;
    Result<std::vector<std::string>> List(const std::string& dir, const std::string& suffix) const override;
    bool Exists(const std::string& path) const override;

private:
    BundleFiles() = default;

    Bytes bytes_;
    std::map<std::string, std::string_view, std::less<>> files_;  // views into bytes_
    std::set<std::string, std::less<>> present_;
};

}  // namespace mw::web
