/*
 * Holds the numbers in an animation event against the level that receives it. CheckLevelIndexes
 * lets only level components through and builds a LevelCheck for that one event. Run then picks,
 * by the event's function name, which value carries the number and which list it points into, and
 * passes both to a helper for characters, list entries or enumeration values. Findings go out
 * through Fail, which places them at the written value or, without one, at the event. Functions
 * that Run does not name pass unchecked.
 */
#include "frontends/tools/lint/LintLevelIndexes.h"

#include <cmath>

#include "characters/BackgroundController.h"
#include "characters/Character.h"
#include "characters/ExtraCharacter.h"
#include "characters/OutfitController.h"
#include "frontends/tools/schema/SchemaTypes.h"
#include "items/InteractableObject.h"
#include "story/Level.h"
#include "story/MinigameHub.h"
#include "ui/Tutorial.h"

namespace mw::tools {
namespace {

// Keeps references only, so it must not outlive the call that supplies the event, object and
// level.
class LevelCheck {
public:
    LevelCheck(const EventSite& site, const AnimatedObject& target, const Level& level, Findings& out)
        : site_(site), target_(target), level_(level), out_(out) {}

    void Run();

private:
    // Where a finding about the value under `key` goes: that value, else the event.
    std::string Place(const char* key) const {
        const Value* v = site_.Given(key);
        return v ? v->Where() : site_.where;
    }
    // The function name is put in front, so messages start with a verb: "SetBackground names entry
    // 5 of ...".
    void Fail(const char* key, const std::string& message) {
        out_.Error(site_.file, Place(key), site_.event->function + " " + message);
    }
    std::string LevelName() const { return "level " + target_.Name(); }
    // Signed, so that it compares directly with ids that may be negative.
    int Extras() const { return static_cast<int>(level_.extras.size()); }

    // -1 the main character, else an extra's index; `needs` is what the command uses on it.
    void CheckCharacter(int id, const char* key, bool needsAnimator, bool needsFace);
    void Entry(int index, size_t count, const char* key, const std::string& what, bool minusOneMeansAll = false);
    void EnumValue(const std::string& enumName, int value, const char* key);

