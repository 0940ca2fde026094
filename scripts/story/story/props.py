"""Things the player touches: items and their dragged copies, pickups,
tappable scene objects, the five minigames and the hint objects."""

from .art import (BLACK, BROWN, C, CYAN, DARK_BROWN, DARK_GREY, E, GOLD, GREEN, GREY, INK, LIGHT_GREY, MONEY, P, R, RED, TAN, PINK,
                  RR, WHITE, YELLOW, alpha, icon_shapes, shade, sprite)
from . import library
from .lib import clip, comp, controller, fill_rect, obj, rect, sprite_renderer, when

# item id -> (name shown and saved, icon, dragged copy's component, its extra fields)
ITEMS = {
    "wallet": ("Wallet", "Draggable_Wallet", {}),
    "chips": ("Chips", "Draggable_Chips", {}),
    "tee": ("Tee", "Draggable_Option", {"optionValue": 0, "nextScriptable": "l04/disguised"}),
    "feather": ("Feather", "ItemDraggable", {}),
    "taser": ("Taser", "Draggable_Taser", {"optionValue": 0, "nextScriptable": "l06/armed"}),
    "battery": ("Battery", "Draggable_Batterries", {"optionValue": 0, "nextScriptable": "l06/charged", "levelsAllowed": [5]}),
    "dove": ("Dove", "Draggable_Option", {"optionValue": 0, "nextScriptable": "l08/message", "willReturnItem": True}),
}
ITEM_ORDER = ["wallet", "chips", "tee", "feather", "taser", "battery", "dove"]


def item_records():
    return [{"type": "ScriptableItem", "id": "item/" + k, "itemName": ITEMS[k][0], "icon": "icon/" + k,
             "draggableTemplate": "drag/" + k} for k in ITEM_ORDER]


def drag_templates():
    out = {}
    for k in ITEM_ORDER:
        name, kind, extra = ITEMS[k]
        fields = dict(rbody=".", speed=60, limitZ=10, spriteRenderer=".", offset=[0, 0.9, 0],
                      interactions=[{"collisionTag": "MC"}, {"collisionTag": "Extra"}])
        fields.update(extra)
        out["drag/" + k] = {"template": "drag/" + k, "root": obj("Draggable_" + name, [
            comp("Rigidbody2D"), comp("BoxCollider2D", isTrigger=True, size=[1.2, 1.2]),
            comp("SpriteRenderer", sortingOrder=90), comp(kind, **fields)], scale=[1.6, 1.6, 1])}
    return out


# ---------------------------------------------------------------------------
# Shared animator controllers of props.

