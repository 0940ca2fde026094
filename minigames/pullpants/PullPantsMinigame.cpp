/*
 * Turns a vertical drag into the fraction of the way still left to goalPants: 1 at the start, 0 at
 * the goal. OnEnable measures the distance, OnPointerDown notes where the trousers were grabbed,
 * OnDrag scales and moves them, and OnPointerUp finishes once the fraction has fallen to
 * percentageToWin. PlayPull feeds the same three handlers with a pointer it moves itself, so the
 * accessible action follows the path of a finger.
 */
#include "minigames/pullpants/PullPantsMinigame.h"

#include <algorithm>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/input/PointerEventData.h"
#include "platform/log/Log.h"
#include "platform/services/PublisherAnalytics.h"
#include "story/Level.h"
#include "story/LevelManager.h"
#include "ui/AccessibleButton.h"

namespace mw {

MW_DEFINE_COMPONENT(PullPantsMinigame) {
    t.Field("goalPants", &PullPantsMinigame::goalPants);
    t.Field("percentageToWin", &PullPantsMinigame::percentageToWin);
    t.Field("anmtr", &PullPantsMinigame::anmtr);
    t.Field("pullSound", &PullPantsMinigame::pullSound);
    t.Field("doneSound", &PullPantsMinigame::doneSound);
    t.Op("StartMinigame", &PullPantsMinigame::StartMinigame);
    t.Op("CompleteMinigame", &PullPantsMinigame::CompleteMinigame);
}

void PullPantsMinigame::OnEnable() {
    col_ = GetComponent<BoxCollider2D>();
    mainCamera_ = Camera::main();
    if (GameObject* goal = goalPants.get()) {
        // Measured at each enabling from where the trousers stand then; a partial pull does not
        // change it.
        difference_ = transform().position().y - goal->transform().position().y;
    } else {
        difference_ = 0;
        Log::Warning("PullPantsMinigame " + gameObject().name + ": no goalPants; the trousers cannot be pulled");
    }
    if (goalPants && difference_ == 0)
        Log::Warning("PullPantsMinigame " + gameObject().name +
                     ": goalPants is at the trousers' height; the trousers cannot be pulled");
    clickDifference_ = 0;
    // Cleared in case an earlier pull was cut off before its end, since a set flag keeps the
    // accessible action from being offered.
    pulling_ = false;
    StartCoroutine(DelayStart());
    // Off until DelayStart's wait is over. Grabbable tests the same collider, so the accessible
    // action waits too.
    if (BoxCollider2D* c = col_.get()) c->SetEnabled(false);
}

Routine PullPantsMinigame::DelayStart() {
    co_await WaitSeconds{kGrabDelay};
    StartMinigame();
}

void PullPantsMinigame::StartMinigame() {
    if (BoxCollider2D* c = col_.get()) c->SetEnabled(true);
}

float PullPantsMinigame::PointerHeight(const PointerEventData& _data) const {
    return _data.WorldPosition(0, mainCamera_.get()).y;
}

float PullPantsMinigame::Fraction(float pointerY) const {
    GameObject* goal = goalPants.get();
    // Without a way down the trousers count as untouched rather than NaN.
    if (!goal || difference_ == 0) return 1;
    // With the trousers at 5, the goal at 1 and the grab at 5.5, the distance is 4 and the grab
    // offset 0.5. A pointer at 3.5 gives (3.5 - 0.5 - 1) / 4 = 0.5, halfway down.
    return (pointerY - clickDifference_ - goal->transform().position().y) / difference_;
}

void PullPantsMinigame::OnPointerDown(const PointerEventData& _data) {
    Audio::Get().PlayEffect(pullSound);
    if (Animator* a = anmtr.get()) a->SetBool("Deactivated", true);
    // Keeps the trousers from jumping to the pointer when they are grabbed away from their
    // reference point.
    clickDifference_ = PointerHeight(_data) - transform().position().y;
}

void PullPantsMinigame::OnDrag(const PointerEventData& _data) {
    GameObject* goal = goalPants.get();
    if (!goal || difference_ == 0) return;
    const float r = Fraction(PointerHeight(_data));
    // Pulling past the winning fraction shortens them no further, and dragging above the start
    // does not stretch them.
    const float k = r < percentageToWin ? percentageToWin : std::min(r, 1.0f);
    // Uses the unlimited r, so the clamp has to cover drags beyond either end.
    const float widen = std::clamp(1 + (1 - r) * kMaxWiden, 1.0f, 1 + kMaxWiden);
    transform().localScale = {widen, k, 1};
    Vec3 p = transform().position();
    // Height and scale share k: at 0.5, with the goal at 1 and a distance of 4, the trousers stand
    // at 3.
    p.y = goal->transform().position().y + difference_ * k;
    transform().SetPosition(p);
}

void PullPantsMinigame::OnPointerUp(const PointerEventData& _data) {
    const float r = Fraction(PointerHeight(_data));
    if (r <= percentageToWin) {
        CompleteMinigame();
    } else if (r == 1) {
        // Reached at a fraction of exactly 1, which is also what Fraction answers when there is no
        // goal.
        if (Animator* a = anmtr.get()) a->SetBool("Deactivated", false);
    }
}

bool PullPantsMinigame::Grabbable() const {
    const BoxCollider2D* c = col_.get();
    return c && c->isActiveAndEnabled() && goalPants && mainCamera_;
}

void PullPantsMinigame::LateUpdate() {
    if (pulling_ || !Grabbable()) return;
    Ref<PullPantsMinigame> self(this);
    AccessibleButton::OfferAction(*this, 0, "Pull the trousers down",
                                  AccessibleButton::LayoutRectAt(transform().position(), 300), [self] {
                                      PullPantsMinigame* p = self.get();
                                      // Checked again when the action runs, so a second press
                                      // cannot start another pull over the first.
                                      if (p && !p->pulling_ && p->Grabbable()) p->StartCoroutine(p->PlayPull());
                                  });
}

Routine PullPantsMinigame::PlayPull() {
    pulling_ = true;
    Camera* cam = mainCamera_.get();
    GameObject* goal = goalPants.get();
    if (!cam || !goal) {
        pulling_ = false;
        co_return;
    }
    // Grabbed at the reference point, so the pointer's height is the trousers'.
    const Vec3 from = cam->WorldToScreenPoint(transform().position());
    Vec3 to = from;
    // Only the height follows the goal, so the pull goes straight down or up the screen.
    to.y = cam->WorldToScreenPoint(goal->transform().position()).y;
    PointerEventData data;
    data.pointerId = 0;
    data.isTouch = true;
    data.position = data.pressPosition = from.xy();
    data.pointerPress = Ref<GameObject>(&gameObject());
    OnPointerDown(data);
    for (int i = 1; i <= kPullFrames; ++i) {
        co_await WaitFrame{};
        // The last step has i equal to kPullFrames and lands on the goal's height, a fraction of
        // about 0, so the release counts as a win for a percentageToWin above that.
        const Vec2 next = (from + (to - from) * (static_cast<float>(i) / kPullFrames)).xy();
        data.delta = next - data.position;
        data.position = next;
        OnDrag(data);
    }
    co_await WaitFrame{};
    data.delta = {};
    OnPointerUp(data);
    pulling_ = false;
}

void PullPantsMinigame::CompleteMinigame() {
    Audio::Get().PlayEffect(doneSound);
    LevelManager::SetPauseCurrentLevel(false);
    // The event is named after the live level's counter; without one there is nothing to count.
    if (Level* l = Level::instance.get()) {
        l->noGivenItems += 1;
        PublisherAnalytics::Get().CustomEvent(Level::DecisionEventName(l->noGivenItems, "_PantsMinigame"), false,
                                              false);
    }
}

}  // namespace mw
