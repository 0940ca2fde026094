/*
 * Passes pointer events on one key to its sprite and to the bound calls, gated by the static
 * LockMinigame::canPressButtons. The keys share that flag, so PressUnlock silences them together
 * and Initialize wakes them together.
 */
#include "minigames/doorlock/LockMinigameButton.h"

#include "minigames/doorlock/LockMinigame.h"
#include "platform/engine/GameObject.h"
#include "platform/i18n/Strings.h"
#include "ui/AccessibleButton.h"
#include "ui/ShownTexts.h"

namespace mw {

MW_DEFINE_COMPONENT(LockMinigameButton) {
    t.Field("upSprite", &LockMinigameButton::upSprite);
    t.Field("pressedSprite", &LockMinigameButton::pressedSprite);
    t.Field("actionsWhenPressed", &LockMinigameButton::actionsWhenPressed);
}

void LockMinigameButton::OnEnable() {
    spr = GetComponent<SpriteRenderer>();
    Show(upSprite);
}

void LockMinigameButton::Show(const Sprite* _sprite) {
    if (SpriteRenderer* r = spr.get()) r->sprite = _sprite;
}

void LockMinigameButton::OnPointerDown(const PointerEventData&) {
    if (LockMinigame::canPressButtons) Show(pressedSprite);
}

// Not gated: if the keys go dead while this one is held, its pressed look must still end.
void LockMinigameButton::OnPointerUp(const PointerEventData&) { Show(upSprite); }

void LockMinigameButton::OnPointerExit(const PointerEventData&) { Show(upSprite); }

void LockMinigameButton::OnPointerClick(const PointerEventData&) {
    if (LockMinigame::canPressButtons) actionsWhenPressed.Invoke();
}

std::string LockMinigameButton::AccessibleLabel() const {
    for (const PersistentCall& c : actionsWhenPressed.calls) {
        if (!c.op) continue;
        // These names must match the ones LockMinigame registers for its operations; otherwise the
        // label falls back to the object's name.
        if (c.op->name == "AddNumber") return std::to_string(c.argument.intParameter);
        if (c.op->name == "PressUnlock") return Tr(Shown("Unlock"));
    }
    return gameObject().name;
}

// A press from the registry is a release over the key: what a tap does.
void LockMinigameButton::LateUpdate() {
    if (!LockMinigame::canPressButtons) return;
    Ref<LockMinigameButton> self(this);
    AccessibleButton::OfferAction(*this, 0, AccessibleLabel(), AccessibleButton::LayoutRectAt(transform().position(), 120),
                                  [self] {
                                      // Tested again, since the key may be gone or the keys dead
                                      // by the time the offered action runs.
                                      if (LockMinigameButton* k = self.get(); k && LockMinigame::canPressButtons)
                                          k->actionsWhenPressed.Invoke();
                                  });
}

}  // namespace mw