def prop_records():
    recs = []
    recs.append(clip("anim/pickup/hidden", 0.01, curves=[{"path": "Look", "property": "active", "keys": [[0, 0]]}]))
    recs.append(clip("anim/pickup/boing", 0.3, curves=[{"path": "Look", "property": "localScale.y", "keys": [[0, 1], [0.1, 1.3], [0.3, 1]]}]))
    recs.append(clip("anim/pickup/glow", 1.0, loop=True, curves=[{"path": "Look", "property": "localScale.x", "keys": [[0, 1], [0.5, 1.12], [1, 1]]},
                                                                  {"path": "Look", "property": "localScale.y", "keys": [[0, 1], [0.5, 1.12], [1, 1]]}]))
    recs.append(clip("anim/dove/fly", 0.4, loop=True, curves=[{"path": "Look", "property": "localRotation.z", "keys": [[0, -12], [0.2, 12], [0.4, -12]]}]))
    recs.append(clip("anim/dove/away", 2.2, events=[{"time": 0, "function": "HideInventory"}],
                     curves=[{"path": "Look", "property": "localPosition.y", "keys": [[0, 0], [2.0, 12]]},
                             {"path": "Look", "property": "localPosition.x", "keys": [[0, 0], [2.0, 4]]},
                             {"path": "Look", "property": "active", "keys": [[0, 1], [2.1, 0]]}]))
    recs.append(clip("anim/dove/blink", 0.01, curves=[{"path": "Look/Lid", "property": "active", "keys": [[0, 1]]}]))
    recs.append(clip("anim/dove/open", 0.01, curves=[{"path": "Look/Lid", "property": "active", "keys": [[0, 0]]}]))
    recs.append({"type": "AnimatorController", "id": "anim/pickup",
                 "parameters": [{"name": "Boing", "kind": "trigger"}, {"name": "isShown", "kind": "bool", "default": True},
                                {"name": "isActive", "kind": "bool"}, {"name": "Blink", "kind": "bool"}],
                 "layers": [
                     {"name": "Base", "states": [{"name": "Idle"}, {"name": "Dove_Flying", "clip": "anim/dove/fly"}]},
                     {"name": "Shown", "states": [
                         {"name": "Shown", "transitions": [{"to": "Hidden", "conditions": [when("isShown", "false")]}]},
                         {"name": "Hidden", "clip": "anim/pickup/hidden"}]},
                     {"name": "Moves", "states": [
                         {"name": "Idle", "transitions": [{"to": "Boing", "conditions": [when("Boing")]},
                                                          {"to": "Glow", "conditions": [when("isActive")]}]},
                         {"name": "Glow", "clip": "anim/pickup/glow", "transitions": [{"to": "Boing", "conditions": [when("Boing")]}]},
                         {"name": "Boing", "clip": "anim/pickup/boing"},
                         {"name": "Dove_FlyAway", "clip": "anim/dove/away"}]}]})
    dove = dict(recs[-1])
    dove["id"] = "anim/dove"
    dove["layers"] = recs[-1]["layers"] + [
                     {"name": "Blink", "states": [
                         {"name": "Open", "clip": "anim/dove/open", "transitions": [{"to": "Shut", "conditions": [when("Blink")]}]},
                         {"name": "Shut", "clip": "anim/dove/blink", "transitions": [{"to": "Open", "conditions": [when("Blink", "false")]}]}]}]
    recs.append(dove)
    # Interactables glow while "isActive"; solved ones stop.
    recs.append(clip("anim/active/pulse", 1.2, loop=True, curves=[{"path": "Look", "property": "localScale.x", "keys": [[0, 1], [0.6, 1.08], [1.2, 1]]},
                                                                  {"path": "Look", "property": "localScale.y", "keys": [[0, 1], [0.6, 1.08], [1.2, 1]]}]))
    recs.append(clip("anim/rat/free", 1.5, curves=[{"path": "Look/Rat", "property": "localPosition.x", "keys": [[0, 0], [1.4, 8]]},
                                                   {"path": "Look/Cage", "property": "localPosition.y", "keys": [[0, 0], [0.5, 3]]}]))
    recs.append(clip("anim/rat/canfree", 0.2, events=[{"time": 0.1, "function": "SetCanFreeRat", "int": 1}]))
    recs.append(controller("anim/interactable", [("isActive", "bool")], [
        {"name": "Idle", "transitions": [{"to": "Active", "conditions": [when("isActive")]}]},
        {"name": "Active", "clip": "anim/active/pulse", "transitions": [{"to": "Idle", "conditions": [when("isActive", "false")]}]}]))
    recs.append(controller("anim/rat", [("isActive", "bool")], [
        {"name": "Trapped", "transitions": [{"to": "Freeable", "conditions": [when("isActive")]}]},
        {"name": "Freeable", "clip": "anim/rat/canfree", "transitions": [{"to": "Free", "conditions": [when("isActive", "false")]}]},
        {"name": "Free", "clip": "anim/rat/free"}]))
    recs.append(controller("anim/lock", [("isActive", "bool", True)], [{"name": "Idle"}]))
    # Panels of minigames slide in while "isShown"; hiding takes 0.3 s.
    recs.append(clip("anim/panel/in", 0.3, curves=[{"path": "", "property": "localScale.x", "keys": [[0, 0.6], [0.3, 1]]},
                                                   {"path": "", "property": "localScale.y", "keys": [[0, 0.6], [0.3, 1]]}]))
    recs.append(clip("anim/panel/out", 0.3, curves=[{"path": "", "property": "localScale.x", "keys": [[0, 1], [0.3, 0.2]]},
                                                    {"path": "", "property": "localScale.y", "keys": [[0, 1], [0.3, 0.2]]}]))
    recs.append(controller("anim/minigame", [("isShown", "bool")], [
        {"name": "Hidden", "transitions": [{"to": "Shown", "conditions": [when("isShown")]}]},
        {"name": "Shown", "clip": "anim/panel/in", "transitions": [{"to": "Hiding", "conditions": [when("isShown", "false")]}]},
        {"name": "Hiding", "clip": "anim/panel/out", "transitions": [{"to": "Hidden", "exitTime": 1}]}]))
    recs.append(clip("anim/bill/hide", 0.3, curves=[{"path": "", "property": "localScale.x", "keys": [[0, 1], [0.3, 0]]}]))
    recs.append(controller("anim/bill", [("isShown", "bool")], [
        {"name": "Shown", "transitions": [{"to": "Hidden", "conditions": [when("isShown", "false")]}]},
        {"name": "Hidden", "clip": "anim/bill/hide"}]))
    recs.append(clip("anim/bone/idle", 1, loop=True))
    recs.append(clip("anim/bone/shake", 0.3, events=[{"time": 0.3, "function": "OnShakeEnd"}],
                     curves=[{"path": "", "property": "localRotation.z", "keys": [[0, 0], [0.08, 12], [0.16, -12], [0.3, 0]]}]))
    recs.append(clip("anim/bone/vanish", 0.3, events=[{"time": 0.3, "function": "OnDisappearEnd"}],
                     curves=[{"path": "", "property": "localScale.x", "keys": [[0, 1], [0.3, 0]]},
                             {"path": "", "property": "localScale.y", "keys": [[0, 1], [0.3, 0]]}]))
    recs.append({"type": "AnimatorController", "id": "anim/bonepiece",
                 "parameters": [{"name": "Shake", "kind": "trigger"}, {"name": "ToDisappear", "kind": "bool"}],
                 "layers": [{"name": "Base", "states": [
                     {"name": "Idle", "clip": "anim/bone/idle"},
                     {"name": "Shaking", "clip": "anim/bone/shake", "transitions": [
                         {"to": "Vanish", "exitTime": 1, "conditions": [when("ToDisappear")]},
                         {"to": "Idle", "exitTime": 1, "conditions": [when("ToDisappear", "false")]}]},
                     {"name": "Vanish", "clip": "anim/bone/vanish"}],
                     "anyState": [{"to": "Shaking", "toSelf": True, "conditions": [when("Shake")]}]}]})
    recs.append(controller("anim/pants", [("Deactivated", "bool")], [{"name": "Idle"}]))
    # Sprites of props.
    recs += [
        sprite("prop/bulb_on", [1.2, 1.6], [R([0, 0.7], [0.05, 0.4], INK, False), RR([0, 0.4], [0.4, 0.3], GREY, 0.05),
                                            C([0, 0], 0.4, YELLOW), C([0, 0], 0.7, alpha(YELLOW, 0.25), False)]),
        sprite("prop/bulb_off", [1.2, 1.6], [R([0, 0.7], [0.05, 0.4], INK, False), RR([0, 0.4], [0.4, 0.3], GREY, 0.05),
                                             C([0, 0], 0.4, LIGHT_GREY)]),
        # Past the layout, like the backdrops, to a long phone's edges.
        sprite("prop/dark", [10.8, 19.2], [R([0, 0], [10.8, 25.0], [0.02, 0.02, 0.08, 0.82], False)]),
        sprite("prop/glow", [1.6, 1.6], [C([0, 0], 0.75, alpha(YELLOW, 0.35), False)]),
        sprite("prop/sandwich", [1.6, 1.0], [P([(-0.7, -0.3), (0.7, -0.3), (0, 0.35)], TAN), R([0, -0.2], [1.3, 0.12], [0.5, 0.7, 0.2, 1], w=0.03),
                                             C([-0.2, 0.0], 0.1, [0.5, 0.7, 0.2, 1], False), C([0.25, -0.05], 0.08, [0.5, 0.7, 0.2, 1], False),
                                             C([0.05, 0.05], 0.06, INK, False), C([0.2, 0.05], 0.06, INK, False)]),
        sprite("prop/cage", [2.0, 1.8], [R([0, -0.8], [1.8, 0.12], DARK_GREY)] + [R([x, 0], [0.06, 1.6], GREY, False) for x in (-0.8, -0.4, 0, 0.4, 0.8)] +
               [RR([0, 0.8], [1.8, 0.16], DARK_GREY, 0.05)]),
        sprite("prop/rat", [1.4, 0.9], [E([0, -0.1], [1.0, 0.55], GREY), C([0.5, 0.05], 0.22, GREY), C([0.45, 0.25], 0.1, PINK_(), w=0.03),
                                        C([0.6, 0.08], 0.04, INK, False), R([-0.7, -0.2], [0.5, 0.05], PINK_(), False, rot=20)]),
        sprite("prop/bowl", [1.2, 0.6], [P([(-0.5, 0.1), (0.5, 0.1), (0.3, -0.25), (-0.3, -0.25)], LIGHT_GREY), E([0, 0.1], [1.0, 0.2], [0.7, 0.6, 0.4, 1])]),
        sprite("prop/door", [2.6, 4.4], [RR([0, 0], [2.4, 4.2], [0.5, 0.3, 0.2, 1], 0.1), RR([0, 0.9], [1.8, 1.6], shade(BROWN, 1.1), 0.1),
                                         RR([0, -1.1], [1.8, 1.6], shade(BROWN, 1.1), 0.1), C([0.9, 0], 0.12, GOLD)]),
        sprite("prop/lock_neutral", [0.8, 0.6], [RR([0, 0], [0.7, 0.5], DARK_GREY, 0.06), R([0, 0], [0.5, 0.3], [0.2, 0.3, 0.2, 1], False)]),
        sprite("prop/lock_correct", [0.8, 0.6], [RR([0, 0], [0.7, 0.5], DARK_GREY, 0.06), R([0, 0], [0.5, 0.3], GREEN, False)]),
        sprite("prop/lock_wrong", [0.8, 0.6], [RR([0, 0], [0.7, 0.5], DARK_GREY, 0.06), R([0, 0], [0.5, 0.3], RED, False)]),
        sprite("prop/lamp", [0.5, 0.5], [C([0, 0], 0.2, RED)]),
        sprite("prop/note", [1.4, 1.0], [R([0, 0], [1.3, 0.9], YELLOW, rot=-6, w=0.04)]),
        sprite("prop/keypad", [5.2, 7.2], [RR([0, 0], [5.0, 7.0], DARK_GREY, 0.3), RR([0, 2.4], [4.2, 1.3], [0.1, 0.2, 0.1, 1], 0.1)]),
        sprite("prop/key_up", [1.1, 1.1], [RR([0, 0], [1.0, 1.0], LIGHT_GREY, 0.15)]),
        sprite("prop/key_down", [1.1, 1.1], [RR([0, -0.04], [0.96, 0.96], GREY, 0.15)]),
        sprite("prop/key_go", [3.1, 1.1], [RR([0, 0], [3.0, 1.0], GREEN, 0.2)]),
        sprite("prop/panel", [8.6, 8.0], [RR([0, 0], [8.4, 7.8], [0.95, 0.92, 0.85, 1], 0.4)]),
        sprite("prop/bonepiece", [1.6, 1.0], [R([0, 0], [1.0, 0.36], WHITE, w=0.05), C([-0.55, 0.14], 0.22, WHITE), C([-0.55, -0.14], 0.22, WHITE),
                                              C([0.55, 0.14], 0.22, WHITE), C([0.55, -0.14], 0.22, WHITE)]),
        sprite("prop/keyshape", [3.0, 1.2], [C([-1.0, 0], 0.45, alpha(GOLD, 0.5), False), R([0.3, 0], [2.2, 0.3], alpha(GOLD, 0.5), False)]),
        sprite("prop/pants", [2.4, 2.6], [RR([0, 0.9], [2.2, 0.6], [0.4, 0.35, 0.3, 1], 0.1), R([-0.55, -0.3], [1.0, 2.1], [0.4, 0.35, 0.3, 1]),
                                          R([0.55, -0.3], [1.0, 2.1], [0.4, 0.35, 0.3, 1]), R([0.5, 0.2], [0.35, 0.3], [0.65, 0.5, 0.3, 1], w=0.03)]),
        sprite("prop/goal", [3.0, 0.6], [RR([0, 0], [2.8, 0.3], alpha(GREEN, 0.6), 0.1, False), P([(-0.2, 0.4), (0.2, 0.4), (0, 0.1)], GREEN, False)]),
        sprite("prop/taser_open", [5.0, 2.6], [RR([0, 0], [4.8, 2.4], YELLOW, 0.3), RR([-0.7, 0], [3.0, 1.6], DARK_GREY, 0.1),
                                               R([2.1, 0.5], [0.4, 0.25], GREY), R([2.1, -0.5], [0.4, 0.25], GREY)]),
        sprite("prop/slot", [1.0, 1.6], [RR([0, 0], [0.8, 1.4], alpha(WHITE, 0.25), 0.1, [1, 1, 1, 0.6], w=0.04)]),
        sprite("prop/lid", [3.4, 1.9], [RR([0, 0], [3.2, 1.7], shade(YELLOW, 0.85), 0.15), R([0, 0], [2.4, 0.1], INK, False)]),
        sprite("prop/lidslot", [3.4, 1.9], [RR([0, 0], [3.2, 1.7], alpha(WHITE, 0.2), 0.15, [1, 1, 1, 0.6], w=0.04)]),
        sprite("prop/buzz", [5.0, 3.0], [P([(-2.4, 0.2), (-1.2, 1.2), (-0.6, 0.2), (0.4, 1.3), (1.0, 0.1), (2.4, 1.0), (1.2, -0.6), (0.4, 0.3), (-0.4, -0.8), (-1.2, 0.4)], CYAN)]),
        sprite("prop/wallet_open", [5.4, 3.2], [RR([0, 0], [5.2, 3.0], BROWN, 0.3), RR([0, -0.4], [4.6, 1.8], DARK_BROWN, 0.2)]),
        sprite("prop/bill", [3.8, 1.8], [R([0, 0], [3.6, 1.6], MONEY), C([0, 0], 0.5, shade(MONEY, 0.75), w=0.04), R([-1.3, 0.5], [0.5, 0.2], shade(MONEY, 0.75), False),
                                         R([1.3, -0.5], [0.5, 0.2], shade(MONEY, 0.75), False)]),
        sprite("prop/coin", [0.5, 0.5], [C([0, 0], 0.22, GOLD, w=0.03)]),
        sprite("prop/wallet_front", [5.4, 2.0], [RR([0, 0], [5.2, 1.8], shade(BROWN, 1.15), 0.25), C([1.8, 0.3], 0.15, GOLD)]),
        sprite("prop/dovelid", [1, 1], [E([0.28, 0.18], [0.12, 0.1], WHITE, False)]),
        sprite("prop/shelf_taser", [1.6, 1.0], [RR([0, -0.3], [1.5, 0.3], GREY, 0.05)]),
        sprite("prop/tee_line", [6.0, 1.0], [R([0, 0.3], [6.0, 0.04], INK, False)]),
    ]
    return recs


