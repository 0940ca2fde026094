// Carrying out the explorer's actions with scripted touches, frame by frame.
#include "frontends/tools/explore/ActionFinder.h"

#include <map>

#include "frontends/tools/explore/ExploreGame.h"
#include "frontends/tools/explore/ScreenPoints.h"
#include "items/ItemDraggable.h"
#include "items/ItemUI.h"
#include "minigames/bonekey/BonePart.h"
#include "minigames/doorlock/DoorLock.h"
#include "minigames/doorlock/LockMinigame.h"
#include "minigames/doorlock/LockMinigameButton.h"
#include "minigames/pullpants/PullPantsMinigame.h"
#include "minigames/taser/TaserBatteries.h"
#include "minigames/taser/TaserMinigame.h"
#include "minigames/wallet/WalletBill.h"
#include "minigames/wallet/WalletMinigame.h"
#include "platform/engine/Scene.h"

namespace mw::explore {
namespace {

// Tries a point on the object's collider first and a UI point second, so that world objects and
// canvas buttons go through the same call.
bool TapObject(ExploreGame& game, const GameObject& o, std::string& why) {
    Vec2 at;
    if (!ColliderPoint(o, at) && !UiPoint(o, at)) {
        why = "nothing to tap on " + o.name;
        return false;
    }
    game.Tap(at);
    return true;
}

// Holds the finger at `to` until `done` or `seconds` pass.
template <class Done>
void Hold(ExploreGame& game, Vec2 to, float seconds, Done done) {
    // `done` is asked before each move, so a condition that already holds sends no move at all.
    // The limit is in game time, which the moves have to advance.
    const double end = game.time() + seconds;
    while (!done() && game.time() < end) game.Move(to);
}

// Starts at step 1 because the press already happened at `from`, and ends exactly on `to`: six
// steps from x 0 to x 60 visit 10, 20 and so on to 60.
void Slide(ExploreGame& game, Vec2 from, Vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i) game.Move(from + (to - from) * (static_cast<float>(i) / steps));
}

// Drags the slot's item to its target. True means the touches were made, not that the target took
// the item: the finger is released even when the wait runs out.
bool Drop(ExploreGame& game, const Action& a, std::string& why) {
    GameObject* slotObject = a.object.get();
    GameObject* target = a.target.get();
    ItemUI* slot = slotObject ? slotObject->GetComponent<ItemUI>() : nullptr;
    Vec2 from, to;
    GameObject* press = slot && slot->icon ? &slot->icon->gameObject() : slotObject;
    if (!slot || !target || !UiPoint(*press, from) || !ColliderPoint(*target, to)) {
        why = "the slot or the target of \"" + a.label + "\" is gone";
        return false;
    }
    game.Press(from);
    Slide(game, from, to, 6);
    ItemDraggable* d = slot->draggable.get();
    // Waits for contact with the target's own tag, as the drag may cross other targets on its way.
    // Without a draggable there is nothing to watch and the wait ends at once.
    Hold(game, to, 1.5f, [&] { return !d || (d->interacted && d->CurrentInteractionTag() == target->tag); });
    game.Move(to);
    game.Release(to);
    return true;
}

// Types a code on the lock's keypad. The keys are found by what pressing them calls, not by their
// names or places, and mapped before the lock is tapped; a digit with two keys keeps the first one
// found.
bool DoorCode(ExploreGame& game, const Action& a, std::string& why) {
    GameObject* o = a.object.get();
    DoorLock* lock = o ? o->GetComponent<DoorLock>() : nullptr;
    LockMinigame* keypad = lock ? lock->keypad() : nullptr;
    GameObject* panel = lock && lock->lockMinigameParent ? &lock->lockMinigameParent->gameObject() : nullptr;
    if (!lock || !keypad || !panel) {
        why = "the door lock " + (o ? o->name : std::string()) + " has no keypad";
        return false;
    }
    std::map<int, GameObject*> digits;
    GameObject* unlock = nullptr;
    for (LockMinigameButton* k : panel->GetComponentsInChildren<LockMinigameButton>(true))
        for (const PersistentCall& c : k->actionsWhenPressed.calls) {
            if (!c.op) continue;
            if (c.op->name == "AddNumber") digits.emplace(c.argument.intParameter, &k->gameObject());
            if (c.op->name == "PressUnlock") unlock = &k->gameObject();
        }
    std::string code = keypad->rightAnswer;
    if (!a.right) {
        // The right code with its last digit changed to another key's.
        bool changed = false;
        // The map runs in ascending order, so the lowest digit that differs is taken: with all ten
        // keys, 1234 becomes 1230, and 1230 becomes 1231. An empty code, or one whose last digit
        // is the only key, cannot be made wrong.
        for (const auto& [d, key] : digits)
            if (!code.empty() && d >= 0 && d <= 9 && code.back() != static_cast<char>('0' + d)) {
                code.back() = static_cast<char>('0' + d);
                changed = true;
                break;
            }
        if (!changed) {
            why = "the keypad of " + o->name + " cannot type a wrong code";
            return false;
        }
    }
    if (!TapObject(game, *o, why)) return false;
    // The tap on the lock has to bring up the keypad first, and presses count only once it accepts
    // them. After two seconds of game time the typing is tried anyway.
    for (double end = game.time() + 2; !(keypad->isActiveAndEnabled() && LockMinigame::canPressButtons) && game.time() < end;)
        game.Frame();
    for (char ch : code) {
        auto it = digits.find(ch - '0');
        if (it == digits.end()) {
            why = "the keypad of " + o->name + " has no key " + std::string(1, ch);
            return false;
        }
        if (!TapObject(game, *it->second, why)) return false;
    }
    if (!unlock) {
        why = "the keypad of " + o->name + " has no unlock key";
        return false;
    }
    return TapObject(game, *unlock, why);
}

// Taps one part at a time and looks the parts up afresh on each pass, since a tap may change which
// ones remain or can be tapped. It gives up after 20 seconds of game time and returns true then
// too; only a part without a tap point makes it fail.
bool BoneKey(ExploreGame& game, std::string& why) {
    const double end = game.time() + 20;
    while (game.time() < end) {
        std::vector<BonePart*> parts;
        for (BonePart* p : game.scene().FindObjectsOfType<BonePart>())
            if (p->hp > 0) parts.push_back(p);
        if (parts.empty()) return true;
        bool tapped = false;
        for (BonePart* p : parts)
            if (p->CanInteract()) {
                if (!TapObject(game, p->gameObject(), why)) return false;
                tapped = true;
                break;
            }
        // With no part ready, a frame has to pass, or neither the parts nor the clock would move
        // on.
        if (!tapped) game.Frame();
    }
    return true;
}

bool PullPants(ExploreGame& game, const Action& a, std::string& why) {
    GameObject* o = a.object.get();
    PullPantsMinigame* m = o ? o->GetComponent<PullPantsMinigame>() : nullptr;
    Vec2 from;
    if (!m || !m->goalPants || !ColliderPoint(*o, from)) {
        why = "the trousers are gone";
        return false;
    }
    // Past the goal by a little: the trousers stop there.
    const Vec3 p = o->transform().position();
    // World y grows upwards, so the pull subtracts: from y 2 with a difference of 5, the finger
    // goes to 2 - 6 = -4.
    const Vec2 to = WorldToScreen({p.x, p.y - m->difference() * 1.2f, p.z});
    game.Press(from);
    Slide(game, from, to, 12);
    game.Release(to);
    return true;
}

// Drags one piece onto its target slot; false, with no touch made, when the slot is gone or the
// piece has no point to press.
bool DragPiece(ExploreGame& game, TaserBatteries& piece) {
    Vec2 from, to;
    GameObject* slot = piece.target.get();
    if (!slot || !ColliderPoint(piece.gameObject(), from)) return false;
    to = WorldToScreen(slot->transform().position());
    game.Press(from);
    Slide(game, from, to, 6);
    // Holds until the piece itself is well within reach, not just the finger: with a
    // neededDistance of 0.4 it must come closer than 0.2. After a second it is let go wherever it
    // is.
    Hold(game, to, 1, [&] {
        return (piece.transform().position().xy() - slot->transform().position().xy()).Length() <
               piece.neededDistance * 0.5f;
    });
    game.Release(to);
    game.Frames(0.2f);
    return true;
}

bool Taser(ExploreGame& game, const Action& a, std::string& why) {
    GameObject* o = a.object.get();
    TaserMinigame* m = o ? o->GetComponent<TaserMinigame>() : nullptr;
    if (!m) {
        why = "the taser is gone";
        return false;
    }
    // A copy, so adding the lid at the end leaves the minigame's own list alone.
    std::vector<Ref<TaserBatteries>> order = m->batteries;
    order.push_back(m->lid);
    for (const Ref<TaserBatteries>& r : order) {
        TaserBatteries* piece = r.get();
        // Asked when the piece's turn comes, so a piece that the earlier drags released or
        // finished is judged by its present state.
        if (!piece || !piece->isSubscribed) continue;
        DragPiece(game, *piece);
    }
    return true;
}

bool Wallet(ExploreGame& game, const Action& a, std::string& why) {
    GameObject* o = a.object.get();
    WalletMinigame* m = o ? o->GetComponent<WalletMinigame>() : nullptr;
    if (!m) {
        why = "the wallet is gone";
        return false;
    }
    // The guard allows one pass more than there are bills: three bills get four passes, so one
    // failed pull can be repeated, and a bill that never leaves cannot hold the loop for ever.
    for (size_t guard = 0; guard <= m->bills.size() && m->currentBill < static_cast<int>(m->bills.size()); ++guard) {
        const int before = m->currentBill;
        WalletBill* bill = m->bills[before].get();
        if (!bill) break;
        // A new bill may not listen to touches yet; it gets half a second to start.
        for (double end = game.time() + 0.5; !bill->isSubscribed && game.time() < end;) game.Frame();
        const Vec3 p = bill->transform().position();
        const Vec2 from = WorldToScreen(p);
        // The full range of the bill's limits and one unit more: limits of 0 and 3 give a pull of
        // 4 units upwards.
        const Vec2 to = WorldToScreen({p.x, p.y + (bill->limitsY.y - bill->limitsY.x) + 1, p.z});
        game.Press(from);
        Slide(game, from, to, 10);
        // A change of currentBill is the sign that this bill is done.
        Hold(game, to, 1, [&] { return m->currentBill != before; });
        game.Release(to);
        game.Frames(0.2f);
    }
    return true;
}

}  // namespace

// Hands the action to the function for its kind. The refs may have emptied since the scan, so each
// kind that uses one checks it again and explains a failure in `why`.
bool Perform(ExploreGame& game, const Action& a, std::string& why) {
    switch (a.kind) {
        case Action::Kind::Option:
        case Action::Kind::Tap:
            if (!a.object) {
                why = "\"" + a.label + "\" is gone";
                return false;
            }
            return TapObject(game, *a.object.get(), why);
        case Action::Kind::Drop: return Drop(game, a, why);
        case Action::Kind::DoorCode: return DoorCode(game, a, why);
        case Action::Kind::BoneKey: return BoneKey(game, why);
        case Action::Kind::PullPants: return PullPants(game, a, why);
        case Action::Kind::Taser: return Taser(game, a, why);
        case Action::Kind::Wallet: return Wallet(game, a, why);
        case Action::Kind::ReadOn: {
            Vec2 at;
            // The result is ignored on purpose: with every candidate covered, the fallback point
            // is tapped all the same.
            NeutralPoint(at);
            game.Tap(at);
            return true;
        }
    }
    return false;
}

}  // namespace mw::explore
