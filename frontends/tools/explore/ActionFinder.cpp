/*
 * Scans a scene for the moves open to a player and returns them as labelled actions, without
 * sending any touch itself. One Finder serves one scan: Run calls its four collectors in turn, and
 * what they find passes through Add, which keeps the labels apart. The collectors for options and
 * taps share skip_, the objects already offered or left to another collector, so their order
 * decides which kind of action an object becomes. Perform later looks the components up again from
 * the objects stored here. NeutralPoint stands apart and searches for a spot where a raycast hits
 * nothing.
 */
#include "frontends/tools/explore/ActionFinder.h"

#include <algorithm>
#include <map>

#include "frontends/tools/explore/ExploreGame.h"
#include "frontends/tools/explore/ScreenPoints.h"
#include "items/InteractableObject.h"
#include "items/Inventory.h"
#include "items/ItemDraggable.h"
#include "items/ItemPickUp.h"
#include "items/ItemPickup_Batteries.h"
#include "items/ItemPickup_Wallet.h"
#include "items/ItemUI.h"
#include "minigames/bonekey/BonePart.h"
#include "minigames/doorlock/DoorLock.h"
#include "minigames/doorlock/LockMinigameButton.h"
#include "minigames/pullpants/PullPantsMinigame.h"
#include "minigames/taser/TaserBatteries.h"
#include "minigames/taser/TaserMinigame.h"
#include "minigames/wallet/WalletBill.h"
#include "minigames/wallet/WalletMinigame.h"
#include "platform/camera/Screen.h"  // the neutral points scale with it
#include "platform/canvas/Button.h"
#include "platform/canvas/PointerTrigger.h"
#include "platform/engine/Scene.h"
#include "platform/input/PointerRaycast.h"
#include "platform/physics/Collider2D.h"
#include "story/Level.h"
#include "story/StoryRecords.h"
#include "ui/OptionUI.h"
#include "ui/UIManager.h"

namespace mw::explore {
namespace {

bool InsideAny(const GameObject& o, const std::vector<GameObject*>& roots) {
    for (GameObject* r : roots)
        if (Inside(&o, *r)) return true;
    return false;
}

const char* MinigameWord(Action::Kind k) {
    switch (k) {
        case Action::Kind::BoneKey: return "bone key";
        case Action::Kind::PullPants: return "pull pants";
        case Action::Kind::Taser: return "taser";
        case Action::Kind::Wallet: return "wallet";
        default: return "";
    }
}

// Meant for a single Run, which moves the list out; seen_ and skip_ would still hold the first
// scan's entries in a second one.
class Finder {
public:
    Finder(Scene& scene, GameObject* level) : scene_(scene), level_(level) {}

    std::vector<Action> Run() {
        Options();
        Taps();
        Drops();
        Minigames();
        return std::move(out_);
    }

private:
    // Counts by the label as it was built, before a suffix is added: three equal labels become
    // "x", "x #2" and "x #3". The numbers follow the order of discovery, so a replay needs the
    // same order to find the same object.
    void Add(Action a) {
        int& n = seen_[a.label];
        if (++n > 1) a.label += " #" + std::to_string(n);
        out_.push_back(std::move(a));
    }

    void Options() {
        GameplayWindow* hud = UIManager::Hud();
        // Option buttons count only while the holder's animator flag says they are shown; active
        // buttons alone are not enough.
        if (!hud || !hud->optionsHolder || !hud->optionsHolder->GetBool("isShown")) return;
        for (size_t i = 0; i < hud->options.size(); ++i) {
            OptionUI* o = hud->options[i].get();
            Button* b = o ? o->button.get() : nullptr;
            if (!b || !b->isActiveAndEnabled() || !b->interactable) continue;
            // Entered before the tap test, so that an option that cannot be reached now is not
            // offered later as an ordinary level button.
            skip_.push_back(&o->gameObject());
            Vec2 at;
            if (!TapPoint(b->gameObject(), at)) continue;
            Action a;
            a.kind = Action::Kind::Option;
            a.index = static_cast<int>(i);
            a.object = &b->gameObject();
            std::string caption = o->txtTag ? o->txtTag->text : std::string();
            // The number is the position in the HUD's list, counting the entries passed over: if
            // only the third button is usable, it is "option 2".
            a.label = "option " + std::to_string(i) + " \"" + caption + "\"";
            Add(std::move(a));
        }
    }