    const EventSite& site_;
    const AnimatedObject& target_;
    const mw::Level& level_;
    Findings& out_;
};

// Tests run from the outside in and stop at the first failure: the number, then the character
// behind it, then the part the command uses. Each later test relies on the pointer the earlier one
// found. With two extras, -1, 0 and 1 name someone, while 2 and -2 are reported.
void LevelCheck::CheckCharacter(int id, const char* key, bool needsAnimator, bool needsFace) {
    if (id == -1) {
        const mw::Character* mc = level_.mainCharacter.get();
        if (!mc) return Fail(key, "names the main character (-1), but " + LevelName() + " has no mainCharacter");
        if (needsAnimator && !mc->anmtr) return Fail(key, "names the main character, whose Character has no anmtr");
        if (needsFace && !mc->expression) return Fail(key, "names the main character, whose Character has no expression");
        return;
    }
    if (id < 0 || id >= Extras())
        return Fail(key, "names character " + std::to_string(id) + ", but " + LevelName() + " has " +
                             std::to_string(Extras()) + " extra characters (extras; -1 is the main character)");
    // An index within range can still point at an empty slot.
    const ExtraCharacter* x = level_.extras[static_cast<size_t>(id)].get();
    if (!x) return Fail(key, "names extra character " + std::to_string(id) + ", which is empty in extras");
    if (needsAnimator && !x->anmtr) return Fail(key, "names extra character " + std::to_string(id) + ", which has no anmtr");
    if (needsFace && !x->expression)
        return Fail(key, "names extra character " + std::to_string(id) + ", which has no expression");
}

// With three entries, 0 to 2 pass and 3 is reported; an empty list accepts no index. -1 is
// reported like other negatives unless the caller says it stands for all entries.
void LevelCheck::Entry(int index, size_t count, const char* key, const std::string& what, bool minusOneMeansAll) {
    if (minusOneMeansAll && index == -1) return;
    if (index < 0 || static_cast<size_t>(index) >= count)
        Fail(key, "names entry " + std::to_string(index) + " of " + what + ", which has " + std::to_string(count) +
                      (count == 1 ? " entry" : " entries") + " on " + LevelName());
}

// An enumeration name that FindEnum does not know yields no finding.
void LevelCheck::EnumValue(const std::string& enumName, int value, const char* key) {
    const EnumInfo* e = FindEnum(enumName);
    if (e && !e->NameOf(value)) Fail(key, "passes " + std::to_string(value) + ", which is not a value of " + enumName);
}

void LevelCheck::Run() {
    const ClipEvent& e = *site_.event;
    const std::string& f = e.function;
    const int asInt = e.intValue;
    const int floatId = static_cast<int>(e.floatValue);  // truncated, as the director does
    // A negative number is never checked here. 0 is checked only when the level has extras, and a
    // positive number always is: 1 on a level without extras is reported, 0 is not.
    if (f == "StartDialogue") {
        // Lines of the main character ignore the number, and 0 is the default.
        if (asInt > 0 || (asInt >= 0 && Extras() > 0)) CheckCharacter(asInt, "int", false, false);
    } else if (f == "StartCharacterPose") {
        // The character number travels in the float here, so 1.7 is checked as extra 1 and -1.5 as
        // the main character.
        CheckCharacter(e.floatValue == -1.0f ? -1 : floatId, "float", true, false);
    } else if (f == "StartCharacterAnimation") {
        CheckCharacter(floatId, "float", true, false);
    } else if (f == "StartCharacterAnimationScriptable") {
        // Any negative id in the record means the main character. An object that is missing or of
        // another record type is passed over, as there is no id to check.
        if (const auto* r = RecordCast<ScriptableLevelAnimation>(e.object)) CheckCharacter(r->id < 0 ? -1 : r->id, "object", true, false);
    } else if (f == "StartCharacterExpresion") {
        // Two values are in play: the int picks the character and the float the expression. Main
        // character and extras have separate enumerations, so the int also decides which one
        // applies, and a single event can get a finding for each value.
        CheckCharacter(asInt, "int", false, true);
        EnumValue(asInt == -1 ? "Expressions" : "Expressions_Extra", floatId, "float");
    } else if (f == "StartCharacterExpresionScriptable") {
        const auto* r = RecordCast<ScriptableLevelExpression>(e.object);
        // The flag outranks the number: when isMainCharacter is set, the record's id is not looked
        // at.
        if (r) CheckCharacter(r->isMainCharacter ? -1 : r->id, "object", false, true);
    } else if (f == "SetMainCharacterEyePosition") {
        // No number is read from the event. The command works on the main character, so -1 is
        // passed directly and "int" serves only to place the finding.
        CheckCharacter(-1, "int", false, true);
    } else if (f == "SetMainCharacterOutfit" || f == "SetMainCharacterHair" || f == "SetMainCharacterBeard") {
        // Outfit, hair and beard are all held against the same availableOutfits list. A missing
        // main character and a missing outfit controller end in the same finding.
        const mw::Character* mc = level_.mainCharacter.get();
        const OutfitController* o = mc ? mc->outfitController.get() : nullptr;
        if (!o) return Fail("int", "needs the main character's outfit controller, which " + LevelName() + " does not have");
        Entry(asInt, o->availableOutfits.size(), "int", "the main character's outfits (availableOutfits)");
    } else if (f == "SetBackground") {
        const BackgroundController* bg = level_.bgController.get();
        if (!bg) return Fail("int", "needs a bgController, which " + LevelName() + " does not have");
        Entry(asInt, bg->backgroundSprites.size(), "int", "the backgrounds (backgroundSprites)");
    } else if (f == "ActivateTutorial" || f == "DeactivateTutorial") {
        const Tutorial* t = level_.levelTutorial.get();
        if (!t) return Fail("int", "needs a levelTutorial, which " + LevelName() + " does not have");
        // Only DeactivateTutorial takes -1 as all elements; ActivateTutorial with -1 is reported.
        Entry(asInt, t->elements.size(), "int", "the tutorial elements (levelTutorial)", f == "DeactivateTutorial");
    } else if (f == "ActivateMinigame") {
        const MinigameHub* hub = level_.minigameHub.get();
        if (!hub) return Fail("int", "needs a minigameHub, which " + LevelName() + " does not have");
        Entry(asInt, hub->elements.size(), "int", "the minigames (minigameHub)");
    } else if (f == "SetInteractiveness") {
        Entry(asInt, level_.interactableObjects.size(), "int", "the interactables (interactableObjects)");
    }
}

}  // namespace

void CheckLevelIndexes(const EventSite& site, const AnimatedObject& target, const Component& handler, Findings& out) {
    // The cast below is valid only because of this test, which also keeps other components with
    // operations of the same names out of the level checks.
    if (!handler.GetType().IsA(Level::StaticType())) return;
    LevelCheck(site, target, static_cast<const Level&>(handler), out).Run();
}

}  // namespace mw::tools
