#include "platform/content/BoundedRead.h"

#include <sys/stat.h>

#include <cstdio>

namespace mw {

Result<std::string> ReadFileBounded(const std::string& path, std::size_t maxBytes, const char* what) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return Fail("cannot read the file", "", path);
    if (!S_ISREG(st.st_mode)) return Fail(std::string("not a regular file; expected ") + what, "", path);
    auto tooLarge = [&] {
        return Fail(std::string("larger than the limit of ") + std::to_string(maxBytes) + " bytes for " + what, "", path);
    };
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge();
    // stdio, not iostreams: the browser build would otherwise carry all of
    // iostreams and its locales for this one reader.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return Fail("cannot read the file", "", path);
    std::string text;
    text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[16384];
    std::size_t n;
    // The size is checked again while reading: the file may grow meanwhile.
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        if (text.size() + n > maxBytes) {
            std::fclose(f);
            return tooLarge();
        }
        text.append(buf, n);
    }
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return Fail("cannot read the file", "", path);
    return text;
}

}  // namespace mw