def PINK_():
    return [1, 0.6, 0.7, 1]


# ---------------------------------------------------------------------------
# Pickups.

def _pickup(name, item, position, kind="ItemPickUp", order=45, interactable=True, hide=True, active=None, extra=None,
           size=(1.4, 1.4), look_scale=1.4, look_sprite=None):
    fields = {"item": "item/" + item if item else None, "interactable": interactable, "hideWhenPicked": hide}
    if look_sprite is None:
        fields["spriteRenderer"] = "./Look"
    fields = {k: v for k, v in fields.items() if v is not None}
    fields.update(extra or {})
    look = obj("Look", [sprite_renderer(look_sprite or "icon/" + (item or "battery"), order)], scale=[look_scale, look_scale, 1])
    return obj(name, [comp("BoxCollider2D", size=list(size)), comp("Animator", controller="anim/pickup"), comp(kind, **fields)],
               [look], position=position, active=active)


def _dove(name, position, order=45):
    look = obj("Look", [sprite_renderer("icon/dove", order)], [obj("Lid", [sprite_renderer("prop/dovelid", order + 1)], active=False)],
               scale=[1.6, 1.6, 1])
    return obj(name, [comp("BoxCollider2D", size=[1.6, 1.4]), comp("Animator", controller="anim/dove"),
                      comp("ItemPickUpPidgeon", item="item/dove", interactable=True, spriteRenderer="./Look"), comp("DoveBlink")],
               [look], position=position)


