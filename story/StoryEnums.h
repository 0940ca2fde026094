/*
 * Defines the fixed choices of the story with explicit numbers, plus tables that pair every
 * constant's name with the same number. `CurrencyName` supplies the text from which money keys are
 * built. Since saved data and timelines carry the bare numbers, a constant may be added with an
 * unused value, but existing ones must not be renumbered. A new constant also needs its pair in
 * the matching `MW_ENUM_NAMES` table, which has to follow the enum by hand.
 */
#pragma once
// Enumerations shared by every part of the game. Timelines pass them as ints
// and the store saves them as ints, so every value is fixed.
#include "platform/engine/Fields.h"

namespace mw {

// -1 is what `LoadAlliance` returns when nothing is stored, so no real faction may take it.
enum class Factions { NONE = -1, DOPE_BRASKS = 0, RED_DRAGONS = 1 };
enum class PickableItems { NONE = -1, WALLET = 0, CHIPS = 1, TEE = 2, FEATHER = 3, TASER = 4, BATTERIES = 5, KEY = 6 };
enum class Side { LEFT = 0, RIGHT = 1 };
enum class Currency { Regular = 0, Premium = 1, Level = 2 };
enum class Background { Background_A = 0, Background_B = 1, Background_C = 2 };
enum class Expressions { MAD = 0, HAPPY = 1, SAD = 2, SEXY = 3, SMILE = 4, DISTRESS = 5 };
// Numbered by rows of three from the top, row * 3 + column, so BOTTOM_LEFT is 2 * 3 + 0 = 6.
enum class EyePositions {
    TOP_LEFT = 0, TOP_MIDDLE = 1, TOP_RIGHT = 2,
    CENTER_LEFT = 3, CENTER_MIDDLE = 4, CENTER_RIGHT = 5,
    BOTTOM_LEFT = 6, BOTTOM_CENTER = 7, BOTTOM_RIGHT = 8
};
// Not interchangeable with `Expressions`: 1 and 2 are HAPPY and SAD in both, but 0 is SURPRISE
// here and MAD there.
enum class Expressions_Extra { SURPRISE = 0, HAPPY = 1, SAD = 2, IDLE = 3 };
enum class ExtraCharacterType { Boss = 0, Gangster = 1, RichMan = 2, Stylist = 3, PoliceOfficer = 4, Victim = 5, DeadEye = 6, Ryan = 7 };
enum class Outfits { HOBO = 0, MODERN = 1, PUNK = 2, THUG = 3, SAMURAI = 4, GODFATHER = 5, PRISON = 6 };
// Also reachable as BackgroundController::BACKGROUND_TYPES.
enum class BACKGROUND_TYPES {
    CONVENIENCE_STORE = 0, DIRTY_ROOM = 1, BACK_ALLEY = 2, HOUSE = 3,
    JEWELRY_STORE = 4, HAIR_SALON = 5, PRISON = 6, DUNGEON = 7
};
// Also reachable as PoliceDepartment::PDPhases.
enum class PDPhases { mainCharaIntroduction = 0, removeDeadEye = 1 };

// The name of a currency kind, as its preference key begins.
inline const char* CurrencyName(Currency c) {
    // These words are part of the saved keys, so rewording one would cut players off from their
    // stored amount.
    switch (c) {
        case Currency::Regular: return "Regular";
        case Currency::Premium: return "Premium";
        case Currency::Level: return "Level";
    }
    // Reached only by a number outside the enum, such as a cast int, which then shares the Regular
    // entry.
    return "Regular";
}

MW_ENUM_NAMES(Factions, {"NONE", -1}, {"DOPE_BRASKS", 0}, {"RED_DRAGONS", 1})
MW_ENUM_NAMES(PickableItems, {"NONE", -1}, {"WALLET", 0}, {"CHIPS", 1}, {"TEE", 2}, {"FEATHER", 3}, {"TASER", 4},
              {"BATTERIES", 5}, {"KEY", 6})
MW_ENUM_NAMES(Side, {"LEFT", 0}, {"RIGHT", 1})
MW_ENUM_NAMES(Currency, {"Regular", 0}, {"Premium", 1}, {"Level", 2})
MW_ENUM_NAMES(Background, {"Background_A", 0}, {"Background_B", 1}, {"Background_C", 2})
MW_ENUM_NAMES(Expressions, {"MAD", 0}, {"HAPPY", 1}, {"SAD", 2}, {"SEXY", 3}, {"SMILE", 4}, {"DISTRESS", 5})
MW_ENUM_NAMES(EyePositions, {"TOP_LEFT", 0}, {"TOP_MIDDLE", 1}, {"TOP_RIGHT", 2}, {"CENTER_LEFT", 3},
              {"CENTER_MIDDLE", 4}, {"CENTER_RIGHT", 5}, {"BOTTOM_LEFT", 6}, {"BOTTOM_CENTER", 7},
              {"BOTTOM_RIGHT", 8})
MW_ENUM_NAMES(Expressions_Extra, {"SURPRISE", 0}, {"HAPPY", 1}, {"SAD", 2}, {"IDLE", 3})
MW_ENUM_NAMES(ExtraCharacterType, {"Boss", 0}, {"Gangster", 1}, {"RichMan", 2}, {"Stylist", 3},
              {"PoliceOfficer", 4}, {"Victim", 5}, {"DeadEye", 6}, {"Ryan", 7})
MW_ENUM_NAMES(Outfits, {"HOBO", 0}, {"MODERN", 1}, {"PUNK", 2}, {"THUG", 3}, {"SAMURAI", 4}, {"GODFATHER", 5},
              {"PRISON", 6})
MW_ENUM_NAMES(BACKGROUND_TYPES, {"CONVENIENCE_STORE", 0}, {"DIRTY_ROOM", 1}, {"BACK_ALLEY", 2}, {"HOUSE", 3},
              {"JEWELRY_STORE", 4}, {"HAIR_SALON", 5}, {"PRISON", 6}, {"DUNGEON", 7})
MW_ENUM_NAMES(PDPhases, {"mainCharaIntroduction", 0}, {"removeDeadEye", 1})

}  // namespace mw
