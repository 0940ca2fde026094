// The level director's scene commands: poses, faces, looks, the camera,
// tutorials, minigames, the inventory and sound, called by the level's timeline.
#include <cmath>

#include "characters/BackgroundController.h"
#include "characters/Character.h"
#include "characters/ExpressionController.h"
#include "characters/ExpressionController_ExtraCharacter.h"
#include "characters/ExtraCharacter.h"
#include "characters/OutfitController.h"
#include "items/Inventory.h"
#include "platform/audio/Audio.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/log/Log.h"
#include "story/Level.h"
#include "story/MinigameHub.h"
#include "story/SaveManager.h"
#include "ui/ComfortSettings.h"
#include "ui/GameplayWindow.h"
#include "ui/Tutorial.h"
#include "ui/UIManager.h"

namespace mw {
// Only logs. The callers then skip their command, so a wrong number in a timeline costs one
// direction and the scene plays on.
void Level::CommandError(const char* command, int index) const {
    Log::Error("Level " + gameObject().name + ": " + command + " names " + std::to_string(index) +
               ", which this level does not have");
}

// Maps -1 to the main character and 0 upwards to a place in extras; -2 or an index past the end
// finds nobody. A null result has already been logged under the command's name, so callers just
// test the pointer.
Animator* Level::CharacterAnimator(int id, const char* command) const {
    if (id == -1) {
        Character* mc = mainCharacter.get();
        if (!mc || !mc->anmtr) {
            CommandError(command, id);
            return nullptr;
        }
        return mc->anmtr.get();
    }
    ExtraCharacter* e = id >= 0 && id < static_cast<int>(extras.size()) ? extras[id].get() : nullptr;
    if (!e || !e->anmtr) {
        CommandError(command, id);
        return nullptr;
    }
    return e->anmtr.get();
}

void Level::StartCharacterPose(const AnimationEvent& _e) {
    // The main character is exactly -1; any other number below 0 or between
    // two extras names nobody (a cast would turn -1.5 into the main one).
    const float f = _e.floatParameter;
    if (f != -1.0f && (f < 0 || f != std::floor(f))) {
        // Floor rather than a cast for the report: -1.5 is logged as -2, where a cast would log
        // -1, the main character's own number.
        CommandError("StartCharacterPose", static_cast<int>(std::floor(f)));
        return;
    }
    int id = f == -1.0f ? -1 : static_cast<int>(f);
    // The int parameter is the pose value, written to a float parameter of the animator: 3 becomes
    // 3.0.
    if (Animator* a = CharacterAnimator(id, "StartCharacterPose"))
        a->SetFloat(_e.stringParameter, static_cast<float>(_e.intParameter));
}

void Level::StartCharacterAnimation(const AnimationEvent& _e) {
    // Only the int 1 sets the bool; every other value, 2 included, clears it.
    if (Animator* a = CharacterAnimator(static_cast<int>(_e.floatParameter), "StartCharacterAnimation"))
        a->SetBool(_e.stringParameter, _e.intParameter == 1);
}

void Level::StartCharacterAnimationScriptable(const ScriptableLevelAnimation* _anim) {
    if (!_anim) return;
    // Unlike the event commands, any negative id in the asset means the main character.
    Animator* a = CharacterAnimator(_anim->id < 0 ? -1 : _anim->id, "StartCharacterAnimationScriptable");
    if (!a) return;
    // The first flag that is set decides, in the order bool, int, float, trigger. With none set
    // the animator is left as it is.
    if (_anim->useBool) a->SetBool(_anim->parameter, _anim->b_Value);
    else if (_anim->useInt) a->SetInteger(_anim->parameter, _anim->i_Value);
    else if (_anim->useFloat) a->SetFloat(_anim->parameter, _anim->f_Value);
    else if (_anim->useTrigger) a->SetTrigger(_anim->parameter);
}

// The command name is passed in only for the log, so that an error names the timeline's command
// and not this helper. The main character is reported as -1.
void Level::SetMainFace(Expressions e, const char* command) {
    Character* mc = mainCharacter.get();
    if (ExpressionController* face = mc ? mc->expression.get() : nullptr) face->SetExpression(e);
    else CommandError(command, -1);
}

// The range is tested before extras is indexed; a bad index, an emptied slot and an extra without
// a face controller all end in the same error.
void Level::SetExtraFace(int id, Expressions_Extra e, const char* command) {
    ExtraCharacter* x = id >= 0 && id < static_cast<int>(extras.size()) ? extras[id].get() : nullptr;
    if (ExpressionController_ExtraCharacter* face = x ? x->expression.get() : nullptr) face->SetExpression(e);
    else CommandError(command, id);
}

// The parameters trade places compared with StartCharacterPose: here the int names the character
// and the float carries the expression's number, cut to a whole one. Int -1 with float 3 gives the
// main character expression 3; int 0 with float 3 gives it to the first extra, from the extras'
// own enum.
void Level::StartCharacterExpresion(const AnimationEvent& _e) {
    int value = static_cast<int>(_e.floatParameter);
    if (_e.intParameter == -1) SetMainFace(static_cast<Expressions>(value), "StartCharacterExpresion");
    else SetExtraFace(_e.intParameter, static_cast<Expressions_Extra>(value), "StartCharacterExpresion");
}

void Level::StartCharacterExpresionScriptable(const ScriptableLevelExpression* _expression) {
    if (!_expression) return;
    // When the main character is meant, the asset's id and its extra expression are ignored.
    if (_expression->isMainCharacter) SetMainFace(_expression->expression, "StartCharacterExpresionScriptable");
    else SetExtraFace(_expression->id, _expression->extraExpressions, "StartCharacterExpresionScriptable");
}

void Level::SetMainCharacterEyePosition(EyePositions _eyePos) {
    Character* mc = mainCharacter.get();
    if (ExpressionController* face = mc ? mc->expression.get() : nullptr) face->SetEyePosition(_eyePos);
    else CommandError("SetMainCharacterEyePosition", -1);
}

// Logs the failure under the caller's name, so the outfit, hair and beard setters can simply do
// nothing on null.
OutfitController* Level::MainOutfit(const char* command) const {
    Character* mc = mainCharacter.get();
    OutfitController* o = mc ? mc->outfitController.get() : nullptr;
    if (!o) CommandError(command, -1);
    return o;
}

void Level::SetMainCharacterOutfit(Outfits _outfit) {
    if (OutfitController* o = MainOutfit("SetMainCharacterOutfit")) o->SetOutfit(_outfit);
}
void Level::SetMainCharacterHair(Outfits _hairstyle) {
    if (OutfitController* o = MainOutfit("SetMainCharacterHair")) o->SetHairstyle(_hairstyle);
}
void Level::SetMainCharacterBeard(Outfits _beard) {
    if (OutfitController* o = MainOutfit("SetMainCharacterBeard")) o->SetBeard(_beard);
}

void Level::SetBackground(BACKGROUND_TYPES _bgType) {
    if (BackgroundController* bg = bgController.get()) bg->SetBackground(_bgType);
    else CommandError("SetBackground", static_cast<int>(_bgType));
}

void Level::CameraShake(float _duration) { CameraShake(_duration, 1.0f); }

// Each call starts a routine of its own and does not stop an earlier one, so shakes can overlap;
// ShakeHold sorts out where the camera returns to.
void Level::CameraShake(float _duration, float _magnitude) { StartCoroutine(Shake(_duration, _magnitude)); }

namespace {

// Shakes may overlap, and a level may go while one runs: the camera goes
// back to where the first of them found it once the last one ends, however
// it ends (stopped routines destroy their frames, so the hold runs then too).
struct ShakeRest {
    Ref<GameObject> camera;
    Vec3 origin;
    // Holds alive on this camera; the one that brings it to 0 restores the position.
    int running = 0;
    // Stays false while no shake has written a position, so a shake under reduced motion does not
    // write the origin back over a move made by something else.
    bool moved = false;
};
ShakeRest g_shakeRest;

class ShakeHold {
public:
    explicit ShakeHold(GameObject& camera) {
        ShakeRest& r = g_shakeRest;
        // Only the first hold on a camera records its position. If the camera rests at x 0 and a
        // running shake has pushed it to 0.3, a second shake must not take 0.3 for the resting
        // place.
        if (r.running == 0 || r.camera.get() != &camera) {
            r.camera = &camera;
            r.origin = camera.transform().localPosition;
            r.running = 0;
            r.moved = false;
        }
        r.running += 1;
    }
    ~ShakeHold() {
        ShakeRest& r = g_shakeRest;
        if (--r.running > 0) return;
        if (GameObject* cam = r.camera.get(); cam && r.moved) cam->transform().localPosition = r.origin;
        r.moved = false;
    }
    // A copy would count down a second time for a single count up and restore the camera while a
    // shake still runs.
    ShakeHold(const ShakeHold&) = delete;
    ShakeHold& operator=(const ShakeHold&) = delete;

