#pragma once
// The haptics package: typed haptics and transient haptics of a given
// intensity and sharpness. Game code plays through Haptics::Get(); the
// backend (a recorder by default, navigator.vibrate in the browser) decides
// what the player feels.
#include <string_view>

namespace mw {

enum class HapticTypes {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact,
    None,  // plays nothing: lets a caller keep a "no haptic" setting
};

const char* HapticTypeName(HapticTypes type);

// Both fall-backs off by default: a phone without haptic hardware stays
// silent rather than buzzing, and no game pad rumbles.
struct HapticOptions {
    bool fallbackVibration = false;  // plain vibration where no haptic engine exists
    bool gamepadRumble = false;
};

class Haptics {
public:
    Haptics() = default;
    virtual ~Haptics() = default;
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // HapticTypes::None plays nothing.
    void Play(HapticTypes type, HapticOptions options = {});
    // Intensity and sharpness are limited to 0..1 (NaN counts as 0).
    void PlayTransient(float intensity, float sharpness);

    // The backend game code uses: the recorder until Set gives another.
    static Haptics& Get();
    // Not owned; must outlive its use. nullptr goes back to the default.
    static void Set(Haptics* backend);

protected:
    virtual void DoPlay(HapticTypes type, HapticOptions options) = 0;
    virtual void DoPlayTransient(float intensity, float sharpness) = 0;
};

}  // namespace mw
