#pragma once
// Notices that a file under a folder changed, came or went, by comparing
// each file's size and modification time with the last look. A look reads
// only the folder entries, never the files, so it can run a few times a
// second while a game plays.
#include <cstdint>
#include <string>
#include <vector>

namespace mw {

class ContentWatcher {
public:
    // Takes the folder as it is now as the starting point.
    explicit ContentWatcher(std::string dir);

    // True when something differs from the last look (which this one replaces).
    bool Changed();
    const std::string& dir() const { return dir_; }

private:
    struct Entry {
        std::string path;
        uintmax_t size = 0;
        int64_t modified = 0;  // nanoseconds, as the file system keeps them
        bool operator==(const Entry&) const = default;
    };
    std::vector<Entry> Look() const;

    std::string dir_;
    std::vector<Entry> last_;
};

}  // namespace mw
