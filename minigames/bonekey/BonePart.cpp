#include "minigames/bonekey/BonePart.h"

#include <string>

#include "items/InteractableObject.h"
#include "minigames/bonekey/BoneKeyMinigame.h"
#include "platform/engine/GameObject.h"
#include "platform/input/PointerEventData.h"
#include "platform/physics/Collider2D.h"
#include "story/Level.h"
#include "ui/AccessibleButton.h"

namespace mw {

MW_DEFINE_COMPONENT(BonePart) {
    t.Field("hp", &BonePart::hp);
    t.Op("OnShakeEnd", &BonePart::OnShakeEnd);
    t.Op("OnDisappearEnd", &BonePart::OnDisappearEnd);
}

void BonePart::OnEnable() {
    anmtr = GetComponent<Animator>();
    canInteract = true;
}

void BonePart::OnPointerDown(const PointerEventData&) {
    if (hp <= 0 || !canInteract) return;
    hp -= 1;
    Animator* a = anmtr.get();
    if (a) a->SetTrigger("Shake");
    // Still the state the trigger will leave: the shake follows its length.
    const float length = a ? a->GetCurrentStateLength(0) : 0.0f;
    if (Level* l = InteractableObject::CurrentLevel()) l->CameraShake(length / 2, kShakeMagnitude);
    if (a) a->SetBool("ToDisappear", hp == 0);
}

void BonePart::LateUpdate() {
    if (hp <= 0 || !canInteract) return;
    Collider2D* c = GetComponent<Collider2D>();
    Shape2D shape;
    if (!c || !c->isActiveAndEnabled() || !c->WorldShape(shape)) return;
    Ref<BonePart> self(this);
    AccessibleButton::OfferAction(*this, 0, "Bone piece " + std::to_string(gameObject().GetSiblingIndex() + 1),
                                  AccessibleButton::LayoutRectAt({shape.centre.x, shape.centre.y, 0}, 160), [self] {
                                      if (BonePart* p = self.get()) p->OnPointerDown(PointerEventData{});
                                  });
}

void BonePart::OnShakeEnd() {
    if (Animator* a = anmtr.get()) canInteract = !a->GetBool("ToDisappear");
}

void BonePart::OnDisappearEnd() {
    gameObject().SetActive(false);
    BoneKeyMinigame::RemoveAPart();
}

}  // namespace mw
