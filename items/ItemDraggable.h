#pragma once
// The world-space copy of an inventory item that follows the finger from its
// slot. Lifting the finger judges the drop by the listed target it overlaps:
// a right drop consumes the item, a listed target that is not right makes the
// main character think "Not useful right now", and nothing returns the item
// to its slot. The variants decide what is right.
#include <string>
#include <vector>

#include "items/Draggable.h"
#include "items/DraggableInteraction.h"
#include "platform/audio/SoundEffect.h"
#include "platform/engine/Routine.h"
#include "platform/render/SpriteRenderer.h"
#include "ui/ShownTexts.h"

namespace mw {

class Character;
class ItemUI;
class Level;
class ScriptableItem;
class ScriptableLevel;

class ItemDraggable : public Draggable {
    MW_COMPONENT(ItemDraggable, Draggable)
public:
    bool interacted = false;  // overlaps a listed target
    bool canInteract = true;  // set again by the slot at each drag start
    float balloonTime = 1;    // seconds the thought stays
    Ref<ItemUI> mySpawner;
    std::vector<DraggableInteraction> interactions;  // in priority order
    Ref<SpriteRenderer> spriteRenderer;
    // As the drop is judged: taken by the right target, or "Not useful right now".
    const SoundEffect* dropRightSound = nullptr;
    const SoundEffect* dropWrongSound = nullptr;

    static constexpr const char* kNotUseful = Shown("Not useful right now");

    // Touch down and touch up.
    void Subscribe() override;
    void Unsubscribe() override;
    virtual void TouchUp(const Gesture& _gesture);

    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;

    Routine IENotUseful();

    // The live level: the loader's current one, else the last started one.
    static Level* CurrentLevel();
    static Character* MainCharacter();

    bool IsRight() const { return isRight; }
    const std::string& CurrentInteractionTag() const { return currentInteractionTag; }

protected:
    void OnDisable() override;

    // The base drop.
    void Drop();
    void PlayDropRight() const;
    // Slot shown again, this object back on it at scale 0.
    void RestoreSlot();
    // Left lying where it was let go: the slot must still take the press
    // that picks it up again.
    void KeepWhereLetGo();
    bool OverMainCharacter() const { return currentInteractionTag == "MC"; }
    // The current beat lets this slot's item be used.
    bool Allowed() const;
    const ScriptableItem* Item() const;
    void RemoveItem() const;
    void DestroySlot() const;
    // The branch, the bar and the pause of the live level.
    void Branch(int _next, const ScriptableLevel* _level) const;
    static void HideBar();
    static void Unpause();

    bool isRight = false;  // never cleared once set
    std::string currentInteractionTag;

private:
    const DraggableInteraction* Listed(const Collider2D& other) const;
    void SetOutline(GameObject& target, bool on);

    std::vector<Ref<GameObject>> lit_;  // targets whose outline this object switched on
};

}  // namespace mw