# ---------------------------------------------------------------------------
# Tappable scene objects.

# `label` is what a screen reader says for the object while it takes taps.
def _lightbulb(name, position, darkness, glowing, order=50, label="Light bulb", done_in_dark=None):
    """`done_in_dark`: hints that ask for the dark, gone once it is."""
    fields = dict(itemsHiddenInTheDark=done_in_dark) if done_in_dark else {}
    return obj(name, [comp("BoxCollider2D", size=[1.4, 1.8]), comp("SpriteRenderer", sprite="prop/bulb_on", sortingOrder=order),
                      comp("Lightbulb", lightbulb=".", lightbulbOnSprite="prop/bulb_on", lightbulbOffSprite="prop/bulb_off",
                           darkness=darkness, itemsVisibleInTheDark=glowing, accessibleLabel=label, **fields)], position=position)


def _rotten_food(name, position, comment, order=44, label="Sandwich"):
    return obj(name, [comp("BoxCollider2D", size=[1.8, 1.2]), comp("Animator", controller="anim/interactable"),
                      comp("RottenFood", cooldownTimer=1.0, rottenFoodComment=comment, accessibleLabel=label)],
               [obj("Look", [sprite_renderer("prop/sandwich", order)])], position=position)


def _trapped_rat(name, position, cant, meal, order=44, label="Trapped rat"):
    return obj(name, [comp("BoxCollider2D", size=[2.2, 2.0]), comp("Animator", controller="anim/rat"),
                      comp("TrappedRat", cooldownTimer=0.6, cantFreeRat=cant, boneMeal=meal, foodAnim="./Look/Bowl",
                           accessibleLabel=label)],
               [obj("Look", children=[obj("Rat", [sprite_renderer("prop/rat", order)], position=[0, -0.4]),
                                      obj("Cage", [sprite_renderer("prop/cage", order + 1)]),
                                      obj("Bowl", [sprite_renderer("prop/bowl", order), comp("Animator", controller="anim/interactable")], position=[1.6, -0.7])])],
               position=position)


