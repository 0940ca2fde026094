#!/usr/bin/env python3
"""Writes the story's content files from scripts/story/story/*.py.

    python3 scripts/story/generate.py [CONTENT_DIR]

Deterministic: the same sources give byte-identical files (sorted keys;
records one to a line; templates one object, component or override to a
line). Files it writes are overwritten, so edit the sources, not the JSON.
What levels share is written once under library/ and placed by the levels
(story/library.py). The scene keeps everything but the few fields named in
patch_scene(), which are rewritten in place.
"""
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree free of caches
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from story import art, cast, levels, library, people, props  # noqa: E402
from story.lib import clip, comp, controller, fill_rect, obj, rect, when  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))


def whole(v):
    """Numbers that are whole written without ".0"."""
    if isinstance(v, float) and v.is_integer():
        return int(v)
    if isinstance(v, list):
        return [whole(x) for x in v]
    if isinstance(v, dict):
        return {k: whole(x) for k, x in v.items()}
    return v


def compact(v):
    return json.dumps(whole(v), sort_keys=True, ensure_ascii=False, separators=(",", ":"))


def node_text(o, col=0):
    """An object node: its own keys on one line, then its children, its
    components and its overrides one to a line. Children stay before
    components, the order in which they are built. `col`: where it starts."""
    line = compact(o)
    if len(line) + col <= 160:
        return line
    pad = "\n" + " " * (col + 1)
    parts = [compact({k: v})[1:-1] for k, v in sorted(o.items()) if k not in ("children", "components", "set")]
    if "children" in o:
        parts.append('"children":[' + ",".join(pad + " " + node_text(c, col + 2) for c in o["children"]) + "]")
    if "components" in o:
        parts.append('"components":[' + ",".join(pad + " " + compact(c) for c in o["components"]) + "]")
    if "set" in o:
        parts.append('"set":{' + ",".join(pad + " " + compact({k: v})[1:-1] for k, v in sorted(o["set"].items())) + "}")
    return "{" + ("," + pad).join(parts) + "}"


def document_text(data):
    if "records" in data:
        return '{"records":[\n' + ",\n".join(compact(r) for r in data["records"]) + "\n]}\n"
    if "template" in data:
        return '{"template":%s,"root":\n%s}\n' % (compact(data["template"]), node_text(data["root"]))
    return json.dumps(data, indent=2, sort_keys=True, ensure_ascii=False) + "\n"


WRITTEN = set()


def write(root, rel, data):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(document_text(data))
    WRITTEN.add(os.path.normpath(path))


def records(items):
    ids = set()
    for r in items:
        if r["id"] in ids:
            raise ValueError("record id twice: " + r["id"])
        ids.add(r["id"])
    return {"records": items}


def character_records():
    recs = [controller("anim/character", [("Recoil", "trigger"), ("Slap", "trigger"), ("Trade", "trigger")], [
        {"name": "Idle", "clip": "anim/character/idle"},
        {"name": "Recoil", "clip": "anim/character/recoil", "transitions": [{"to": "Idle", "exitTime": 1}]}],
        any_state=[{"to": "Recoil", "conditions": [when("Recoil")]}])]
    recs.append(clip("anim/character/idle", 2.0, loop=True, curves=[{"path": "Body", "property": "localScale.y", "keys": [[0, 1], [1, 1.015], [2, 1]]}]))
    recs.append(clip("anim/character/recoil", 0.5, curves=[{"path": "", "property": "localRotation.z", "keys": [[0, 0], [0.1, -8], [0.3, 6], [0.5, 0]]}]))
    recs += cast.hero_sprites()
    recs += people.people_sprites()
    return recs


def _thumb(x, up):
    """A fist with its thumb up (up=1) or down (up=-1)."""
    skin = [1, 0.85, 0.7, 1]
    return [art.RR([x, -0.05 * up], [0.42, 0.36], skin, 0.1, w=0.03), art.RR([x - 0.08, 0.22 * up], [0.13, 0.3], skin, 0.06, w=0.03),
            art.R([x + 0.21, -0.05 * up], [0.08, 0.3], art.BLUE, w=0.02)]


