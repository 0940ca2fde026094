/*
 * Appends one line per call by opening, writing and closing the file, with a failure at any step
 * kept as text in one reason string that decides whether to warn.
 */
#include "platform/services/EventFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>  // strerror
#include <filesystem>
#include <system_error>

#include "platform/log/Log.h"

namespace mw {

void EventFile::WriteLine(const std::string& line) {
    std::string reason;
    if (!folderMade_) {
        std::filesystem::path parent = std::filesystem::path(path_).parent_path();
        std::error_code ec;
        // A bare file name has no parent, so there is nothing to create and the folder counts as
        // made.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        if (ec) reason = "cannot create its folder: " + ec.message();
        else folderMade_ = true;
    }
    if (reason.empty()) {
        std::FILE* f = std::fopen(path_.c_str(), "ab");
        if (!f) {
            reason = std::strerror(errno);
        } else {
            std::string text = line + "\n";
            // Cleared so that an older error is not reported as the cause of this one.
            errno = 0;
            bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
            // Buffered bytes may reach the disk only here, so a full disk can show up in fclose
            // after fwrite succeeded.
            bool closed = std::fclose(f) == 0;
            if (!written || !closed) reason = errno ? std::strerror(errno) : "write failed";
        }
    }
    if (reason.empty()) {
        warned_ = false;
        return;
    }
    // Retry the folder next time: it may have been removed or fixed.
    folderMade_ = false;
    if (warned_) return;
    warned_ = true;
    Log::Warning("analytics events file " + path_ + ": cannot write (" + reason +
                 "); events are not recorded until it can be written");
}

}  // namespace mw
