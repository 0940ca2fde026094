#include "frontends/host/ContentWatcher.h"

#include <algorithm>
#include <filesystem>  // error_code calls only

namespace mw {
namespace {

// What editors leave beside a file while it is open (vim's swap files,
// emacs's locks and backups) changes as the writer types: not content.
bool EditorLeftover(const std::string& name) {
    auto ends = [&](const char* tail) {
        const std::string t(tail);
        return name.size() >= t.size() && name.compare(name.size() - t.size(), t.size(), t) == 0;
    };
    return name.rfind(".#", 0) == 0 || ends("~") || ends(".swp") || ends(".swx") || ends(".swo");
}

}  // namespace

ContentWatcher::ContentWatcher(std::string dir) : dir_(std::move(dir)) { last_ = Look(); }

bool ContentWatcher::Changed() {
    std::vector<Entry> now = Look();
    if (now == last_) return false;
    last_ = std::move(now);
    return true;
}

std::vector<ContentWatcher::Entry> ContentWatcher::Look() const {
    namespace fs = std::filesystem;
    std::vector<Entry> out;
    std::error_code ec;
    fs::recursive_directory_iterator it(dir_, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e) || e || EditorLeftover(it->path().filename().string())) continue;
        Entry entry;
        entry.path = it->path().generic_string();
        entry.size = it->file_size(e);
        if (e) continue;  // gone between the listing and the look: the next look tells
        const auto time = it->last_write_time(e);
        if (e) continue;
        entry.modified = static_cast<int64_t>(time.time_since_epoch().count());
        out.push_back(std::move(entry));
    }
    // A folder that cannot be read looks empty: its return is a change too.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return out;
}

}  // namespace mw
