#pragma once
// The player's comfort settings, saved in the preference store under keys
// of their own. Every default is the game as it plays without them, so the
// story's timing only changes when the player asks. A stored value that is
// not one of the choices reads as the default, with a warning.
#include <string>
#include <string_view>

namespace mw {

enum class TextSpeed { Slower, Slow, Normal, Fast, Instant };
enum class TextSize { Normal, Large, Larger };

class ComfortSettings {
public:
    static constexpr std::string_view kTextSpeedKey = "TextSpeed";          // string: a TextSpeed name
    static constexpr std::string_view kTextSizeKey = "TextSize";            // string: a TextSize name
    static constexpr std::string_view kReducedMotionKey = "ReducedMotion";  // int: 0 or 1
    static constexpr std::string_view kLanguageKey = "Language";            // string: a language code ("en", "de")
    static constexpr std::string_view kEffectsVolumeKey = "EffectsVolume";  // int: a volume in percent
    static constexpr std::string_view kMusicVolumeKey = "MusicVolume";      // int: a volume in percent

    // The volumes a player can choose, in percent; full by default.
    static constexpr int kVolumes[] = {100, 75, 50, 25, 0};

    static TextSpeed LoadTextSpeed();
    static TextSize LoadTextSize();
    static bool ReducedMotion();
    static void SaveTextSpeed(TextSpeed speed);
    static void SaveTextSize(TextSize size);
    static void SaveReducedMotion(bool reduced);
    static int LoadEffectsVolume();
    static int LoadMusicVolume();
    // Each saves and is heard at once.
    static void SaveEffectsVolume(int percent);
    static void SaveMusicVolume(int percent);
    // Hands the saved volumes to the sound backend (Audio::Get()).
    static void ApplyVolumes();
    // Saves the choice and shows it at once (English for a broken file).
    static void SaveLanguage(const std::string& lang);
    // The language after the one showing, among those the content has.
    static std::string NextLanguage();

    // "slower", "slow", "normal", "fast", "instant"; "normal", "large", "larger".
    static const char* Name(TextSpeed speed);
    static const char* Name(TextSize size);
    // What the player reads on the settings panel.
    static const char* Caption(TextSpeed speed);
    static const char* Caption(TextSize size);
    // A volume in percent: "Off", "25%" ... "100%".
    static const char* VolumeCaption(int percent);

    // Typing: the wait between two steps is the balloon's interval times
    // IntervalScale, and each step reveals CharactersPerStep units.
    static float IntervalScale(TextSpeed speed);
    static int CharactersPerStep(TextSpeed speed);
    // Balloon text grows by this factor.
    static float FontScale(TextSize size);

    // The next choice, wrapping round (for one button that steps through them).
    static TextSpeed Next(TextSpeed speed);
    static TextSize Next(TextSize size);
    // One step quieter, from off back to full.
    static int NextVolume(int percent);
};

}  // namespace mw
