/*
 * Binds the effect's fields to their written keys and checks a filled record before it is used.
 * Validate reads the fields without changing them and returns at the first failure, so a record
 * with several bad values reports one at a time. Single values are checked first, then the rules
 * that combine fields, which rely on those values already being in range and not NaN.
 */
#include "platform/audio/SoundEffect.h"

#include <cmath>
#include <string>

#include "platform/audio/Samples.h"
#include "platform/audio/ValueText.h"

namespace mw {

// Validate names fields by these same keys, so an error's path ends in the key the value was bound
// under; a renamed key must change in both places.
MW_DEFINE_RECORD(SoundEffect) {
    t.Field("wave", &SoundEffect::wave);
    t.Field("attack", &SoundEffect::attack);
    t.Field("sustain", &SoundEffect::sustain);
    t.Field("punch", &SoundEffect::punch);
    t.Field("decay", &SoundEffect::decay);
    t.Field("frequency", &SoundEffect::frequency);
    t.Field("minFrequency", &SoundEffect::minFrequency);
    t.Field("slide", &SoundEffect::slide);
    t.Field("slideAccel", &SoundEffect::slideAccel);
    t.Field("vibratoDepth", &SoundEffect::vibratoDepth);
    t.Field("vibratoSpeed", &SoundEffect::vibratoSpeed);
    t.Field("arpeggio", &SoundEffect::arpeggio);
    t.Field("arpeggioTime", &SoundEffect::arpeggioTime);
    t.Field("duty", &SoundEffect::duty);
    t.Field("dutySweep", &SoundEffect::dutySweep);
    t.Field("repeat", &SoundEffect::repeat);
    t.Field("phaserOffset", &SoundEffect::phaserOffset);
    t.Field("phaserSweep", &SoundEffect::phaserSweep);
    t.Field("lowPass", &SoundEffect::lowPass);
    t.Field("lowPassSweep", &SoundEffect::lowPassSweep);
    t.Field("resonance", &SoundEffect::resonance);
    t.Field("highPass", &SoundEffect::highPass);
    t.Field("highPassSweep", &SoundEffect::highPassSweep);
    t.Field("volume", &SoundEffect::volume);
    t.Field("seed", &SoundEffect::seed);
}

namespace {

// The highest frequency the sample rate can carry. It caps the pitch, minFrequency and both filter
// cut-offs.
constexpr float kNyquist = Samples::kRate / 2.0f;
// Effects are short; a longer one is a typo that would fill memory.
constexpr float kLongestSeconds = 10;

}  // namespace

Status SoundEffect::Validate() const {
    auto fail = [&](const char* field, const std::string& message) {
        return Fail(message, where + "/" + field, file);
    };
    // NaN fails every comparison, so each check is written as "not in range".
    auto within = [&](const char* field, float v, float lo, float hi, const char* unit) -> Status {
        if (v >= lo && v <= hi) return Ok();
        // The unit brings its own leading space. An attack of 12.5 reads "attack must be 0 to 10
        // seconds (it is 12.5)".
        return fail(field, std::string(field) + " must be " + ValueText(lo) + " to " + ValueText(hi) + unit + " (it is " +
                               ValueText(v) + ")");
    };
    // Both bounds are inclusive, and row order decides which bad field is reported first.
    const struct {
        const char* field;
        float value, lo, hi;
        const char* unit;
    } ranges[] = {
        {"attack", attack, 0, kLongestSeconds, " seconds"},
        {"sustain", sustain, 0, kLongestSeconds, " seconds"},
        {"punch", punch, 0, 1, ""},
        {"decay", decay, 0, kLongestSeconds, " seconds"},
        {"minFrequency", minFrequency, 0, kNyquist, " Hz"},
        {"slide", slide, -100, 100, " octaves a second"},
        {"slideAccel", slideAccel, -1000, 1000, " octaves a second squared"},
        {"vibratoDepth", vibratoDepth, 0, 1, ""},
        {"vibratoSpeed", vibratoSpeed, 0, 1000, " Hz"},
        {"arpeggio", arpeggio, 0, 16, " (a factor of the pitch)"},
        {"arpeggioTime", arpeggioTime, 0, kLongestSeconds, " seconds"},
        {"duty", duty, 0, 1, ""},
        {"dutySweep", dutySweep, -100, 100, " a second"},
        {"repeat", repeat, 0, kLongestSeconds, " seconds"},
        {"phaserOffset", phaserOffset, 0, 45, " milliseconds"},
        {"phaserSweep", phaserSweep, -1000, 1000, " milliseconds a second"},
        {"lowPass", lowPass, 0, kNyquist, " Hz"},
        {"lowPassSweep", lowPassSweep, 0, 1000, " (a factor a second)"},
        {"resonance", resonance, 0, 1, ""},
        {"highPass", highPass, 0, kNyquist, " Hz"},
        {"highPassSweep", highPassSweep, 0, 1000, " (a factor a second)"},
        {"volume", volume, 0, 1, ""},
    };
    // Kept out of the table because its lower bound is exclusive: 0 is refused here, while
    // minFrequency accepts 0 as off.
    if (!(frequency > 0 && frequency <= kNyquist))
        return fail("frequency", "frequency must be above 0 and at most " + ValueText(kNyquist) + " Hz (it is " +
                                     ValueText(frequency) + ")");
    // A Status tests true when it holds an error.
    for (const auto& r : ranges)
        if (Status s = within(r.field, r.value, r.lo, r.hi, r.unit)) return s;
    // No part can be negative by now, so this fails only when all three are 0.
    if (!(Length() > 0)) return Fail("a sound needs a length: attack, sustain or decay above 0", where, file);
    // Parts that pass alone can still be too long together: 4 + 4 + 4 gives 12, over the limit of
    // 10.
    if (Length() > kLongestSeconds)
        return Fail("attack, sustain and decay together last at most " + ValueText(kLongestSeconds) + " seconds (they are " +
                        ValueText(Length()) + ")",
                    where, file);
    // Equal values are refused too, such as 440 and 440; 0 skips the check.
    if (minFrequency > 0 && minFrequency >= frequency)
        return fail("minFrequency", "minFrequency must be below frequency, or the sound stops before it starts");
    return Ok();
}

}  // namespace mw
