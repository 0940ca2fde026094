/*
 * Ties a session recorder to a file on disk: Open makes the output and writes the header through
 * it, and Finish settles what becomes of the file.
 */
#include "frontends/host/RecordingFile.h"

#include <cstring>

namespace mw {

Result<std::unique_ptr<RecordingFile>> RecordingFile::Open(const std::string& path) {
    auto out = OutputFile::Open(path, "the recording");
    if (!out) return out.error();
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<RecordingFile>(new RecordingFile(std::move(*out)));
}

// `error` is the errno the recorder kept when its write failed.
Status RecordingFile::Finish(bool failed, int error) {
    if (!failed) return out_->Commit();
    out_->KeepPartial();
    const std::string kept = out_->temporaryPath().empty() ? "" : "; what was recorded is in " + out_->temporaryPath();
    return Fail(std::string("cannot write the recording: ") + std::strerror(error) + kept, "", out_->path());
}

Result<std::unique_ptr<SessionRecorder>> SessionRecorder::Open(const std::string& path, const Recording& header) {
    auto r = std::unique_ptr<SessionRecorder>(new SessionRecorder());
    auto out = RecordingFile::Open(path);
    if (!out) return out.error();
    r->out_ = std::move(*out);
    r->file_ = r->out_->file();
    r->path_ = path;
    r->Begin(header);
    // Begin returns nothing; a header that failed to write shows only here.
    if (r->failed_) return Fail(std::string("cannot write the recording: ") + std::strerror(r->error_), "", path);
    return r;
}

}  // namespace mw
