#pragma once
// The words the game's own code shows or says (everything else a player
// reads comes from the content), each with a note for translators. The code
// names them through Shown("..."), which does not compile for a text missing
// here, and `meanwhile strings export` writes every one into the
// translators' files: the two read this one list.
#include <string_view>

namespace mw {

struct ShownText {
    std::string_view scope;    // "ui" or "items", as in the string's id
    std::string_view kind;     // "label" or "result"
    std::string_view text;     // the English, as passed to Tr()
    std::string_view file;     // where the code shows it, for translators
    std::string_view comment;  // for translators
};

namespace shown {
inline constexpr std::string_view kPanelValue = "A value on the comfort panel (text speed, text size, reduced motion).";
inline constexpr std::string_view kReader = "Said to a screen reader's user.";
}  // namespace shown

inline constexpr ShownText kShownTexts[] = {
    {"ui", "label", "Slower", "ui/ComfortSettings.cpp", shown::kPanelValue},
    {"ui", "label", "Slow", "ui/ComfortSettings.cpp", shown::kPanelValue},
    {"ui", "label", "Normal", "ui/ComfortSettings.cpp", shown::kPanelValue},
    {"ui", "label", "Fast", "ui/ComfortSettings.cpp", shown::kPanelValue},
    {"ui", "label", "Instant", "ui/ComfortSettings.cpp", shown::kPanelValue},
    {"ui", "label", "Large", "ui/ComfortSettings.cpp", shown::kPanelValue},
    {"ui", "label", "Larger", "ui/ComfortSettings.cpp", shown::kPanelValue},
    {"ui", "label", "On", "ui/ComfortSettingsPanel.cpp", shown::kPanelValue},
    {"ui", "label", "Off", "ui/ComfortSettingsPanel.cpp", shown::kPanelValue},
    {"ui", "label", "Text speed: ", "ui/ComfortSettingsPanel.cpp", "What a screen reader says before the text speed."},
    {"ui", "label", "Text size: ", "ui/ComfortSettingsPanel.cpp", "What a screen reader says before the text size."},
    {"ui", "label", "Reduced motion: on", "ui/ComfortSettingsPanel.cpp", "What a screen reader says for the setting."},
    {"ui", "label", "Reduced motion: off", "ui/ComfortSettingsPanel.cpp", "What a screen reader says for the setting."},
    {"ui", "label", "Language: ", "ui/ComfortSettingsPanel.cpp", "What a screen reader says before the language's name."},
    {"ui", "label", "Sound effects: ", "ui/ComfortSettingsPanel.cpp", "What a screen reader says before the volume."},
    {"ui", "label", "Music: ", "ui/ComfortSettingsPanel.cpp", "What a screen reader says before the volume."},
    {"ui", "label", " thinks", "ui/LineHistory.cpp", "In the history, after the speaker of a thought."},
    {"ui", "label", " thinks: ", "ui/DialogueBoxUI.cpp", "What a screen reader says after the speaker of a thought."},
    {"ui", "label", "No lines yet.", "ui/HistoryWindow.h", "The history panel before anything was said."},
    {"ui", "label", "Continue", "ui/AccessibleButton.cpp", "What a screen reader says for the way on."},
    {"ui", "label", "LVL", "story/LevelManager.cpp", "Before the level's number."},
    {"ui", "label", "NEXT", "story/ScoreWindow.cpp", "The result window's button after a win."},
    {"ui", "next", "Meanwhile...", "story/ScoreWindow.cpp",
     "The card between a level and the police department, as in a comic: the story cuts to the other side."},
    {"ui", "result", "TRY AGAIN", "story/ScoreWindow.cpp", "The result window's button after a loss."},
    {"ui", "result", "You won.", "story/ScoreWindow.cpp", "What a screen reader says at the result window."},
    {"ui", "result", "You lost.", "story/ScoreWindow.cpp", "What a screen reader says at the result window."},
    {"ui", "result", "You earned {n}.", "story/ScoreWindow.cpp",
     "Said after the result, with the money the level paid: {n} stands for the amount."},
    {"ui", "result", "You paid {n}.", "story/ScoreWindow.cpp",
     "Said after the result, with the money the level cost: {n} stands for the amount."},
    {"items", "label", "Not useful right now", "items/ItemDraggable.h", "Said when an item is dropped where it does nothing."},
    {"items", "label", "The light goes out.", "items/Lightbulb.h", shown::kReader},
    {"items", "label", "The light comes back on.", "items/Lightbulb.h", shown::kReader},
    {"items", "label", "The rat is free. It scurries off.", "items/TrappedRat.h", shown::kReader},
    {"items", "label", "Hands off my batteries! Once more and I call the cops.", "items/ItemPickup_Batteries.h",
     "A shopkeeper's warning."},
    {"items", "label", "You look at the sandwich.", "items/RottenFood.h", shown::kReader},
    {"items", "label", "Put on the lid", "minigames/taser/TaserBatteries.cpp", "What a screen reader says for the taser's lid."},
    {"items", "label", "Put in battery {n}", "minigames/taser/TaserBatteries.cpp",
     "What a screen reader says for a battery of the taser: {n} stands for its number."},
    {"items", "label", "Unlock", "minigames/doorlock/LockMinigameButton.cpp", "What a screen reader says for the lock's unlock key."},
};

namespace shown {
// Not constexpr: reaching it while Shown() is evaluated stops the build.
void NotInTheListOfShownTexts();
}  // namespace shown

// `text` itself, once it is known to be in kShownTexts (checked as the code compiles).
consteval const char* Shown(std::string_view text) {
    for (const ShownText& s : kShownTexts)
        if (s.text == text) return s.text.data();
    shown::NotInTheListOfShownTexts();
    return nullptr;
}

}  // namespace mw
