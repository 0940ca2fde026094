#include "minigames/doorlock/LockMinigameButton.h"

#include "minigames/doorlock/LockMinigame.h"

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

void LockMinigameButton::OnPointerUp(const PointerEventData&) { Show(upSprite); }

void LockMinigameButton::OnPointerExit(const PointerEventData&) { Show(upSprite); }

void LockMinigameButton::OnPointerClick(const PointerEventData&) {
    if (LockMinigame::canPressButtons) actionsWhenPressed.Invoke();
}

}  // namespace mw