    static Vec3 origin() { return g_shakeRest.origin; }
    static void Moved() { g_shakeRest.moved = true; }
};

}  // namespace

Routine Level::Shake(float _duration, float _magnitude) {
    Camera* cam = Camera::main();
    if (!cam) co_return;
    Ref<GameObject> camera(&cam->gameObject());
    // Must exist before the origin is read, since its constructor records it. It lives in the
    // routine's frame, so each way out of the loop below passes through its destructor.
    ShakeHold hold(*camera);
    const Vec3 origin = ShakeHold::origin();
    // Reduced motion keeps the draws and the timing, so the story plays the same.
    const bool still = ComfortSettings::ReducedMotion();
    float elapsed = 0;
    while (elapsed < _duration) {
        // The camera can be destroyed while the routine waits for the next frame, so it is checked
        // again on each pass.
        if (!camera) co_return;
        float r = Random::Range(-0.5f, 0.5f);
        if (!still) {
            // The offset is added to the resting x, not to the current one, so the steps do not
            // add up to a drift. Magnitude 2 moves the camera at most 1 unit to either side.
            camera->transform().localPosition = {origin.x + r * _magnitude, origin.y, origin.z};
            ShakeHold::Moved();
        }
        elapsed += Time::deltaTime();
        co_await WaitFrame{};
    }
}

void Level::ActivateTutorial(int _tutorialStep) {
    // Once the click tutorial is saved as done, no step is shown again. This comes before the
    // index check, so even a wrong step number then passes without an error.
    if (SaveManager::IsTutorialDone(SaveManager::kClickItem)) return;
    Tutorial* t = levelTutorial.get();
    if (!t || _tutorialStep < 0 || _tutorialStep >= static_cast<int>(t->elements.size()) || !t->elements[_tutorialStep]) {
        CommandError("ActivateTutorial", _tutorialStep);
        return;
    }
    t->elements[_tutorialStep]->SetActive(true);
}

void Level::DeactivateTutorial(int _tutorialStep) {
    Tutorial* t = levelTutorial.get();
    // -1 means all steps and has to be handled before the range check, which would reject it.
    if (t && _tutorialStep == -1) {
        t->TurnOffAllElements();
        return;
    }
    if (!t || _tutorialStep < 0 || _tutorialStep >= static_cast<int>(t->elements.size()) || !t->elements[_tutorialStep]) {
        CommandError("DeactivateTutorial", _tutorialStep);
        return;
    }
    t->elements[_tutorialStep]->SetActive(false);
}

void Level::ActivateDragTutorial(PickableItems _item) {
    GameplayWindow* hud = UIManager::Hud();
    if (!hud) return;
    // Only these two items have a reminder; any other leaves the window unchanged.
    if (_item == PickableItems::CHIPS) hud->ToggleReminder_Chips(true);
    else if (_item == PickableItems::WALLET) hud->ToggleReminder_Wallet(true);
}

void Level::DeactivateDragTutorial(PickableItems _item) {
    GameplayWindow* hud = UIManager::Hud();
    if (!hud) return;
    if (_item == PickableItems::CHIPS) hud->ToggleReminder_Chips(false);
    else if (_item == PickableItems::WALLET) hud->ToggleReminder_Wallet(false);
}

void Level::ActivateMinigame(int _minigameIndex) {
    MinigameHub* hub = minigameHub.get();
    if (!hub || _minigameIndex < 0 || _minigameIndex >= static_cast<int>(hub->elements.size()) ||
        !hub->elements[_minigameIndex]) {
        CommandError("ActivateMinigame", _minigameIndex);
        return;
    }
    // The hints are cleared only after the index has proved good, so a failed command leaves them
    // on screen. Minigames that are already open stay open; DeactivateMinigames closes them.
    if (hub->hideHintsOnOpen)
        if (Tutorial* t = levelTutorial.get()) t->TurnOffAllElements();
    hub->elements[_minigameIndex]->SetActive(true);
}

void Level::DeactivateMinigames() {
    if (MinigameHub* hub = minigameHub.get()) hub->TurnOffAllMinigames();
}

void Level::ToggleInventory(int _on) {
    GameplayWindow* hud = UIManager::Hud();
    if (!hud) return;
    // Only 1 shows the inventory; any other number hides it.
    if (_on == 1) hud->ShowInventory();
    else hud->HideInventory();
}

void Level::ToggleItemInHand(const ScriptableItemToggle* _scriptable) {
    Character* mc = mainCharacter.get();
    if (!_scriptable || !mc) return;
    // An inactive asset empties the hands, and its item and hand side are not read.
    if (!_scriptable->active) {
        mc->TurnOffItemsInHand();
        return;
    }
    mc->handSide = _scriptable->handSide;
    mc->PickItem(_scriptable->item);
}

void Level::RemoveItemFromInventory(const ScriptableItem* _item) {
    // The inventory is reached through the gameplay window, so without that window nothing is
    // removed and nothing is logged.
    GameplayWindow* hud = UIManager::Hud();
    if (Inventory* inv = hud ? hud->inventory.get() : nullptr) inv->RemoveInventoryItem(_item);
}

void Level::TurnOffCharacterItems() {
    if (Character* mc = mainCharacter.get()) mc->TurnOffItemsInHand();
}

void Level::PlaySound(const SoundEffect* _sound) { Audio::Get().PlayEffect(_sound); }

void Level::PlayMusic(const MusicPiece* _music) { Audio::Get().PlayMusic(_music); }

void Level::StopMusic() { Audio::Get().StopMusic(); }

}  // namespace mw
