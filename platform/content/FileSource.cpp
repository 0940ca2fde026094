#include "platform/content/FileSource.h"

#include <algorithm>
#include <filesystem>  // error_code overloads only: the core has no exceptions
#include <cstdio>

namespace mw {
namespace fs = std::filesystem;

static bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Result<std::string> DiskFiles::Read(const std::string& path) const {
    // stdio, not iostreams: the browser build would otherwise carry all of
    // iostreams and its locales for this one reader.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Fail("cannot read the file", "", path);
    std::string text;
    char buf[16384];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return Fail("cannot read the file", "", path);
    return text;
}

Result<std::vector<std::string>> DiskFiles::List(const std::string& dir, const std::string& suffix) const {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return Fail("not a folder", "", dir);
    std::vector<std::string> out;
    fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
    if (ec) return Fail("cannot list the folder: " + ec.message(), "", dir);
    for (; it != end; it.increment(ec)) {
        if (ec) return Fail("cannot list the folder: " + ec.message(), "", dir);
        if (!it->is_regular_file(ec)) continue;
        std::string p = it->path().generic_string();
        if (EndsWith(p, suffix)) out.push_back(p);
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool DiskFiles::Exists(const std::string& path) const {
    std::error_code ec;
    return fs::exists(path, ec);
}

Result<std::string> MemoryFiles::Read(const std::string& path) const {
    auto it = files_.find(path);
    if (it == files_.end()) return Fail("cannot read the file", "", path);
    return it->second;
}

Result<std::vector<std::string>> MemoryFiles::List(const std::string& dir, const std::string& suffix) const {
    std::string prefix = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    std::vector<std::string> out;
    for (const auto& [path, text] : files_)
        if (path.compare(0, prefix.size(), prefix) == 0 && EndsWith(path, suffix)) out.push_back(path);
    return out;
}

}  // namespace mw