# ---------------------------------------------------------------------------
# Minigames. Positions are world units of the level.

def keypad(level_root, name, code, order=100):
    """The door's keypad: element 0 of the level's minigames."""
    keys = []
    for d in range(10):
        x = -1.4 + (d - 1) % 3 * 1.4 if d else -1.4
        y = 1.0 - (d - 1) // 3 * 1.3 if d else -2.9
        keys.append(obj("K%d" % d, [comp("BoxCollider2D", size=[1.1, 1.1]), comp("SpriteRenderer", sprite="prop/key_up", sortingOrder=order + 2),
                                    comp("LockMinigameButton", upSprite="prop/key_up", pressedSprite="prop/key_down",
                                         actionsWhenPressed=[{"target": "%s/Pad" % level_root, "component": "LockMinigame", "op": "AddNumber", "argument": d}])],
                        [obj("Digit", [comp("Text", text=str(d), fontSize=7, color=[0, 0, 0, 1], alignment="center", sortingOrder=order + 3)])],
                        position=[x, y]))
    keys.append(obj("Unlock", [comp("BoxCollider2D", size=[2.5, 1.1]), comp("SpriteRenderer", sprite="prop/key_go", sortingOrder=order + 2),
                               comp("LockMinigameButton", upSprite="prop/key_go", pressedSprite="prop/key_go",
                                    actionsWhenPressed=[{"target": "%s/Pad" % level_root, "component": "LockMinigame", "op": "PressUnlock"}])],
                    [obj("Label", [comp("Text", text="OPEN", fontSize=6, color=[1, 1, 1, 1], alignment="center", sortingOrder=order + 3)])],
                    position=[0.7, -2.9], scale=[0.8, 1, 1]))
    return obj(name, [comp("Animator", controller="anim/minigame")], [
        obj("Pad", [comp("SpriteRenderer", sprite="prop/keypad", sortingOrder=order + 1),
                    comp("LockMinigame", resultScreen="%s/Pad/Screen" % level_root, rightAnswer=code)],
            [obj("Screen", [comp("Text", text="____", fontSize=10, color=[0, 1, 0, 1], alignment="center", sortingOrder=order + 3)], position=[0, 2.4])] + keys)],
        position=[0, 0.5], active=False)


