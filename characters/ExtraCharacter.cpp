#include "characters/ExtraCharacter.h"

namespace mw {

MW_DEFINE_COMPONENT(ExtraCharacter) {
    t.Field("characterName", &ExtraCharacter::characterName);
    t.Field("characterColor", &ExtraCharacter::characterColor);
    t.Field("extraType", &ExtraCharacter::extraType);
    t.Field("dialogueBalloon", &ExtraCharacter::dialogueBalloon);
    t.Field("expression", &ExtraCharacter::expression);
    t.Field("blink", &ExtraCharacter::blink);
    t.Field("anmtr", &ExtraCharacter::anmtr);
    t.Field("slapee", &ExtraCharacter::slapee);
    t.Op("SlapCharacter", &ExtraCharacter::SlapCharacter);
}

// Content must set slapee; without it the slap lands on no one.
void ExtraCharacter::SlapCharacter() {
    if (Animator* a = slapee.get()) a->SetTrigger("Recoil");
}

}  // namespace mw
