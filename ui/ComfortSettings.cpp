/*
 * Turns stored preferences into typed choices and back, and supplies the factors and captions that
 * go with each choice. Loads read the preference store afresh on each call and keep no copy, so a
 * save shows up in the next load. Text speed and size are stored by name and converted through
 * tables indexed by the enum value, while volumes and reduced motion are stored as ints. Saving a
 * volume or a language also puts it into effect at once, whereas the other saves only write.
 */
#include "ui/ComfortSettings.h"

#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/i18n/Strings.h"
#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"
#include "ui/ShownTexts.h"

namespace mw {
namespace {

// Indexed by the enum's value, so both tables must keep the order of TextSpeed and TextSize. The
// words are also the stored form: changing one makes preferences saved under the old word read as
// the default.
constexpr const char* kSpeedNames[] = {"slower", "slow", "normal", "fast", "instant"};
constexpr const char* kSizeNames[] = {"normal", "large", "larger"};

// Used for warnings only. The last line takes whatever is neither int nor float as a string, and
// std::get throws for any other type, so a new PrefValue type needs a branch here.
std::string Describe(const PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) return "the number " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&v)) return "the number " + std::to_string(*f);
    return "'" + std::get<std::string>(v) + "'";
}

// The index of the stored name, or `fallback` (silently when the key is missing).
template <size_t N>
int LoadChoice(std::string_view key, const char* const (&names)[N], int fallback) {
    // The match is exact, including case: "fast" gives index 3, which the caller casts to
    // TextSpeed::Fast, while "Fast" or a number falls through to the warning.
    std::optional<PrefValue> v = PreferenceStore::Current().Get(key);
    if (!v) return fallback;
    if (const std::string* s = std::get_if<std::string>(&*v))
        for (size_t i = 0; i < N; ++i)
            if (*s == names[i]) return static_cast<int>(i);
    std::string choices;
    for (size_t i = 0; i < N; ++i) choices += (i ? ", " : "") + std::string(names[i]);
    Log::Warning("comfort settings: " + std::string(key) + " holds " + Describe(*v) + ", not one of " + choices +
                 "; using " + names[fallback]);
    return fallback;
}

// A volume in percent, one of kVolumes; full when missing or not one of them.
int LoadVolume(std::string_view key) {
    constexpr int kFull = ComfortSettings::kVolumes[0];
    std::optional<PrefValue> v = PreferenceStore::Current().Get(key);
    if (!v) return kFull;
    // Only an int can match. A stored 80 or a float 50.0 is reported and read as 100.
    if (const int* i = std::get_if<int>(&*v))
        for (int level : ComfortSettings::kVolumes)
            if (*i == level) return level;
    std::string choices;
    for (int level : ComfortSettings::kVolumes) choices += (choices.empty() ? "" : ", ") + std::to_string(level);
    Log::Warning("comfort settings: " + std::string(key) + " holds " + Describe(*v) + ", not one of " + choices +
                 "; using " + std::to_string(kFull));
    return kFull;
}

}  // namespace

TextSpeed ComfortSettings::LoadTextSpeed() {
    return static_cast<TextSpeed>(LoadChoice(kTextSpeedKey, kSpeedNames, static_cast<int>(TextSpeed::Normal)));
}

TextSize ComfortSettings::LoadTextSize() {
    return static_cast<TextSize>(LoadChoice(kTextSizeKey, kSizeNames, static_cast<int>(TextSize::Normal)));
}

bool ComfortSettings::ReducedMotion() {
    std::optional<PrefValue> v = PreferenceStore::Current().Get(kReducedMotionKey);
    if (!v) return false;
    // Accepts just the two values SaveReducedMotion writes, so a stored 2 is warned about rather
    // than taken as true.
    if (const int* i = std::get_if<int>(&*v); i && (*i == 0 || *i == 1)) return *i == 1;
    Log::Warning("comfort settings: ReducedMotion holds " + Describe(*v) + ", not 0 or 1; using 0");
    return false;
}

void ComfortSettings::SaveTextSpeed(TextSpeed speed) { PreferenceStore::Current().SetString(kTextSpeedKey, Name(speed)); }

void ComfortSettings::SaveTextSize(TextSize size) { PreferenceStore::Current().SetString(kTextSizeKey, Name(size)); }

void ComfortSettings::SaveReducedMotion(bool reduced) {
    PreferenceStore::Current().SetInt(kReducedMotionKey, reduced ? 1 : 0);
}

int ComfortSettings::LoadEffectsVolume() { return LoadVolume(kEffectsVolumeKey); }

int ComfortSettings::LoadMusicVolume() { return LoadVolume(kMusicVolumeKey); }