def _door(name, keypad_path, position, order=8):
    return obj(name, [comp("BoxCollider2D", size=[2.4, 4.2]), comp("SpriteRenderer", sprite="prop/door", sortingOrder=order),
                      comp("Animator", controller="anim/lock"),
                      comp("DoorLock", lockMinigameParent=keypad_path, lockDigits="./Digits", lightBulb="./Lamp",
                           neutralIcon="prop/lock_neutral", correctIcon="prop/lock_correct", wrongIcon="prop/lock_wrong",
                           actions=[[]])],
               [obj("Digits", [sprite_renderer("prop/lock_neutral", order + 1)], position=[0.7, 0.4]),
                obj("Lamp", [sprite_renderer("prop/lamp", order + 1), comp("Animator", controller="anim/lock")], position=[0.7, 0.9])],
               position=position)


def bone_game(root, name, post, order=100):
    parts = [obj("Piece%d" % i, [comp("BoxCollider2D", size=[1.6, 1.0]), comp("Animator", controller="anim/bonepiece"),
                                 comp("SpriteRenderer", sprite="prop/bonepiece", sortingOrder=order + 2), comp("BonePart")],
                 position=[x, y], scale=[1.4, 1.4, 1]) for i, (x, y) in enumerate([(-2.0, 1.2), (2.0, 1.2), (0, -1.4)])]
    return obj(name, [comp("Animator", controller="anim/minigame")], [
        obj("Panel", [sprite_renderer("prop/panel", order)]),
        obj("Shape", [sprite_renderer("prop/keyshape", order + 1)], position=[0, 0], scale=[1.6, 1.6, 1]),
        obj("Key", [comp("BoneKeyMinigame", partsCount=3, postBoneScriptable=post)], parts)], position=[0, 1.0], active=False)