def ui_records():
    hand = [art.E([0, -0.1], [0.55, 0.6], [1, 0.9, 0.8, 1]), art.RR([-0.05, 0.3], [0.2, 0.55], [1, 0.9, 0.8, 1], 0.1),
            art.RR([0.12, 0.05], [0.17, 0.3], [1, 0.9, 0.8, 1], 0.08)]
    recs = [
        art.sprite("ui/hand", [1, 1], hand),
        art.sprite("ui/thumb_up", [2, 1], _thumb(-0.5, 1) + _thumb(0.5, 1)),
        art.sprite("ui/thumb_down", [2, 1], _thumb(-0.5, -1) + _thumb(0.5, -1)),
        art.sprite("ui/confetti", [3, 1], [art.R([-1.4 + 0.2 * i, 0.35 * ((i * 7) % 5 - 2) / 2], [0.08, 0.16],
                                                 [art.RED, art.YELLOW, art.BLUE, art.GREEN, art.PINK][i % 5], False, rot=(i * 37) % 180)
                                          for i in range(15)]),
        clip("anim/hands/up", 0.01, curves=[{"path": "Panel/Up", "property": "active", "keys": [[0, 1]]},
                                            {"path": "Panel/Down", "property": "active", "keys": [[0, 0]]}]),
        clip("anim/hands/down", 0.01, curves=[{"path": "Panel/Up", "property": "active", "keys": [[0, 0]]},
                                              {"path": "Panel/Down", "property": "active", "keys": [[0, 1]]}]),
        art.sprite("ui/dim", [12, 22], [art.R([0, 0], [12, 26], [0, 0, 0, 0.55], False)]),
        art.sprite("ui/dot", [1, 1], [art.C([0, 0], 0.5, art.WHITE, False)]),
        art.sprite("ui/spike", [1, 1], [art.P([(-0.35, 0.5), (0.35, 0.5), (0, -0.45)], art.WHITE, False)]),
        clip("anim/balloon/speech", 0.01, curves=[{"path": "Panel/Thought", "property": "active", "keys": [[0, 0]]},
                                                   {"path": "Panel/Spike", "property": "active", "keys": [[0, 1]]}
                                                   ]),
        clip("anim/balloon/thought", 0.01, curves=[{"path": "Panel/Thought", "property": "active", "keys": [[0, 1]]},
                                                    {"path": "Panel/Spike", "property": "active", "keys": [[0, 0]]}]),
        clip("anim/reminder/one", 0.01, curves=[{"path": "One", "property": "active", "keys": [[0, 1]]}, {"path": "Two", "property": "active", "keys": [[0, 0]]}]),
        clip("anim/reminder/two", 0.01, curves=[{"path": "One", "property": "active", "keys": [[0, 0]]}, {"path": "Two", "property": "active", "keys": [[0, 1]]}]),
        controller("anim/reminder", [("OptionChosen", "bool")], [
            {"name": "Two", "clip": "anim/reminder/two", "transitions": [{"to": "One", "conditions": [when("OptionChosen")]}]},
            {"name": "One", "clip": "anim/reminder/one", "transitions": [{"to": "Two", "conditions": [when("OptionChosen", "false")]}]}]),
    ]
    return recs


def reminder(name, text, delay, pos, anmtr=False, second=None):
    label = lambda n, t, active=True: dict(props.hint_label(n, [0, 0], t, size=56), active=active)
    kids = [label("One", text)] if not second else [label("One", second), label("Two", text)]
    hint = obj("Hint", [rect(pos=pos, size=[900, 200])] + ([comp("Animator", controller="anim/reminder")] if anmtr else []), kids, active=False)
    return obj(name, [rect(size=[10, 10]), comp("Reminder", delay=delay, reminder="./Hint", anmtr="./Hint" if anmtr else None)], [hint])


