// The recorded-session reader (frontends/host/Recording): any bytes give a
// recording a replay can play, or an error naming the file and line, never a
// crash, and one that plays for at most the run limit. What it reads writes
// back to the same recording. The corpus holds big recordings (many values,
// long sessions), so the size and time limits are reached too.
#include <cmath>
#include <string>
#include <string_view>

#include "frontends/host/Recording.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Limits.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

// Parses the input, checks the limits on what came out while writing it back as text in again,
// then parses that text and compares the two results. Each value is checked before the text that
// carries it is added, so a bad value fails here and not as a puzzling mismatch after the second
// reading.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto r = mw::ParseRecording(text, "fuzz.mwrec");
    if (!r) {
        MW_FUZZ_CHECK(r.error().file == "fuzz.mwrec");
        MW_FUZZ_CHECK(r.error().where.rfind("line ", 0) == 0);
        return 0;
    }
    // A replay steps up to endFrame frames and fills the queue from each frame: both bounded.
    MW_FUZZ_CHECK(r->endFrame <= static_cast<uint64_t>(mw::limits::kRunFrames));
    for (const auto& [key, value] : r->startValues) {
        MW_FUZZ_CHECK(key.size() <= mw::limits::kStoredStringBytes);
        if (const std::string* s = std::get_if<std::string>(&value)) MW_FUZZ_CHECK(s->size() <= mw::limits::kStoredStringBytes);
    }
    {
        double seconds = 0, frameTime = r->frameTime;
        uint64_t counted = 0;
        for (const mw::RecordedFrame& f : r->frames) {
            // Frames before this one still run at the old frame time; a change counts from its own
            // frame on. With 0.02 s at the start, a change to 0.05 at frame 11 and endFrame 20,
            // this adds 10 * 0.02, the line after the loop adds 10 * 0.05, and the total is 0.7 s.
            seconds += static_cast<double>(f.frame - 1 - counted) * frameTime;
            counted = f.frame - 1;
            if (f.frameTime) frameTime = *f.frameTime;
        }
        seconds += static_cast<double>(r->endFrame - counted) * frameTime;
        // The small relative slack absorbs rounding in the summed doubles, so a recording exactly
        // at the limit still passes.
        MW_FUZZ_CHECK(seconds <= mw::limits::kRunSeconds * (1 + 1e-6));
    }
    MW_FUZZ_CHECK(std::isfinite(r->frameTime) && r->frameTime >= 0 && r->frameTime <= 86400);
    uint64_t last = 0;
    std::string again = mw::RecordingHeader(*r) + "\n";
    for (const auto& [key, value] : r->startValues) again += mw::StartValueLine(key, value) + "\n";
    for (const mw::RecordedFrame& f : r->frames) {
        // Strictly rising, so one frame number never has two entries, and the first is at least 1
        // because last starts at 0.
        MW_FUZZ_CHECK(f.frame > last && f.frame <= r->endFrame);
        last = f.frame;
        MW_FUZZ_CHECK(f.queue.size() <= mw::InputQueue::kCapacity);
        if (f.frameTime) {
            MW_FUZZ_CHECK(std::isfinite(*f.frameTime) && *f.frameTime >= 0);
            char buf[40];
            // Nine significant digits are enough to bring any 32-bit float back unchanged.
            std::snprintf(buf, sizeof buf, "%.9g", *f.frameTime);
            again += std::to_string(f.frame) + " frame-time " + buf + "\n";
        }
        if (f.screen)
            again += std::to_string(f.frame) + " screen " + std::to_string(f.screen->first) + "x" +
                     std::to_string(f.screen->second) + "\n";
        // An empty queue that was set has no event lines to show it, so nothing else written here
        // would carry setsQueue to the second reading.
        if (f.setsQueue && f.queue.empty()) again += std::to_string(f.frame) + " clear\n";
        for (const mw::RawInputEvent& e : f.queue) {
            // Positions are compared with == after the round trip, and a NaN would not equal even
            // itself.
            MW_FUZZ_CHECK(std::isfinite(e.position.x) && std::isfinite(e.position.y));
            again += mw::InputLine(f.frame, e) + "\n";
        }
        MW_FUZZ_CHECK(f.accessibility.size() <= mw::kMaxAccessibilityRequests);
        for (const mw::Accessibility::Request& q : f.accessibility) {
            MW_FUZZ_CHECK(q.kind != mw::Accessibility::Request::Kind::Activate || q.id > 0);
            again += mw::AccessibilityLine(f.frame, q) + "\n";
        }
    }
    if (r->ended) again += "end " + std::to_string(r->endFrame) + "\n";
    auto back = mw::ParseRecording(again, "again.mwrec");
    MW_FUZZ_CHECK(back.ok());
    // Sizes must match before the loops below: they index back by positions taken from r, and a
    // failed check aborts before a read past the end.
    MW_FUZZ_CHECK(back->frames.size() == r->frames.size() && back->startValues.size() == r->startValues.size());
    MW_FUZZ_CHECK(back->seed == r->seed && back->contentHash == r->contentHash && back->endFrame == r->endFrame);
    for (size_t i = 0; i < r->frames.size(); ++i) {
        MW_FUZZ_CHECK(back->frames[i].queue.size() == r->frames[i].queue.size());
        for (size_t k = 0; k < r->frames[i].queue.size(); ++k) {
            const mw::RawInputEvent &a = r->frames[i].queue[k], &b = back->frames[i].queue[k];
            MW_FUZZ_CHECK(a.kind == b.kind && a.id == b.id && a.hasPosition == b.hasPosition && a.position == b.position);
        }
        MW_FUZZ_CHECK(back->frames[i].setsQueue == r->frames[i].setsQueue);
        MW_FUZZ_CHECK(back->frames[i].accessibility.size() == r->frames[i].accessibility.size());
        for (size_t k = 0; k < r->frames[i].accessibility.size(); ++k) {
            const mw::Accessibility::Request &a = r->frames[i].accessibility[k], &b = back->frames[i].accessibility[k];
            MW_FUZZ_CHECK(a.kind == b.kind && a.id == b.id);
        }
    }
    return 0;
}