def pants_game(root, name, order=100):
    return obj(name, children=[
        obj("Goal", [sprite_renderer("prop/goal", order)], position=[0, -4.5]),
        obj("Pants", [comp("BoxCollider2D", size=[2.4, 2.6]), comp("Animator", controller="anim/pants"),
                      comp("SpriteRenderer", sprite="prop/pants", sortingOrder=order + 1),
                      comp("PullPantsMinigame", goalPants="%s/%s/Goal" % (root, name), anmtr=".", percentageToWin=0.3)],
            position=[0, 1.5], scale=[1.3, 1.3, 1])], active=False)


def taser_game(root, name, order=100):
    base = "%s/%s" % (root, name)
    def piece(n, at, slot, lid=False, spr="icon/battery", scale=1.5):
        return obj(n, [comp("Rigidbody2D"), comp("BoxCollider2D", enabled=False, size=[1.0, 1.2] if not lid else [3.2, 1.7]),
                       comp("SpriteRenderer", sprite=spr, sortingOrder=order + 4),
                       comp("TaserBatteries", rbody=".", speed=80, limitZ=10, myMinigame=base, target=base + "/" + slot,
                            neededDistance=0.8, imLid=lid)], position=at, scale=[scale, scale, 1] if not lid else None)
    return obj(name, [comp("Animator", controller="anim/minigame"),
                      comp("TaserMinigame", batteries=[base + "/Battery1", base + "/Battery2"], lid=base + "/Lid", electricBuzz=base + "/Buzz")], [
        obj("Body", [sprite_renderer("prop/taser_open", order + 1)], position=[0, 2.0], scale=[1.4, 1.4, 1]),
        obj("Slot1", [sprite_renderer("prop/slot", order + 2)], position=[-1.8, 2.0]),
        obj("Slot2", [sprite_renderer("prop/slot", order + 2)], position=[0.4, 2.0]),
        obj("LidSlot", [sprite_renderer("prop/lidslot", order + 2)], position=[-0.8, 2.0]),
        obj("Buzz", [sprite_renderer("prop/buzz", order + 6)], position=[0, 2.0], active=False),
        # The pieces lie just under the open taser, on the dimming, not on anyone's legs.
        piece("Battery1", [-2.8, 0.0], "Slot1"), piece("Battery2", [-0.6, 0.0], "Slot2"),
        piece("Lid", [2.4, -0.1], "LidSlot", lid=True, spr="prop/lid")], active=False)


def wallet_game(root, name, order=100):
    base = "%s/%s" % (root, name)
    def bill(n, dx):
        return obj(n, [comp("Animator", controller="anim/bill"), comp("Rigidbody2D"), comp("BoxCollider2D", size=[3.6, 1.6]),
                       comp("SpriteRenderer", sprite="prop/bill", sortingOrder=order + 2 + int(dx * 10)),
                       comp("WalletBill", rbody=".", speed=80, limitZ=10, myMinigame=base, completeOffset=0.8,
                            startingPos=[0, 0, 0], limitsY=[0, 4])], position=[0, 0])
    return obj(name, [comp("Animator", controller="anim/minigame"),
                      comp("WalletMinigame", bills=[base + "/Bills/A", base + "/Bills/B", base + "/Bills/C"],
                           particleEmmiter=base + "/Fx", reminder=base + "/Reminder")], [
        obj("Back", [sprite_renderer("prop/wallet_open", order)], position=[0, -1.0], scale=[1.2, 1.2, 1]),
        obj("Bills", children=[bill("A", 0.3), bill("B", 0.2), bill("C", 0.1)]),
        obj("Front", [sprite_renderer("prop/wallet_front", order + 8)], position=[0, -1.6], scale=[1.2, 1.2, 1]),
        obj("Fx", [comp("RewardParticles2D", particleTemplate="fx/coin", parent=base + "/Fx", quantity=[6, 9],
                        startRotation=[0, 360], startSpeed=[0.1, 0.3], rotationSpeed=[-180, 180], lifetime=[0.9, 1.2],
                        willSend=True, sendDelay=[0.3, 0.5], elipseSize=[1, 0.6])], position=[0, 2.0]),
        obj("Reminder", [comp("Reminder", delay=3, reminder=base + "/Reminder/Hint")],
            [obj("Hint", [comp("Text", text="Pull the next bill up!", fontSize=6, color=[1, 1, 1, 1], alignment="center", sortingOrder=order + 9)],
                 position=[0, 5.0], active=False)])], position=[0, -1.5], active=False)


