/*
 * Forwards the greyed state to a sprite material and the crossed state to an animator, where each
 * is kept.
 */
#include "story/Picture.h"

#include "platform/engine/GameObject.h"
#include "story/PoliceDepartment.h"

namespace mw {

MW_DEFINE_COMPONENT(Picture) {
    t.Field("animator", &Picture::animator);
    t.Field("pd", &Picture::pd);
    t.Property("greyed", [](const Picture& p) { return p.greyed(); }, [](Picture& p, float v) { p.SetGreyed(v); });
}

void Picture::OnEnable() {
    GameObject& self = gameObject();
    // Looked up anew on each enable; without a child the reference is empty.
    sprite_ = self.childCount() > 0 ? self.child(0)->GetComponent<SpriteRenderer>() : nullptr;
}

float Picture::greyed() const {
    // The material is asked first, as it may have been changed directly; without a sprite the last
    // known value stands.
    if (SpriteRenderer* s = sprite_.get()) m_greyed = s->material().GetFloat("_Greyscale");
    return m_greyed;
}

void Picture::SetGreyed(float value) {
    m_greyed = value;
    if (SpriteRenderer* s = sprite_.get()) s->material().SetFloat("_Greyscale", value);
}

bool Picture::crossed() const {
    Animator* a = animator.get();
    return a && a->GetBool("crossed");
}

void Picture::SetCrossed(bool value) {
    if (Animator* a = animator.get()) a->SetBool("crossed", value);
}

}  // namespace mw
