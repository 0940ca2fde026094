/*
 * The public play calls filter or limit their input, then pass it to the current backend's DoPlay
 * or DoPlayTransient, so no None type and no strength outside 0..1 reaches a backend through them.
 */
#include "platform/services/Haptics.h"

#include <cmath>

#include "platform/services/HapticsRecorder.h"

namespace mw {
namespace {

Haptics* g_backend = nullptr;

float Unit(float v) {
    // NaN needs its own test: comparisons with it are false, so it would otherwise fall through
    // and be returned. For example, -0.2 gives 0, 1.7 gives 1 and 0.4 stays as it is.
    if (std::isnan(v) || v < 0) return 0;
    return v > 1 ? 1 : v;
}

}  // namespace

const char* HapticTypeName(HapticTypes type) {
    switch (type) {
        case HapticTypes::Selection: return "Selection";
        case HapticTypes::Success: return "Success";
        case HapticTypes::Warning: return "Warning";
        case HapticTypes::Failure: return "Failure";
        case HapticTypes::LightImpact: return "LightImpact";
        case HapticTypes::MediumImpact: return "MediumImpact";
        case HapticTypes::HeavyImpact: return "HeavyImpact";
        case HapticTypes::RigidImpact: return "RigidImpact";
        case HapticTypes::SoftImpact: return "SoftImpact";
        case HapticTypes::None: return "None";
    }
    return "None";
}

void Haptics::Play(HapticTypes type, HapticOptions options) {
    if (type == HapticTypes::None) return;
    DoPlay(type, options);
}

void Haptics::PlayTransient(float intensity, float sharpness) { DoPlayTransient(Unit(intensity), Unit(sharpness)); }

Haptics& Haptics::Get() {
    // Built on the first call, even when Set has already given another backend.
    static HapticsRecorder fallback;
    return g_backend ? *g_backend : fallback;
}

void Haptics::Set(Haptics* backend) { g_backend = backend; }

}  // namespace mw
