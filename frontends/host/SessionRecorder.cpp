/*
 * Writes a session down as it is played, noting only what changed. The header goes out first;
 * BeforeFrame then compares frame time, screen and input queue with the last known ones and writes
 * lines for the differences, while the watching store adds saved values as the game first touches
 * them. BeforeFrame and AfterFrame must bracket each step, because the queue is compared with what
 * the last frame left. Lines go to memory or to a file, and End closes the recording.
 */
#include "frontends/host/SessionRecorder.h"

#include <cerrno>
#include <cstring>

#include "platform/camera/Screen.h"
#include "platform/log/Log.h"

namespace mw {
namespace {

bool Same(const RawInputEvent& a, const RawInputEvent& b) {
    return a.kind == b.kind && a.id == b.id && a.hasPosition == b.hasPosition && a.position == b.position;
}

// The queue offers no look inside; taking everything out and putting it back
// in the same order leaves it as it was (neighbours in a queue never merge).
std::vector<RawInputEvent> Contents(const InputQueue& queue) {
    return {queue.events().begin(), queue.events().end()};
}

}  // namespace

// Passes reads and writes on to the inner store and reports each key to the recorder. A read that
// finds nothing is reported too, so a value the game writes there later is not taken for a
// starting one.
class SessionRecorder::WatchStore final : public PreferenceStore {
public:
    WatchStore(SessionRecorder& recorder, PreferenceStore& inner) : recorder_(recorder), inner_(inner) {}

protected:
    std::optional<PrefValue> Read(std::string_view key) override {
        std::optional<PrefValue> v = inner_.Get(key);
        recorder_.StartValue(key, v ? &*v : nullptr);
        return v;
    }
    void Write(std::string_view key, PrefValue value) override {
        recorder_.StartValue(key, nullptr);  // a key written first had no value worth keeping
        inner_.Set(key, std::move(value));
    }

private:
    SessionRecorder& recorder_;
    PreferenceStore& inner_;
};

std::unique_ptr<SessionRecorder> SessionRecorder::InMemory(const Recording& header) {
    auto r = std::unique_ptr<SessionRecorder>(new SessionRecorder());
    // Set before Begin, which already writes the header through Line.
    r->memory_ = true;
    r->Begin(header);
    return r;
}

void SessionRecorder::Begin(const Recording& header) {
    frameTime_ = header.frameTime;
    screenWidth_ = header.screenWidth;
    screenHeight_ = header.screenHeight;
    Line(RecordingHeader(header));
    Flush();
}

// Without End (the game did not start) the file stays as it was.
SessionRecorder::~SessionRecorder() = default;

// The store keeps references, so both this recorder and `inner` must outlive it.
std::unique_ptr<PreferenceStore> SessionRecorder::Watch(PreferenceStore& inner) {
    return std::make_unique<WatchStore>(*this, inner);
}

void SessionRecorder::Line(const std::string& line) {
    if (memory_ && !ended_) {
        text_ += line;
        text_ += '\n';
        return;
    }
    if (failed_ || !file_) return;
    // After the first failure the later lines are dropped, so the error is logged once. errno is
    // kept for End, since other calls may change it before then.
    if (std::fputs(line.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) {
        failed_ = true;
        error_ = errno;
        Log::Error("recording " + path_ + ": cannot write (" + std::strerror(errno) + "); the recording stops here");
        return;
    }
    pending_ = true;
}

void SessionRecorder::Flush() {
    // Frames that wrote no line cost no flush.
    if (!pending_ || failed_ || !file_) return;
    pending_ = false;
    if (std::fflush(file_) != 0) {
        failed_ = true;
        error_ = errno;
        Log::Error("recording " + path_ + ": cannot write (" + std::strerror(errno) + "); the recording stops here");
    }
}

void SessionRecorder::StartValue(std::string_view key, const PrefValue* value) {
    // Only the first touch of a key counts; by a later read the session may have changed the
    // value.
    if (seen_.count(key)) return;
    seen_.emplace(key);
    if (value) Line(StartValueLine(key, *value));
}

void SessionRecorder::BeforeFrame(InputQueue& queue, uint64_t frame, float seconds) {
    const std::string f = std::to_string(frame);
    if (seconds != frameTime_) {
        frameTime_ = seconds;
        char buf[40];
        // Nine significant digits bring a float back exactly: 1/60 is written as 0.0166666675.
        std::snprintf(buf, sizeof buf, "%.9g", seconds);
        Line(f + " frame-time " + buf);
    }
    if (Screen::width() != screenWidth_ || Screen::height() != screenHeight_) {
        screenWidth_ = Screen::width();
        screenHeight_ = Screen::height();
        Line(f + " screen " + std::to_string(screenWidth_) + "x" + std::to_string(screenHeight_));
    }
    // If the last frame left A and B has joined it, both are written again; if A is gone and
    // nothing came, `clear` is written; an unchanged queue gets no line.
    std::vector<RawInputEvent> now = Contents(queue);
    bool same = now.size() == left_.size();
    for (size_t i = 0; same && i < now.size(); ++i) same = Same(now[i], left_[i]);
    if (!same) {
        if (now.empty()) Line(f + " clear");
        for (const RawInputEvent& e : now) Line(InputLine(frame, e));
    }
    for (const Accessibility::Request& r : Accessibility::Get().TakeRequests()) Line(AccessibilityLine(frame, r));
    // Flushed before the frame is stepped, so a crash inside it still leaves its input in the
    // file.
    Flush();
}

void SessionRecorder::AfterFrame(InputQueue& queue) { left_ = Contents(queue); }

// The end line must come before `ended_` is set, as Line takes text into memory only until then. A
// second call returns the first result.
Status SessionRecorder::End(uint64_t frames) {
    if (ended_) return endStatus_;
    Line("end " + std::to_string(frames));
    ended_ = true;
    Flush();
    file_ = nullptr;
    if (!out_) return endStatus_;
    endStatus_ = out_->Finish(failed_, error_);
    out_.reset();
    if (endStatus_) Log::Error(endStatus_->ToString());
    return endStatus_;
}

}  // namespace mw