def coin_template():
    return {"template": "fx/coin", "root": obj("Coin", [comp("SpriteRenderer", sprite="prop/coin", sortingOrder=120),
                                                        comp("RewardParticle", spriteRenderer=".")])}


# ---------------------------------------------------------------------------
# Hints on the level's hint canvas (reference layout, origin at the centre).

HINT_INK = [1, 1, 1, 1]
HINT_BACK = [0.07, 0.07, 0.09, 0.88]  # white on this reads on every backdrop


def hint_label(name, pos, text, size=54):
    """A hint's words on a dark pill sized to them, smaller type for long ones."""
    while size > 36 and len(text) * size * 0.56 + 80 > 960:
        size -= 2
    width = int(len(text) * size * 0.56) + 80
    return obj(name, [rect(pos=pos, size=[width, size + 36])], [
        obj("Back", [fill_rect(), comp("Image", sprite="ui/round", color=HINT_BACK, raycastTarget=False)]),
        obj("Text", [fill_rect(), comp("Text", text=text, fontSize=size, color=HINT_INK, alignment="center")])])


def _tap_hint(name, at, text, label_at=(0, 130)):
    """A hand tapping at `at`; the words above it unless `label_at` (from `at`) says otherwise."""
    return obj(name, [rect(pos=at, size=[300, 300])], [
        obj("Hand", [rect(pos=[40, -90], size=[150, 150]), comp("Image", sprite="ui/hand", raycastTarget=False)]),
        hint_label("Label", list(label_at), text)],
        active=False)


def _drag_hint(name, kind, target, text=None):
    """A hand that glides from an inventory slot to `target`. Without words:
    the drag reminders of the HUD say them."""
    kids = [obj("From", [rect(pos=[0, -850], size=[10, 10])]),
            obj("To", [rect(pos=target, size=[10, 10])]),
            obj("Hand", [rect(pos=[0, -850], size=[150, 150]), comp("Image", sprite="ui/hand", color=[1, 1, 1, 0], raycastTarget=False)])]
    if text:
        kids.append(hint_label("Label", [0, -600], text))
    return obj(name, [rect(size=[10, 10]), comp(kind, image="./Hand", elementTransform="./Hand", origin="./From", target="./To")], kids,
               active=False)


def hints(children):
    return obj("Hints", [comp("Canvas", sortingOrder=8)], children)


# ---------------------------------------------------------------------------
# What levels write: library placements. Each library template is the same
# builder with orders from 0 and nothing that points outside it.

def pickup(name, item, position, kind="ItemPickUp", order=45, interactable=True, hide=True, active=None, extra=None,
           size=(1.4, 1.4), look_scale=1.4, look_sprite=None):
    root = _pickup(name, item, position, kind, order, interactable, hide, active, extra, size, look_scale, look_sprite)
    lib = _pickup("Pickup", None, [0, 0], order=0)
    lib["components"] = lib["components"][:-1]  # the kind of pickup is the level's
    return library.placeable(root, "prop/Pickup", lib, order)


def dove(name, position, order=45):
    return library.placeable(_dove(name, position, order), "prop/Dove", _dove("Dove", [0, 0], 0), order)


def lightbulb(name, position, darkness, glowing, order=50, label="Light bulb", done_in_dark=None):
    return library.placeable(_lightbulb(name, position, darkness, glowing, order, label, done_in_dark), "prop/Lightbulb",
                             _lightbulb("Lightbulb", [0, 0], None, [], 0), order)


def rotten_food(name, position, comment, order=44, label="Sandwich"):
    return library.placeable(_rotten_food(name, position, comment, order, label), "prop/RottenFood",
                             _rotten_food("Food", [0, 0], None, 0), order)


def trapped_rat(name, position, cant, meal, order=44, label="Trapped rat"):
    return library.placeable(_trapped_rat(name, position, cant, meal, order, label), "prop/TrappedRat",
                             _trapped_rat("Rat", [0, 0], None, None, 0), order)


def door(name, keypad_path, position, order=8):
    return library.placeable(_door(name, keypad_path, position, order), "prop/Door", _door("Door", None, [0, 0], 0), order)


def tap_hint(name, at, text, label_at=(0, 130)):
    return library.placeable(_tap_hint(name, at, text, label_at), "hint/Tap", _tap_hint("Tap", [0, 0], "Tap here"))


def drag_hint(name, kind, target, text=None):
    lib = _drag_hint("Drag", kind, [0, 0])
    lib["components"] = lib["components"][:-1]  # the kind of drag is the level's
    return library.placeable(_drag_hint(name, kind, target, text), "hint/Drag", lib)
