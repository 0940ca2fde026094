#pragma once
// A trapped rat: taps comment until the level allows freeing it; the next tap
// frees it (branch 1) and counts as a decision. Screen readers hear it go
// free, and are offered it no more.
#include "items/InteractableObject.h"
#include "platform/animation/Animator.h"
#include "ui/ShownTexts.h"

namespace mw {

class TrappedRat : public InteractableObject {
    MW_COMPONENT(TrappedRat, InteractableObject)
public:
    enum ratConditions { canFreeRat = 0, isRatFree = 1 };
    static constexpr size_t kRatConditionCount = 2;

    const ScriptableLevel* cantFreeRat = nullptr;
    const ScriptableLevel* boneMeal = nullptr;
    Ref<Animator> foodAnim;
    std::string freedAnnouncement = Shown("The rat is free. It scurries off.");

    void SetCanFreeRat(bool _value);
    // Timelines and designer calls pass ints: 0 forbids, anything else allows.
    void SetCanFreeRatInt(int _value) { SetCanFreeRat(_value != 0); }

    bool Condition(ratConditions _c) const { return static_cast<size_t>(_c) < conditions.size() && conditions[_c]; }

protected:
    void OnEnable() override;
    bool StillActs() const override { return !Condition(isRatFree); }

private:
    void OnPointerDown(const PointerEventData& _data) override;
    void EnsureConditions();
};

}  // namespace mw