    // Offers an object unless skip_ already covers it. An object with both a pickup and a pointer
    // trigger is thus offered once, under the kind scanned first. One without a tap point is not
    // entered in skip_, so a later scan may still try it.
    void Tap(GameObject& o, const std::string& what) {
        if (InsideAny(o, skip_)) return;
        Vec2 at;
        if (!TapPoint(o, at)) return;
        Action a;
        a.kind = Action::Kind::Tap;
        a.object = &o;
        a.label = "tap " + what + " " + o.name;
        skip_.push_back(&o);
        Add(std::move(a));
    }

    // Fills skip_ with the pieces that other collectors handle before the first call to Tap; a
    // piece added later could already have been offered as a plain tap. The scans then run from
    // the most specific component to the most general, because the first match names the action.
    void Taps() {
        // Slots are dragged, not tapped; minigame pieces are played whole.
        if (Inventory* inv = Inventory::Current())
            for (const InventoryItem& e : inv->items)
                if (GameObject* slot = e.uiItem.get()) skip_.push_back(slot);
        for (BonePart* p : scene_.FindObjectsOfType<BonePart>()) skip_.push_back(&p->gameObject());
        for (LockMinigameButton* k : scene_.FindObjectsOfType<LockMinigameButton>()) skip_.push_back(&k->gameObject());
        for (DoorLock* d : scene_.FindObjectsOfType<DoorLock>()) skip_.push_back(&d->gameObject());
        for (PullPantsMinigame* p : scene_.FindObjectsOfType<PullPantsMinigame>()) skip_.push_back(&p->gameObject());
        for (TaserBatteries* p : scene_.FindObjectsOfType<TaserBatteries>()) skip_.push_back(&p->gameObject());

        for (ItemPickUp* p : scene_.FindObjectsOfType<ItemPickUp>()) {
            // These two react also when not takeable (a comment, a release).
            const bool reacts = p->GetType().IsA(ItemPickup_Batteries::StaticType()) ||
                                p->GetType().IsA(ItemPickup_Wallet::StaticType());
            if (p->isActiveAndEnabled() && (p->interactable || reacts)) Tap(p->gameObject(), "pickup");
        }
        for (InteractableObject* i : scene_.FindObjectsOfType<InteractableObject>())
            if (i->isActiveAndEnabled() && i->canInteract && i->canTriggerDialogueNow())
                Tap(i->gameObject(), "interactable");
        // Pickups and interactables come from the whole scene, but triggers and buttons only from
        // below the level object, so without a level the scan ends here.
        if (!level_) return;
        for (PointerTrigger* t : level_->GetComponentsInChildren<PointerTrigger>())
            if (t->isActiveAndEnabled()) Tap(t->gameObject(), "object");
        for (Button* b : level_->GetComponentsInChildren<Button>())
            if (b->isActiveAndEnabled() && b->interactable) Tap(b->gameObject(), "button");
    }

    // Pairs each usable inventory slot with the active colliders whose tag one of its item's
    // interactions names. The colliders are fetched once, as the list is the same for all items.
    void Drops() {
        Inventory* inv = Inventory::Current();
        if (!inv) return;
        std::vector<Collider2D*> colliders = scene_.FindObjectsOfType<Collider2D>();
        for (const InventoryItem& e : inv->items) {
            GameObject* slotObject = e.uiItem.get();
            ItemUI* slot = slotObject ? slotObject->GetComponent<ItemUI>() : nullptr;
            ItemDraggable* d = slot ? slot->draggable.get() : nullptr;
            if (!slot || !d || !slot->isActiveAndEnabled()) continue;
            // The same choice of icon or slot as in the Drop that carries the action out, so the
            // point tested here is the point pressed there.
            GameObject* press = slot->icon ? &slot->icon->gameObject() : slotObject;
            Vec2 at;
            if (!UiPoint(*press, at) || !Reaches(at, *slotObject)) continue;
            const std::string item = e.scriptableItem ? e.scriptableItem->itemName : slotObject->name;
            // Kept per item: a target with two colliders, or named by two interactions, is offered
            // once for this item but can be offered again for the next.
            std::vector<GameObject*> done;
            for (const DraggableInteraction& in : d->interactions)
                for (Collider2D* c : colliders) {
                    GameObject& t = c->gameObject();
                    // The dragged object's own colliders are left out, since an item cannot be its
                    // own target.
                    if (!c->isActiveAndEnabled() || t.tag != in.collisionTag || Inside(&t, d->gameObject())) continue;
                    if (std::find(done.begin(), done.end(), &t) != done.end()) continue;
                    done.push_back(&t);
                    Action a;
                    a.kind = Action::Kind::Drop;
                    a.object = slotObject;
                    a.target = &t;
                    a.label = "drop " + item + " on " + t.name;
                    Add(std::move(a));
                }
        }
    }