def patch_scene(path, level_ids):
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)

    def walk(o):
        yield o
        for c in o.get("children", []):
            yield from walk(c)

    for top in scene["objects"]:
        for o in walk(top):
            for c in o.get("components", []):
                if c["type"] == "LevelManager":
                    c["rootLevels"] = level_ids
                    c["policeDepartment"] = "police_department"
                elif c["type"] == "Inventory":
                    c["allItems"] = ["item/" + k for k in props.ITEM_ORDER]
                elif c["type"] == "GameplayWindow":
                    c["lightFade"] = "LightFade"
                    c["reminder"] = "./OptionsReminder"
                    c["inventoryReminder_Wallet"] = "./WalletReminder"
                    c["inventoryReminder_Chips"] = "./ChipsReminder"
            # Once-only migrations of older scenes: later hand edits stay.
            if o["name"] == "Confetti" and any(c["type"] == "Text" for c in o["components"]):
                o["components"] = [c for c in o["components"] if c["type"] not in ("Text", "Image")] + [
                    comp("Image", sprite="ui/confetti", raycastTarget=False)]
            if o["name"] == "Hands" and any(c["type"] == "Text" for c in o["children"][0]["components"]):
                panel = o["children"][0]
                panel["components"] = [c for c in panel["components"] if c["type"] != "Text"]
                panel["children"] = [obj("Up", [fill_rect(), comp("Image", sprite="ui/thumb_up", raycastTarget=False)]),
                                     obj("Down", [fill_rect(), comp("Image", sprite="ui/thumb_down", raycastTarget=False)], active=False)]
            if o["name"] == "HUD":
                kids = [k for k in o.get("children", []) if k["name"] not in ("OptionsReminder", "WalletReminder", "ChipsReminder")]
                kids += [reminder("OptionsReminder", "Pick one!", 6, [0, 90], anmtr=True, second="Tap the picture!"),
                         reminder("WalletReminder", "Drag the wallet onto Vinnie!", 5, [0, -560]),
                         reminder("ChipsReminder", "Open the chips: drag them onto Vinnie!", 5, [0, -560])]
                o["children"] = kids
    # The dimming behind minigames lies in the world, over every character's
    # parts (sorting orders up to 80) and under the minigames' pieces (100 on),
    # which a dimming layer on the interface would cover too.
    scene["objects"] = [o for o in scene["objects"] if o["name"] != "LightFade"] + [
        obj("LightFade", [comp("Animator", controller="anim/window")],
            [obj("Panel", [comp("SpriteRenderer", sprite="ui/dim", sortingOrder=90)], active=False)])]
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=2, sort_keys=True, ensure_ascii=False) + "\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else CONTENT
    built = [make() for make in levels.LEVELS]
    write(root, "story/characters.json", records(character_records()))
    write(root, "story/items.json", records(props.item_records() + art.item_sprites()))
    write(root, "story/options.json", records(art.option_sprites()))
    write(root, "story/scenery.json", records(art.scenery_sprites()))
    write(root, "story/props.json", records(props.prop_records()))
    write(root, "story/police_department.json", records(people.hub_records()))
    write(root, "ui/story_ui.json", records(ui_records()))
    for tid, t in props.drag_templates().items():
        write(root, "items/%s.json" % tid.replace("drag/", "drag_"), t)
    write(root, "items/coin.json", props.coin_template())
    for L in built:
        write(root, "levels/%s.json" % L.id, L.template())
        write(root, "story/%s.json" % L.id, records(L.all_records()))
    write(root, "hub/police_department.json", people.hub_template())
    for tid in library.written():
        write(root, library.file_name(tid), library.template(tid))
    # The library holds what the levels place, and nothing stale.
    for folder, _, names in os.walk(os.path.join(root, "library")):
        for n in names:
            p = os.path.normpath(os.path.join(folder, n))
            if n.endswith(".json") and p not in WRITTEN:
                os.remove(p)
    for why in library.INLINE:
        print("generate: " + why, file=sys.stderr)
    old = os.path.join(root, "story", "records.json")
    if os.path.exists(old):
        os.remove(old)
    patch_scene(os.path.join(root, "scene.json"), [L.id for L in built])


if __name__ == "__main__":
    main()
