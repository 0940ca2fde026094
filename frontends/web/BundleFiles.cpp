/*
 * Turns one block of bytes into a read-only file source. Parse takes the block over, walks it once
 * with a Reader and maps each file's path to a view of its data, without copying the data; image
 * paths go into a separate set. The views point into `bytes_`, so that block must stay in place
 * and unchanged as long as the map is used. Read copies a file out, List walks the sorted map, and
 * Exists looks in both containers.
 */
#include "frontends/web/BundleFiles.h"

#include <cstdint>
#include <cstring>  // memcmp

#include "platform/engine/Limits.h"

namespace mw::web {
namespace {

constexpr char kMagic[4] = {'M', 'W', 'C', 'B'};
constexpr uint32_t kVersion = 1;

std::string TooLarge(std::size_t maxBytes, const char* what) {
    return "larger than the limit of " + std::to_string(maxBytes) + " bytes for " + what;
}

// Reads forward through the bundle; every failure says at which byte.
class Reader {
public:
    Reader(const char* data, std::size_t size) : data_(data), size_(size) {}

    std::size_t offset() const { return at_; }
    std::size_t left() const { return size_ - at_; }
    Error FailHere(std::string message) const { return FailAt(at_, std::move(message)); }
    static Error FailAt(std::size_t offset, std::string message) {
        return Fail(std::move(message), "offset " + std::to_string(offset), BundleFiles::kName);
    }

    // Refuses without moving when fewer than four bytes are left, so an error made next points at
    // the number's first byte. The bytes go through unsigned char because a negative char would
    // spread its sign into the higher bits. Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
    bool Number(uint32_t& out) {
        if (left() < 4) return false;
        const auto* b = reinterpret_cast<const unsigned char*>(data_ + at_);
        out = uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        at_ += 4;
        return true;
    }
    // Does no bounds check: callers compare `n` with left() first, which keeps `at_` within
    // `size_` and left() from wrapping round.
    std::string_view Take(std::size_t n) {
        std::string_view v(data_ + at_, n);
        at_ += n;
        return v;
    }

private:
    const char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// A path's length and bytes; `what` names the entry in errors ("file 3").
Result<std::string_view> ReadPath(Reader& r, const std::string& what) {
    uint32_t length = 0;
    if (!r.Number(length)) return r.FailHere("the bundle ends inside " + what + "'s path length");
    // Number has moved past the length field, so the offset minus 4 points back at it.
    if (length == 0) return Reader::FailAt(r.offset() - 4, what + " has an empty path");
    if (length > r.left())
        return Reader::FailAt(r.offset() - 4, what + "'s path runs past the end (" + std::to_string(length) +
                                                  " bytes, " + std::to_string(r.left()) + " left)");
    const std::size_t at = r.offset();
    std::string_view path = r.Take(length);
    if (path.find('\0') != std::string_view::npos) return Reader::FailAt(at, what + "'s path holds a NUL byte");
    return path;
}

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

}  // namespace

Result<std::unique_ptr<BundleFiles>> BundleFiles::Parse(Bytes bytes, std::size_t size) {
    auto bundle = std::unique_ptr<BundleFiles>(new BundleFiles());
    // Moved in before the first check, so the block is freed on the failing returns too.
    bundle->bytes_ = std::move(bytes);
    if (size > limits::kContentTotalBytes)
        return Reader::FailAt(0, TooLarge(limits::kContentTotalBytes, "the content"));
    Reader r(bundle->bytes_.get(), size);
    // The size is tested first, so memcmp does not read past a block shorter than four bytes.
    if (size < sizeof kMagic || std::memcmp(bundle->bytes_.get(), kMagic, sizeof kMagic) != 0)
        return r.FailHere("not a content bundle (it does not begin with MWCB)");
    r.Take(sizeof kMagic);
    uint32_t version = 0, fileCount = 0, imageCount = 0;
    if (!r.Number(version)) return r.FailHere("the bundle ends inside its header");
    if (version != kVersion)
        return Reader::FailAt(4, "version " + std::to_string(version) + "; this game reads version " +
                                     std::to_string(kVersion));
    if (!r.Number(fileCount) || !r.Number(imageCount)) return r.FailHere("the bundle ends inside its header");
    if (fileCount > limits::kContentFiles || imageCount > limits::kContentFiles)
        return Reader::FailAt(8, std::to_string(fileCount) + " files and " + std::to_string(imageCount) +
                                     " images, over the limit of " + std::to_string(limits::kContentFiles) + " each");

    for (uint32_t i = 0; i < fileCount; ++i) {
        const std::size_t entry = r.offset();
        auto path = ReadPath(r, "file " + std::to_string(i + 1));
        if (!path) return path.error();
        uint32_t length = 0;
        const std::string name(*path);
        if (!r.Number(length)) return r.FailHere("the bundle ends inside the length of " + name);
        if (length > r.left())
            return Reader::FailAt(r.offset() - 4, name + " runs past the end (" + std::to_string(length) + " bytes, " +
                                                      std::to_string(r.left()) + " left)");
        // emplace leaves an existing key alone and reports false, so a repeated path fails, with
        // the offset of its second entry.
        if (!bundle->files_.emplace(name, r.Take(length)).second)
            return Reader::FailAt(entry, name + " a second time");
    }
    for (uint32_t i = 0; i < imageCount; ++i) {
        auto path = ReadPath(r, "image " + std::to_string(i + 1));
        if (!path) return path.error();
        bundle->present_.emplace(*path);
    }
    if (r.left() > 0) return r.FailHere(std::to_string(r.left()) + " bytes after the last entry");
    return bundle;
}

Result<std::string> BundleFiles::Read(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) return Fail("cannot read the file", "", path);
    // Checked on reading, not in Parse, so one oversized file does not keep the others from being
    // read.
    if (it->second.size() > limits::kContentFileBytes)
        return Fail(TooLarge(limits::kContentFileBytes, "a content file"), "", path);
    return std::string(it->second);
}

Result<std::vector<std::string>> BundleFiles::List(const std::string& dir, const std::string& suffix) const {
    // The closing slash keeps "story" from matching "storyboard.txt", while "story/a/b.txt" still
    // matches, since subfolders are included. Paths sharing a prefix lie side by side in the
    // sorted map, so the walk starts at lower_bound and ends at the first mismatch. An unknown
    // folder gives an empty list, not an error.
    const std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    std::vector<std::string> out;
    for (auto it = files_.lower_bound(prefix); it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
         ++it)
        if (EndsWith(it->first, suffix)) out.push_back(it->first);
    return out;
}

bool BundleFiles::Exists(const std::string& path) const { return files_.count(path) > 0 || present_.count(path) > 0; }

}  // namespace mw::web
