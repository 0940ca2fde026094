#pragma once
// A suspect's picture on the hub's wall: it can be greyed and crossed out.
#include "platform/animation/Animator.h"
#include "platform/engine/Component.h"
#include "platform/render/SpriteRenderer.h"

namespace mw {

class PoliceDepartment;

class Picture : public Component {
    MW_COMPONENT(Picture, Component)
public:
    Ref<Animator> animator;  // bool "crossed"
    Ref<PoliceDepartment> pd;

    // The "_Greyscale" float of the first child's sprite material.
    float greyed() const;
    void SetGreyed(float value);
    // The animation bool "crossed".
    bool crossed() const;
    void SetCrossed(bool value);

protected:
    void OnEnable() override;

private:
    Ref<SpriteRenderer> sprite_;
    mutable float m_greyed = 0;  // the last value read or written
};

}  // namespace mw