// The percent is written unchecked and must be one of kVolumes, since 60 would be read back as
// 100. The store is written first because ApplyVolumes takes its figures from there.
void ComfortSettings::SaveEffectsVolume(int percent) {
    PreferenceStore::Current().SetInt(kEffectsVolumeKey, percent);
    ApplyVolumes();
}

void ComfortSettings::SaveMusicVolume(int percent) {
    PreferenceStore::Current().SetInt(kMusicVolumeKey, percent);
    ApplyVolumes();
}

void ComfortSettings::ApplyVolumes() {
    // The backend takes both volumes together as fractions, so changing one sends the other again
    // as saved: 75 percent becomes 0.75.
    Audio::Get().SetVolumes(static_cast<float>(LoadEffectsVolume()) / 100, static_cast<float>(LoadMusicVolume()) / 100);
}

void ComfortSettings::SaveLanguage(const std::string& lang) {
    PreferenceStore::Current().SetString(kLanguageKey, lang);
    // A Status that tests true carries an error. The code is already stored by then, so a failed
    // switch is logged but the choice stays saved.
    if (Status s = Strings::Get().Use(lang)) Log::Error(s->ToString());
}

std::string ComfortSettings::NextLanguage() {
    const std::vector<std::string> langs = Strings::Get().Available();
    // With "en" and "de" available and "de" showing, (1 + 1) % 2 gives 0, so "en" follows. A
    // showing language that is not in the list leads to the first one.
    for (size_t i = 0; i < langs.size(); ++i)
        if (langs[i] == Strings::Get().language()) return langs[(i + 1) % langs.size()];
    return langs.front();
}

const char* ComfortSettings::Name(TextSpeed speed) { return kSpeedNames[static_cast<int>(speed)]; }

const char* ComfortSettings::Name(TextSize size) { return kSizeNames[static_cast<int>(size)]; }

// Returns the untranslated words, which the settings panel passes through Tr. The return after the
// switch serves values outside the enum.
const char* ComfortSettings::Caption(TextSpeed speed) {
    switch (speed) {
        case TextSpeed::Slower: return Shown("Slower");
        case TextSpeed::Slow: return Shown("Slow");
        case TextSpeed::Normal: return Shown("Normal");
        case TextSpeed::Fast: return Shown("Fast");
        case TextSpeed::Instant: return Shown("Instant");
    }
    return Shown("Normal");
}

const char* ComfortSettings::Caption(TextSize size) {
    switch (size) {
        case TextSize::Normal: return Shown("Normal");
        case TextSize::Large: return Shown("Large");
        case TextSize::Larger: return Shown("Larger");
    }
    return Shown("Normal");
}

const char* ComfortSettings::VolumeCaption(int percent) {
    switch (percent) {
        case 0: return Shown("Off");
        case 25: return "25%";
        case 50: return "50%";
        case 75: return "75%";
        default: return "100%";
    }
}

// A wait lasts at least one frame, so faster than one unit a frame needs
// more units per step rather than a shorter wait.
float ComfortSettings::IntervalScale(TextSpeed speed) {
    // Slower turns a 0.01 second wait into 0.04. Fast and Instant keep the plain wait: Fast
    // reveals more per step, and DialogueBoxUI shows an Instant line whole.
    switch (speed) {
        case TextSpeed::Slower: return 4;
        case TextSpeed::Slow: return 2;
        default: return 1;
    }
}

int ComfortSettings::CharactersPerStep(TextSpeed speed) { return speed == TextSpeed::Fast ? 3 : 1; }

float ComfortSettings::FontScale(TextSize size) {
    switch (size) {
        case TextSize::Large: return 1.25f;
        case TextSize::Larger: return 1.5f;
        default: return 1;
    }
}

TextSpeed ComfortSettings::Next(TextSpeed speed) {
    // The 5 must equal the number of TextSpeed values, as the 3 below must for TextSize. Instant
    // is 4, so (4 + 1) % 5 wraps to Slower.
    return static_cast<TextSpeed>((static_cast<int>(speed) + 1) % 5);
}

TextSize ComfortSettings::Next(TextSize size) { return static_cast<TextSize>((static_cast<int>(size) + 1) % 3); }

int ComfortSettings::NextVolume(int percent) {
    constexpr size_t n = std::size(kVolumes);
    // kVolumes runs from loud to quiet, so the next index is one step quieter: 25 gives 0, and 0
    // wraps to 100. An unlisted percent gives full volume.
    for (size_t i = 0; i < n; ++i)
        if (kVolumes[i] == percent) return kVolumes[(i + 1) % n];
    return kVolumes[0];
}

}  // namespace mw
