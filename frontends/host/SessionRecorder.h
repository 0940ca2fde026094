#pragma once
// Writes a recorded session (Recording.h) while the game plays: the header
// at once, each saved value the first time the game touches its key (the
// value it had as the session began), and per frame the frame time, the
// input queue as the engine is about to read it and the host's accessibility
// requests made since the last frame. The lines go to FILE.partial, moved
// to FILE at the end (OutputFile.h); every frame that wrote a line is
// flushed, so a killed game leaves all but the frame in progress in
// FILE.partial, and FILE as it was. A host without files (the browser's live
// preview) keeps the same lines in memory instead.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "frontends/host/Recording.h"

namespace mw {

class SessionRecorder {
public:
    // Replaces `path` at End; fails, touching nothing, when it cannot be written.
    // Defined beside the file's writer (RecordingFile.cpp), which the browser build leaves out.
    static Result<std::unique_ptr<SessionRecorder>> Open(const std::string& path, const Recording& header);
    // The lines kept in memory, read back with text().
    static std::unique_ptr<SessionRecorder> InMemory(const Recording& header);
    ~SessionRecorder();
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // A store that passes everything on to `inner` and records the values the
    // session found there. Must not outlive the recorder.
    std::unique_ptr<PreferenceStore> Watch(PreferenceStore& inner);

    // Around each frame: `frame` is the number the frame will have, `seconds`
    // what the engine will advance by.
    void BeforeFrame(InputQueue& queue, uint64_t frame, float seconds);
    void AfterFrame(InputQueue& queue);
    // The end line; nothing more is written, and the file moves into place.
    // A write that failed on the way fails here, and what was recorded stays
    // in FILE.partial. Only the first call counts.
    Status End(uint64_t frames);

    const std::string& path() const { return path_; }
    // What an in-memory recorder holds: the session so far, or whole once ended.
    const std::string& text() const { return text_; }

    // The file the lines go to, put in place at End.
    class Output {
    public:
        virtual ~Output() = default;
        virtual std::FILE* file() = 0;
        // `failed`: a write failed with `error` (errno); what was written is kept aside.
        virtual Status Finish(bool failed, int error) = 0;
    };

private:
    class WatchStore;
    SessionRecorder() = default;
    void Begin(const Recording& header);
    void Line(const std::string& line);
    void Flush();
    void StartValue(std::string_view key, const PrefValue* value);

    std::unique_ptr<Output> out_;
    std::FILE* file_ = nullptr;
    bool memory_ = false;
    std::string text_;  // the lines, in memory
    std::string path_;
    bool failed_ = false;
    int error_ = 0;  // errno of the failed write
    bool ended_ = false;
    Status endStatus_;
    bool pending_ = false;  // lines written since the last flush
    float frameTime_ = 0;
    int screenWidth_ = 0, screenHeight_ = 0;
    std::vector<RawInputEvent> left_;  // what the last frame left in the queue
    std::set<std::string, std::less<>> seen_;
};

}  // namespace mw
