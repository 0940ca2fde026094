"""Building blocks of the story's content: scene objects, components,
animation controllers and the level timeline with its story beats.

Everything returns plain dicts and lists that generate.py writes as JSON.
"""

STEP = 0.1  # seconds between two timeline events


def obj(name, components=None, children=None, position=None, active=None, tag=None, scale=None, rotation=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(float(v), 4) for v in (list(position) + [0] * (3 - len(position)))]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = [float(v) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(kind, **fields):
    c = {"type": kind}
    c.update({k: v for k, v in fields.items() if v is not None})
    return c


def sprite_renderer(sprite, order, color=None):
    c = comp("SpriteRenderer", sprite=sprite, sortingOrder=order)
    if color is not None:
        c["color"] = color
    return c


def rect(anchor_min=(0.5, 0.5), anchor_max=(0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return comp("RectTransform", anchorMin=list(anchor_min), anchorMax=list(anchor_max), pivot=list(pivot),
                anchoredPosition=list(pos), sizeDelta=list(size))


def fill_rect():
    return rect((0, 0), (1, 1))


def controller(cid, params, states, default=None, any_state=None, extra_layers=None):
    """params: list of (name, kind[, default]); states: list of dicts."""
    ps = []
    for p in params:
        d = {"name": p[0], "kind": p[1]}
        if len(p) > 2:
            d["default"] = p[2]
        ps.append(d)
    layer = {"name": "Base", "states": states}
    if default:
        layer["defaultState"] = default
    if any_state:
        layer["anyState"] = any_state
    layers = [layer] + (extra_layers or [])
    return {"type": "AnimatorController", "id": cid, "parameters": ps, "layers": layers}


def clip(cid, length, events=None, curves=None, loop=None):
    c = {"type": "AnimationClip", "id": cid, "length": round(length, 4)}
    if loop is not None:
        c["loop"] = loop
    if curves:
        c["curves"] = curves
    if events is not None:
        c["events"] = events
    return c


def when(param, is_=None, value=None):
    c = {"parameter": param}
    if is_ is not None:
        c["is"] = is_
    if value is not None:
        c["value"] = value
    return c


# ---------------------------------------------------------------------------
# Story beats and the dialogue cursor.
#
# The level keeps one line cursor for the whole level: the n-th line of a
# level is entry n of whatever beat is current. Beats therefore get their
# lines placed at absolute cursor positions; the gaps hold empty entries.


class Beat:
    def __init__(self, bid, **fields):
        self.id = bid
        self.fields = fields
        self.lines = {}  # cursor index -> dialogue dict
        self.options = []

    def place(self, index, line):
        if index in self.lines and self.lines[index] != line:
            raise ValueError("%s: line %d placed twice: %r / %r" % (self.id, index, self.lines[index], line))
        self.lines[index] = line

    def option(self, tag, icon, right=True, money=0, nxt=None, save=None):
        o = {"tag": tag, "icon": icon, "isRight": right}
        if money:
            o["moneyReward"] = money
        if nxt is not None:
            o["nextLevel"] = nxt.id if isinstance(nxt, Beat) else nxt
        if save is not None:
            o["willSaveData"] = True
            o["saveDataName"] = save[0]
            o["savedData"] = save[1]
        self.options.append(o)
        return self

    def record(self):
        r = {"type": "ScriptableLevel", "id": self.id}
        r.update(self.fields)
        if self.lines:
            n = max(self.lines) + 1
            r["dialogues"] = [self.lines.get(i, {"dialogue": ""}) for i in range(n)]
        if self.options:
            r["optionSelections"] = {"options": self.options}
        return r


class Timeline:
    """A level's animator controller built from story states.

    Each state is a clip of events one STEP apart. A state knows the beat
    that is current while it plays and the cursor it starts at, so its
    lines land in that beat at the right index."""

    def __init__(self, level_id, params=()):
        self.level = level_id
        self.states = []
        self.clips = []
        self.params = [("Option", "int", -1), ("isRight", "bool"), ("Continue", "trigger")] + list(params)
        self.speakers = {}

    def state(self, name, beat, cursor):
        s = StoryState(self, name, beat, cursor)
        self.states.append(s)
        return s

    def records(self):
        out = []
        states = []
        for s in self.states:
            cid = "clip/l%s/%s" % (self.level[-2:], s.name)
            out.append(clip(cid, s.t + STEP, s.events, s.curves or None))
            st = {"name": s.name, "clip": cid}
            if s.transitions:
                st["transitions"] = s.transitions
            states.append(st)
        out.append(controller("l%s/timeline" % self.level[-2:], self.params, states, default=self.states[0].name))
        return out


class StoryState:
    def __init__(self, tl, name, beat, cursor):
        self.tl = tl
        self.name = name
        self.beat = beat
        self.cursor = cursor
        self.t = 0.0
        self.events = []
        self.curves = []
        self.transitions = []

    def ev(self, function, same=False, **values):
        """An event one step after the last; `same`: at the last one's time."""
        if same and self.events:
            self.t -= STEP
        e = {"time": round(self.t, 4), "function": function}
        for k, v in values.items():
            e[k] = v
        self.events.append(e)
        self.t += STEP
        return self

    def wait(self, seconds):
        self.t += seconds
        return self

    def say(self, who, text, thought=False, extra=0):
        """who: 'hero' or an extra index."""
        line = {"dialogue": text}
        if who == "hero":
            line["isMainCharacter"] = True
            extra = 0
        else:
            extra = who
        if thought:
            line["isThought"] = True
        self.beat.place(self.cursor, line)
        self.cursor += 1
        self.ev("StartDialogue", int=extra)
        self.ev("WaitForInput")
        return self

    def think(self, text):
        return self.say("hero", text, thought=True)

    def face(self, who, expression):
        """Hero: Expressions number; extra index: Expressions_Extra number."""
        if who == "hero":
            return self.ev("StartCharacterExpresion", int=-1, float=float(expression))
        return self.ev("StartCharacterExpresion", int=who, float=float(expression))

    def active(self, path, on):
        """Holds a child of the level on or off while this state plays (and
        after it, until something else switches it)."""
        self.curves.append({"path": path, "property": "active", "keys": [[0, 1 if on else 0]]})
        return self

    def goto(self, target, **cond):
        """Leave for `target` when the conditions hold (or at the clip's end)."""
        tr = {"to": target if isinstance(target, str) else target.name}
        conds = []
        if cond.get("cont"):
            conds.append(when("Continue"))
        if "option" in cond:
            conds.append(when("Option", "equals", cond["option"]))
        if "right" in cond:
            conds.append(when("isRight", "true" if cond["right"] else "false"))
        if "flag" in cond:
            conds.append(when(cond["flag"]))
        if conds:
            tr["conditions"] = conds
        if cond.get("end") or not conds:
            tr["exitTime"] = 1
        self.transitions.append(tr)
        return self
