#pragma once
// A session recorder's file (SessionRecorder::Output): written under
// FILE.partial and moved over FILE when the session ends (OutputFile.h); a
// failed write leaves what was recorded in FILE.partial. SessionRecorder::Open
// lives beside it, so that a build without files (the browser) leaves both out.
#include <memory>
#include <string>

#include "frontends/host/OutputFile.h"
#include "frontends/host/SessionRecorder.h"

namespace mw {

class RecordingFile final : public SessionRecorder::Output {
public:
    static Result<std::unique_ptr<RecordingFile>> Open(const std::string& path);

    std::FILE* file() override { return out_->file(); }
    Status Finish(bool failed, int error) override;

private:
    explicit RecordingFile(std::unique_ptr<OutputFile> out) : out_(std::move(out)) {}

    std::unique_ptr<OutputFile> out_;
};

}  // namespace mw
