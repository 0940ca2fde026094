/*
 * Gives tappable scene objects what they share: a cooldown clock, a spoken label and an entry for
 * screen readers. Update runs the clock that RestartCooldown resets, and LateUpdate offers the
 * object only while canInteract and canTriggerDialogue are both true. The offered action calls
 * OnPointerDown with an empty event, so a subclass must not rely on the event's contents.
 */
#include "items/InteractableObject.h"

#include <cctype>

#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/i18n/Strings.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/Collider2D.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "ui/AccessibleButton.h"

namespace mw {

MW_DEFINE_COMPONENT(InteractableObject) {
    t.Field("canInteract", &InteractableObject::canInteract);
    t.Field("conditions", &InteractableObject::conditions);
    t.Field("actions", &InteractableObject::actions);
    t.Field("cooldownTimer", &InteractableObject::cooldownTimer);
    t.Field("accessibleLabel", &InteractableObject::accessibleLabel);
    t.Field("tapSound", &InteractableObject::tapSound);
}

std::string InteractableObject::AccessibleLabel() const {
    if (!accessibleLabel.empty()) return accessibleLabel;
    const std::string& name = gameObject().name;
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        // The character tests are undefined for negative values, which a plain char can hold for
        // non-ASCII bytes.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c == '_' || c == '-') {
            if (!out.empty() && out.back() != ' ') out += ' ';
            continue;
        }
        // Only a capital right after a lower-case letter starts a word, so "DoorLock" gives "Door
        // lock" but "Door_Lock" gives "Door Lock". In "doorTV" the T is followed by another
        // capital and stays, giving "door TV".
        const bool wordStart = std::isupper(c) && i > 0 && std::islower(static_cast<unsigned char>(name[i - 1]));
        if (wordStart && !out.empty() && out.back() != ' ') out += ' ';
        // Later words in lower case, but a word in capitals stays as it is.
        const bool capitals = i + 1 < name.size() && std::isupper(static_cast<unsigned char>(name[i + 1]));
        out += wordStart && !capitals ? static_cast<char>(std::tolower(c)) : static_cast<char>(c);
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

void InteractableObject::LateUpdate() {
    // Not while a comment cools down: a press then would do nothing.
    if (!canInteract || !canTriggerDialogue || !StillActs()) return;
    Collider2D* c = GetComponent<Collider2D>();
    Shape2D shape;
    if (!c || !c->isActiveAndEnabled() || !c->WorldShape(shape)) return;
    // The action can run after this object is gone or switched off, so it holds a Ref and tests
    // canInteract again.
    Ref<InteractableObject> self(this);
    AccessibleButton::OfferAction(*this, 0, Tr(AccessibleLabel()),
                                  AccessibleButton::LayoutRectAt({shape.centre.x, shape.centre.y, 0}, 200), [self] {
                                      if (InteractableObject* o = self.get(); o && o->canInteract)
                                          o->OnPointerDown(PointerEventData{});
                                  });
}

Level* InteractableObject::CurrentLevel() { return LevelManager::LiveLevel(); }

void InteractableObject::Update() {
    if (canTriggerDialogue) return;
    // With cooldownTimer 2 and frames of 0.5 seconds, the fourth Update ends the cooldown.
    currentCDTimer += Time::deltaTime();
    if (currentCDTimer >= cooldownTimer) canTriggerDialogue = true;
}

void InteractableObject::PlayTapSound() const { Audio::Get().PlayEffect(tapSound); }

void InteractableObject::RestartCooldown() {
    canTriggerDialogue = false;
    currentCDTimer = 0;
}

void InteractableObject::Branch(int _next, const ScriptableLevel* _level) {
    if (Level* l = CurrentLevel()) l->NextAnimationByDrag(_next, _level);
}

}  // namespace mw
