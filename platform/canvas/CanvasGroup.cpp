/*
 * Folds the enabled groups from an object up to its root into one State: alphas multiply, and a
 * switch stays on only if every group has it on. StateOf walks the parents afresh at each call, so
 * a changed group counts from the next call.
 */
#include "platform/canvas/CanvasGroup.h"

#include "platform/engine/GameObject.h"

namespace mw {

CanvasGroup::State CanvasGroup::StateOf(const GameObject& object) {
    State s;
    for (const GameObject* o = &object; o; o = o->parent())
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // Clamped before it multiplies: groups of 0.5 and 2 give 0.5, not 1.
            s.alpha *= g->alpha < 0 ? 0 : (g->alpha > 1 ? 1 : g->alpha);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    return s;
}

MW_DEFINE_COMPONENT(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Property("alpha", [](const CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float v) { g.alpha = v; });
    // Properties carry floats, so a switch reads as 1 or 0 and turns on from 0.5 up.
    t.Property("interactable", [](const CanvasGroup& g) { return g.interactable ? 1.0f : 0.0f; },
               [](CanvasGroup& g, float v) { g.interactable = v >= 0.5f; });
    t.Property("blocksRaycasts", [](const CanvasGroup& g) { return g.blocksRaycasts ? 1.0f : 0.0f; },
               [](CanvasGroup& g, float v) { g.blocksRaycasts = v >= 0.5f; });
}

}  // namespace mw
