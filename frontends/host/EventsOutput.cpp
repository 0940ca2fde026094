/*
 * Copies the existing events into the output file at opening, appends one line per event, and
 * commits on closing. Open must succeed before WriteLine is reached, and lines arriving after
 * Close are dropped.
 */
#include "frontends/host/EventsOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/log/Log.h"

namespace mw {

Result<std::unique_ptr<EventsOutput>> EventsOutput::Open(const std::string& path) {
    auto out = OutputFile::Open(path, "the events file");
    if (!out) return out.error();
    auto events = std::unique_ptr<EventsOutput>(new EventsOutput());
    events->file_ = std::move(*out);
    // An empty temporary name skips the copy. Otherwise the old bytes go in ahead of the first new
    // line, and a failed read or write abandons the opening.
    if (!events->file_->temporaryPath().empty()) {
        // Events add up over runs, as the game's own file does.
        if (std::FILE* old = std::fopen(path.c_str(), "rb")) {
            char buf[16384];
            size_t n;
            bool ok = true;
            while (ok && (n = std::fread(buf, 1, sizeof buf, old)) > 0) ok = std::fwrite(buf, 1, n, events->file_->file()) == n;
            ok = ok && !std::ferror(old);
            std::fclose(old);
            if (!ok) return Fail(std::string("cannot copy the events it holds: ") + std::strerror(errno), "", path);
        }
    }
    return events;
}

void EventsOutput::WriteLine(const std::string& line) {
    if (!file_) return;
    std::FILE* f = file_->file();
    if (std::fwrite(line.data(), 1, line.size(), f) == line.size() && std::fputc('\n', f) != EOF) return;
    // The first failed write is reported and later ones stay quiet, so a full disk gives one
    // warning.
    if (warned_) return;
    warned_ = true;
    Log::Warning("analytics events file " + file_->path() + ": cannot write (" + std::strerror(errno) + ")");
}

Status EventsOutput::Close() {
    if (!file_) return Ok();
    Status s = file_->Commit();
    file_.reset();
    return s;
}

}  // namespace mw
