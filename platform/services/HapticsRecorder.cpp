/*
 * Turns each play into a record stamped with the current frame and keeps the latest ones in a
 * bounded queue.
 */
#include "platform/services/HapticsRecorder.h"

#include "platform/engine/Engine.h"

namespace mw {

void HapticsRecorder::DoPlay(HapticTypes type, HapticOptions options) {
    HapticPlay p;
    p.type = type;
    p.options = options;
    Keep(p);
}

void HapticsRecorder::DoPlayTransient(float intensity, float sharpness) {
    HapticPlay p;
    p.transient = true;
    p.intensity = intensity;
    p.sharpness = sharpness;
    Keep(p);
}

void HapticsRecorder::Keep(HapticPlay play) {
    play.frame = Time::frameCount();
    // The oldest goes first: after 300 plays, 256 records remain while total_ says 300.
    if (played_.size() == kKept) played_.pop_front();
    played_.push_back(play);
    ++total_;
}

}  // namespace mw
