/*
 * Supplies content files by path, either from disk or from a table in memory. List gives paths
 * that begin with the folder asked for, and Read takes those same paths back. On disk, links are
 * resolved to tell whether a file really lies inside the folder.
 */
#include "platform/content/FileSource.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>  // error_code overloads only: the core has no exceptions

#include "platform/content/BoundedRead.h"

namespace mw {
namespace fs = std::filesystem;
namespace {

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The length is compared first, as the subtraction would wrap around for a string shorter than
    // the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string TooLarge(std::size_t maxBytes, const char* what) {
    return "larger than the limit of " + std::to_string(maxBytes) + " bytes for " + what;
}

// "" when the path does not resolve. A page has no links to follow.
std::string RealPath(const std::string& path) {
#ifdef __wasi__
    return path;
#else
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : std::string();
#endif
}

// Examines the link itself, whereas IsFolder follows it; a link to a folder therefore satisfies
// both, which List relies on.
bool IsLink(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

Result<std::string> DiskFiles::Read(const std::string& path) const { return ReadFileBounded(path, maxFileBytes_, what_); }

Result<std::vector<std::string>> DiskFiles::List(const std::string& dir, const std::string& suffix) const {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Fail("not a folder", "", dir);
    std::vector<std::string> out;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    if (ec) return Fail("cannot list the folder: " + ec.message(), "", dir);
    for (; it != end; it.increment(ec)) {
        if (ec) return Fail("cannot list the folder: " + ec.message(), "", dir);
        std::string p = it->path().generic_string();
        const bool wanted = EndsWith(p, suffix);
        // A linked-in file would load from elsewhere; a linked folder is not
        // walked, so its files would silently be missing.
        if ((wanted || IsFolder(p)) && IsLink(p) && !Inside(dir, p))
            return Fail("leads out of the content folder through a symbolic link", "", p);
        // Follows links, so a link to a file within the folder is listed, while a folder that
        // happens to be named "x.json" is not.
        if (!it->is_regular_file(ec)) continue;
        if (wanted) out.push_back(p);
    }
    // Directory order is unspecified; sorting fixes the load order, and with it which of two
    // duplicate ids is reported.
    std::sort(out.begin(), out.end());
    return out;
}

bool DiskFiles::Exists(const std::string& path) const {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Both paths are resolved first, so links and ".." are gone before the text is compared. The root
// does not count as inside itself.
bool DiskFiles::Inside(const std::string& root, const std::string& path) const {
    const std::string realRoot = RealPath(root), real = RealPath(path);
    if (realRoot.empty() || real.empty()) return false;
    // The root "/" already ends in the slash looked for below: in "/etc" the character after it is
    // "e", so the general test would fail.
    if (realRoot == "/") return true;
    // Requiring a slash after the root keeps "/data/game2/a.png" from passing as part of
    // "/data/game"; the size test keeps that index in range.
    return real.size() > realRoot.size() && real.compare(0, realRoot.size(), realRoot) == 0 && real[realRoot.size()] == '/';
}

Result<std::string> MemoryFiles::Read(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) return Fail("cannot read the file", "", path);
    if (it->second.size() > limits::kContentFileBytes) return Fail(TooLarge(limits::kContentFileBytes, "a content file"), "", path);
    return it->second;
}

Result<std::vector<std::string>> MemoryFiles::List(const std::string& dir, const std::string& suffix) const {
    // The closing slash keeps "content2/a.json" out of "content". An empty folder name matches
    // every path, and an unknown one gives an empty list rather than the error DiskFiles reports.
    std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    std::vector<std::string> out;
    for (const auto& [path, text] : files_)
        if (path.compare(0, prefix.size(), prefix) == 0 && EndsWith(path, suffix)) out.push_back(path);
    return out;
}

}  // namespace mw