    void Minigames() {
        for (DoorLock* lock : scene_.FindObjectsOfType<DoorLock>()) {
            Vec2 at;
            if (!lock->isActiveAndEnabled() || !lock->canInteract || lock->IsSolved()) continue;
            if (!TapPoint(lock->gameObject(), at)) continue;
            // Both actions hold the same lock and differ only in `right`, which tells the
            // performer what to type.
            for (bool right : {true, false}) {
                Action a;
                a.kind = Action::Kind::DoorCode;
                a.right = right;
                a.object = &lock->gameObject();
                a.label = "door lock " + lock->gameObject().name + (right ? ": the right code" : ": a wrong code");
                Add(std::move(a));
            }
        }
        // One action stands for the whole set of parts, hence the break: the performer goes on
        // tapping until no part has hp left. The parent, where there is one, serves to name the
        // action.
        for (BonePart* p : scene_.FindObjectsOfType<BonePart>()) {
            Vec2 at;
            if (p->hp > 0 && p->CanInteract() && TapPoint(p->gameObject(), at)) {
                Whole(Action::Kind::BoneKey, p->gameObject().parent() ? *p->gameObject().parent() : p->gameObject());
                break;
            }
        }
        for (PullPantsMinigame* m : scene_.FindObjectsOfType<PullPantsMinigame>()) {
            Vec2 at;
            if (m->goalPants && TapPoint(m->gameObject(), at)) Whole(Action::Kind::PullPants, m->gameObject());
        }
        for (TaserMinigame* m : scene_.FindObjectsOfType<TaserMinigame>()) {
            // Live while the lid or at least one battery is subscribed, the same flag by which the
            // performer picks the pieces to drag.
            bool live = m->lid && m->lid->isSubscribed;
            for (const auto& b : m->batteries) live = live || (b && b->isSubscribed);
            if (live) Whole(Action::Kind::Taser, m->gameObject());
        }
        for (WalletMinigame* m : scene_.FindObjectsOfType<WalletMinigame>()) {
            const int i = m->currentBill;
            // The range is checked before the bill is read; once currentBill has moved past the
            // last bill, nothing is offered.
            if (i >= 0 && i < static_cast<int>(m->bills.size()) && m->bills[i] && m->bills[i]->isSubscribed)
                Whole(Action::Kind::Wallet, m->gameObject());
        }
    }

    void Whole(Action::Kind kind, GameObject& o) {
        Action a;
        a.kind = kind;
        a.object = &o;
        a.label = std::string(MinigameWord(kind)) + " " + o.name + ": played to its win";
        Add(std::move(a));
    }

    Scene& scene_;
    GameObject* level_;  // buttons and triggers elsewhere (the HUD's) are not the story's
    std::vector<Action> out_;
    std::map<std::string, int> seen_;
    // Objects Tap must not offer, with whatever Inside places within them.
    std::vector<GameObject*> skip_;
};

}  // namespace

std::vector<Action> FindActions(ExploreGame& game) {
    Level* level = game.level();
    return Finder(game.scene(), level ? &level->gameObject() : nullptr).Run();
}

// Takes the first candidate that no raycast hits. If all are covered it returns false but still
// sets `at` to the middle point, so a caller may tap there regardless.
bool NeutralPoint(Vec2& at) {
    // Candidates from the middle outwards, in the 1080 x 1920 layout.
    static const float kCandidates[][2] = {{540, 1000}, {540, 1300}, {300, 1000}, {780, 1000}, {540, 700},
                                           {150, 1500}, {930, 1500}, {540, 1700}, {150, 400},  {930, 400}};
    // Scales the layout to the real screen: at 540 x 960 both factors are 0.5, and the first
    // candidate becomes (270, 500).
    const float sx = static_cast<float>(Screen::width()) / Screen::kReferenceWidth;
    const float sy = static_cast<float>(Screen::height()) / Screen::kReferenceHeight;
    for (const auto& c : kCandidates) {
        Vec2 p{c[0] * sx, c[1] * sy};
        PointerHit hit;
        if (!RaycastAll(p, hit)) {
            at = p;
            return true;
        }
    }
    at = {540 * sx, 1000 * sy};
    return false;
}

}  // namespace mw::explore
