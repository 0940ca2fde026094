#pragma once
// One key of the code keypad: shows its pressed look while held and runs its
// designer-bound calls when released over it, both only while the keys are
// live. While live, the key is offered to screen readers and the keyboard
// under its digit, or "Unlock".
#include <string>

#include "platform/canvas/UiEvent.h"
#include "platform/engine/Component.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"

namespace mw {

class LockMinigameButton : public Component {
    MW_COMPONENT(LockMinigameButton, Component)
public:
    const Sprite* upSprite = nullptr;
    const Sprite* pressedSprite = nullptr;
    UiEvent actionsWhenPressed;  // AddNumber with the key's digit, or PressUnlock

    // The digit of its first AddNumber call, "Unlock", or the object's name.
    std::string AccessibleLabel() const;

protected:
    void OnEnable() override;
    void OnPointerDown(const PointerEventData& _data) override;
    void OnPointerUp(const PointerEventData& _data) override;
    void OnPointerClick(const PointerEventData& _data) override;
    void OnPointerExit(const PointerEventData& _data) override;
    void LateUpdate() override;

private:
    void Show(const Sprite* _sprite);

    Ref<SpriteRenderer> spr;
};

}  // namespace mw
