"""The story's pictures, all vector shapes: one palette, shape helpers,
item and option icons, and the scenery of the eight backgrounds."""

# One palette for the whole story: warm comic colours with dark outlines.
INK = [0.08, 0.07, 0.1, 1]
WHITE = [1, 1, 1, 1]
SKIN = [0.98, 0.8, 0.64, 1]
SKIN_DARK = [0.72, 0.5, 0.36, 1]
SKIN_OLIVE = [0.86, 0.68, 0.5, 1]
RED = [0.9, 0.16, 0.24, 1]
DRAGON_RED = [1, 0.121, 0.29, 1]
BRASK_BLUE = [0, 0.788, 1, 1]
BLUE = [0.2, 0.4, 0.85, 1]
NAVY = [0.12, 0.16, 0.36, 1]
GREEN = [0.3, 0.72, 0.35, 1]
LIME = [0.6, 0.9, 0.2, 1]
YELLOW = [1, 0.84, 0.2, 1]
ORANGE = [1, 0.55, 0.15, 1]
BROWN = [0.5, 0.32, 0.18, 1]
DARK_BROWN = [0.3, 0.19, 0.1, 1]
TAN = [0.82, 0.68, 0.45, 1]
GREY = [0.55, 0.55, 0.58, 1]
DARK_GREY = [0.28, 0.28, 0.32, 1]
LIGHT_GREY = [0.82, 0.82, 0.85, 1]
BLACK = [0.1, 0.1, 0.12, 1]
PURPLE = [0.55, 0.3, 0.75, 1]
PINK = [1, 0.55, 0.7, 1]
CYAN = [0.4, 0.85, 0.95, 1]
GOLD = [0.95, 0.75, 0.2, 1]
MONEY = [0.45, 0.75, 0.4, 1]

OUTLINE = 0.06


def shade(c, k):
    return [round(min(1, max(0, c[0] * k)), 3), round(min(1, max(0, c[1] * k)), 3), round(min(1, max(0, c[2] * k)), 3), c[3]]


def alpha(c, a):
    return [c[0], c[1], c[2], a]


def _s(kind, fill, outline, width, **kw):
    s = {"kind": kind, "fill": fill}
    if outline:
        s["outline"] = INK if outline is True else outline
        s["outlineWidth"] = width
    for k, v in kw.items():
        if v is not None:
            s[k] = [round(x, 4) for x in v] if isinstance(v, (list, tuple)) and not isinstance(v[0], (list, tuple)) else v
    return s


def R(c, size, fill, outline=True, rot=None, w=OUTLINE):
    return _s("rect", fill, outline, w, center=c, size=size, rotation=rot)


def RR(c, size, fill, radius=0.15, outline=True, rot=None, w=OUTLINE):
    return _s("roundedRect", fill, outline, w, center=c, size=size, radius=radius, rotation=rot)


def C(c, r, fill, outline=True, w=OUTLINE):
    return _s("circle", fill, outline, w, center=c, radius=r)


def E(c, size, fill, outline=True, rot=None, w=OUTLINE):
    return _s("ellipse", fill, outline, w, center=c, size=size, rotation=rot)


def P(points, fill, outline=True, w=OUTLINE, c=None):
    s = {"kind": "polygon", "points": [[round(x, 4), round(y, 4)] for x, y in points], "fill": fill}
    if c:
        s["center"] = c
    if outline:
        s["outline"] = INK if outline is True else outline
        s["outlineWidth"] = w
    return s


def sprite(sid, size, shapes, pivot=None):
    s = {"type": "Sprite", "id": sid, "size": list(size), "shapes": shapes}
    if pivot:
        s["pivot"] = list(pivot)
    return s


# ---------------------------------------------------------------------------
# Item icons (1 x 1): in slots, in hands, on pickups, on the dragged copy.

def icon_shapes(name):
    if name == "wallet":
        return [RR([0, 0], [0.8, 0.56], BROWN, 0.08), RR([0.12, 0.0], [0.5, 0.3], DARK_BROWN, 0.06),
                C([0.26, 0], 0.05, GOLD), R([-0.05, 0.31], [0.55, 0.1], MONEY, w=0.03)]
    if name == "chips":
        return [P([(-0.32, -0.42), (0.32, -0.42), (0.38, 0.36), (-0.38, 0.36)], RED),
                P([(-0.38, 0.36), (-0.3, 0.46), (0.3, 0.46), (0.38, 0.36)], YELLOW, w=0.03),
                E([0, -0.02], [0.42, 0.3], YELLOW, w=0.04), E([0, -0.02], [0.2, 0.12], ORANGE, False)]
    if name == "tee":
        return [P([(-0.42, 0.28), (-0.2, 0.4), (0.2, 0.4), (0.42, 0.28), (0.34, 0.08), (0.24, 0.12),
                   (0.24, -0.4), (-0.24, -0.4), (-0.24, 0.12), (-0.34, 0.08)], CYAN),
                C([0, 0], 0.09, WHITE, w=0.03)]
    if name == "feather":
        return [E([0, 0.05], [0.28, 0.8], WHITE, rot=-30), R([0.1, -0.2], [0.04, 0.55], LIGHT_GREY, False, rot=-30)]
    if name == "taser":
        return [RR([-0.05, 0.08], [0.72, 0.34], YELLOW, 0.08), RR([-0.2, -0.2], [0.22, 0.38], DARK_GREY, 0.06),
                R([0.36, 0.14], [0.1, 0.06], GREY, w=0.02), R([0.36, 0.02], [0.1, 0.06], GREY, w=0.02),
                P([(0.42, 0.26), (0.5, 0.1), (0.46, 0.1), (0.52, -0.04), (0.4, 0.12), (0.45, 0.12)], CYAN, w=0.02)]
    if name == "battery":
        return [RR([0, 0], [0.36, 0.72], DARK_GREY, 0.06), R([0, 0.2], [0.36, 0.32], ORANGE, w=0.03),
                R([0, 0.4], [0.14, 0.08], GREY, w=0.03), P([(-0.05, -0.05), (0.07, 0.1), (0.0, 0.1), (0.05, 0.25), (-0.08, 0.05), (-0.01, 0.05)], YELLOW, False)]
    if name == "key":
        return [C([-0.22, 0], 0.18, GOLD), C([-0.22, 0], 0.07, WHITE, w=0.03), R([0.14, 0], [0.5, 0.1], GOLD, w=0.04),
                R([0.3, -0.08], [0.06, 0.14], GOLD, w=0.03), R([0.18, -0.08], [0.06, 0.12], GOLD, w=0.03)]
    if name == "dove":
        return [E([0, -0.05], [0.7, 0.45], WHITE), C([0.28, 0.15], 0.16, WHITE),
                P([(0.42, 0.16), (0.52, 0.12), (0.42, 0.1)], ORANGE, w=0.02), C([0.3, 0.18], 0.03, INK, False),
                P([(-0.1, 0.0), (0.1, 0.28), (-0.25, 0.2)], LIGHT_GREY, w=0.03)]
    if name == "bone":
        return [R([0, 0], [0.6, 0.16], WHITE, rot=30), C([-0.28, -0.2], 0.1, WHITE), C([-0.2, -0.28], 0.1, WHITE),
                C([0.28, 0.2], 0.1, WHITE), C([0.2, 0.28], 0.1, WHITE)]
    raise KeyError(name)


ITEM_ICONS = ["wallet", "chips", "tee", "feather", "taser", "battery", "key", "dove"]

# The hand children in held-item order: wallet, chips, tee, feather, taser, batteries, key.
HELD_ITEMS = ["wallet", "chips", "tee", "feather", "taser", "battery", "key"]


def item_sprites():
    return [sprite("icon/" + n, [1, 1], icon_shapes(n)) for n in ITEM_ICONS]


# ---------------------------------------------------------------------------
# Option pictures (1 x 1): each tells its choice at a glance.

def option_sprites():
    o = {}
    o["store"] = [RR([0, -0.05], [0.8, 0.6], WHITE, 0.05), P([(-0.45, 0.25), (0.45, 0.25), (0.38, 0.42), (-0.38, 0.42)], RED),
                  R([-0.2, -0.15], [0.22, 0.4], BROWN), R([0.17, 0.0], [0.3, 0.24], CYAN), C([0.2, 0.34], 0.05, YELLOW, False)]
    o["sleep"] = [RR([0, -0.2], [0.86, 0.3], BLUE, 0.08), RR([-0.3, -0.02], [0.26, 0.16], WHITE, 0.06),
                  P([(-0.05, 0.28), (0.2, 0.28), (0.2, 0.24), (0.03, 0.08), (0.2, 0.08), (0.2, 0.04), (-0.05, 0.04), (-0.05, 0.08), (0.12, 0.24), (-0.05, 0.24)], NAVY, False),
                  P([(0.25, 0.46), (0.4, 0.46), (0.4, 0.43), (0.3, 0.34), (0.4, 0.34), (0.4, 0.31), (0.25, 0.31), (0.25, 0.34), (0.35, 0.43), (0.25, 0.43)], NAVY, False)]
    o["pay"] = icon_shapes("wallet") + [P([(0.1, 0.35), (0.45, 0.35), (0.35, 0.45)], GREEN, w=0.03)]
    o["run"] = [C([0.05, 0.32], 0.12, SKIN), R([0, 0.05], [0.14, 0.38], RED, rot=-20), R([-0.14, -0.28], [0.1, 0.36], NAVY, rot=35),
                R([0.14, -0.28], [0.1, 0.36], NAVY, rot=-35), R([-0.2, 0.12], [0.34, 0.08], SKIN, rot=20),
                R([-0.38, 0.0], [0.18, 0.04], INK, False), R([-0.36, -0.12], [0.14, 0.04], INK, False)]
    o["dragons"] = [C([0, 0], 0.44, DRAGON_RED), P([(-0.25, -0.2), (0, 0.3), (0.25, -0.2), (0, -0.05)], YELLOW, w=0.04),
                    C([-0.08, 0.05], 0.04, INK, False), C([0.08, 0.05], 0.04, INK, False)]
    o["brasks"] = [C([0, 0], 0.44, BRASK_BLUE), P([(-0.32, -0.1), (-0.1, 0.2), (0.0, -0.05), (0.12, 0.22), (0.32, -0.1), (0, -0.3)], WHITE, w=0.04)]
    o["listen"] = [E([0, 0], [0.5, 0.75], SKIN), E([0.02, 0], [0.26, 0.45], SKIN_DARK, False), P([(0.2, 0.3), (0.42, 0.42), (0.3, 0.2)], YELLOW, w=0.03)]
    o["cash"] = [R([0, -0.1], [0.7, 0.36], MONEY, rot=8), R([0, 0.05], [0.7, 0.36], MONEY, rot=-6), C([0, 0.05], 0.1, shade(MONEY, 0.7), w=0.03)]
    o["tv"] = [RR([0, 0.05], [0.8, 0.56], DARK_GREY, 0.06), RR([0, 0.05], [0.64, 0.42], CYAN, 0.04, outline=False),
               R([-0.2, -0.3], [0.06, 0.16], DARK_GREY, rot=20), R([0.2, -0.3], [0.06, 0.16], DARK_GREY, rot=-20),
               P([(-0.35, -0.42), (0.35, -0.42), (0.2, -0.3), (-0.2, -0.3)], RED, w=0.03)]
    o["punk"] = [C([0, -0.1], 0.3, SKIN), P([(-0.1, 0.15), (-0.05, 0.48), (0, 0.18), (0.05, 0.48), (0.1, 0.15)], LIME, w=0.03),
                 C([-0.1, -0.08], 0.04, INK, False), C([0.1, -0.08], 0.04, INK, False)]
    o["samurai"] = [C([0, -0.1], 0.3, SKIN), C([0, 0.3], 0.12, BLACK), E([0, 0.12], [0.6, 0.2], BLACK),
                    P([(-0.15, -0.2), (0.15, -0.2), (0.25, -0.3), (0, -0.24), (-0.25, -0.3)], BLACK, w=0.02)]
    o["diamond"] = [P([(-0.35, 0.15), (-0.18, 0.35), (0.18, 0.35), (0.35, 0.15), (0, -0.38)], CYAN),
                    R([0, 0.15], [0.7, 0.03], WHITE, False),
                    P([(-0.08, 0.3), (0.05, 0.3), (-0.12, 0.18)], WHITE, False)]
    o["clock"] = [RR([0, -0.05], [0.5, 0.8], BROWN, 0.05), C([0, 0.12], 0.18, WHITE), R([0, 0.18], [0.03, 0.12], INK, False),
                  P([(-0.3, 0.3), (0, 0.5), (0.3, 0.3)], DARK_BROWN), C([0.28, 0.38], 0.08, YELLOW, w=0.03)]
    o["tunnel"] = [E([0, -0.05], [0.8, 0.7], DARK_BROWN), E([0, -0.1], [0.52, 0.46], BLACK, False), R([0.0, -0.42], [0.9, 0.08], TAN, False)]
    o["ask"] = [RR([0, 0.1], [0.8, 0.5], WHITE, 0.2), P([(-0.15, -0.15), (-0.25, -0.4), (0.05, -0.15)], WHITE),
                C([0, 0.12], 0.06, INK, False), R([0, 0.28], [0.06, 0.12], INK, False)]
    o["zap"] = [P([(0.05, 0.45), (-0.25, 0.0), (-0.02, 0.0), (-0.12, -0.45), (0.25, 0.08), (0.02, 0.08)], YELLOW)]
    o["shake"] = [E([-0.15, 0], [0.5, 0.3], SKIN, rot=20), E([0.15, 0], [0.5, 0.3], SKIN_DARK, rot=-20),
                  C([0.32, 0.28], 0.06, YELLOW, w=0.02), C([-0.32, 0.3], 0.04, YELLOW, w=0.02)]
    o["tickle"] = icon_shapes("feather") + [P([(0.2, -0.3), (0.35, -0.2), (0.3, -0.35)], PINK, w=0.02)]
    o["sneak"] = [C([-0.1, 0.2], 0.14, SKIN), RR([-0.1, -0.1], [0.3, 0.4], BLACK, 0.08), E([0.25, -0.35], [0.3, 0.1], DARK_GREY, False),
                  P([(0.15, 0.35), (0.4, 0.35), (0.3, 0.42)], INK, w=0.03)]
    o["ok"] = [C([0, 0], 0.42, GREEN), P([(-0.22, 0.0), (-0.05, -0.18), (0.24, 0.18), (0.18, 0.24), (-0.05, -0.05), (-0.16, 0.06)], WHITE, w=0.03)]
    return [sprite("opt/" + k, [1, 1], v) for k, v in sorted(o.items()) if k not in ("cash", "ok", "sneak")]


# ---------------------------------------------------------------------------
# Scenery: one 10.8 x 19.2 picture per background, in background order.

BACKGROUNDS = ["CONVENIENCE_STORE", "DIRTY_ROOM", "BACK_ALLEY", "HOUSE", "JEWELRY_STORE", "HAIR_SALON", "PRISON", "DUNGEON"]


# The backdrops' wall and floor run on past the layout's 19.2 units, so a
# long phone (up to 20:9, 2.4 units more above and below) sees no edge,
# and a little past the sides for the camera shakes.
def _floor(wall, floor, line=None):
    sh = [R([0, 1.4], [12.0, 22.0], wall, False), R([0, -8.6], [12.0, 7.6], floor, False),
          R([0, -4.8], [12.0, 0.12], shade(floor, 0.6), False)]
    return sh


def scenery(name):
    if name == "CONVENIENCE_STORE":
        sh = _floor([0.93, 0.9, 0.78, 1], [0.75, 0.78, 0.8, 1])
        for i, y in enumerate([2.6, 0.9, -0.8]):
            sh.append(R([2.6, y], [4.6, 0.16], GREY))
            for j in range(6):
                col = [RED, YELLOW, GREEN, BLUE, ORANGE, PINK][(i + j) % 6]
                sh.append(RR([0.75 + j * 0.72, y + 0.45], [0.55, 0.74], col, 0.08, w=0.04))
        sh += [RR([-3.0, -3.6], [4.4, 2.4], [0.85, 0.3, 0.25, 1], 0.1), R([-3.0, -2.35], [4.6, 0.2], TAN),
               RR([-3.8, -2.0], [1.1, 0.6], DARK_GREY, 0.08), R([-3.8, -1.9], [0.8, 0.3], LIME, False),
               RR([0, 6.5], [7.5, 1.4], RED, 0.2), R([0, 6.5], [6.0, 0.12], WHITE, False)]
        return sh
    if name == "DIRTY_ROOM":
        sh = _floor([0.55, 0.6, 0.45, 1], [0.45, 0.33, 0.22, 1])
        sh += [E([-3.2, 4.8], [1.6, 1.1], [0.4, 0.45, 0.3, 1], False), E([3.5, 1.5], [1.2, 2.0], [0.45, 0.5, 0.35, 1], False),
               RR([2.6, 3.6], [2.4, 2.0], [0.5, 0.7, 0.85, 1], 0.05), R([2.6, 3.6], [0.1, 2.0], BROWN, False), R([2.6, 3.6], [2.4, 0.1], BROWN, False),
               RR([-2.8, -4.2], [4.2, 1.2], [0.6, 0.45, 0.7, 1], 0.2), RR([-4.4, -3.7], [1.0, 0.7], WHITE, 0.2),
               R([2.8, -3.0], [2.2, 1.6], DARK_BROWN), R([2.8, -2.1], [2.6, 0.2], BROWN),
               P([(-1.0, -6.5), (-0.2, -6.0), (0.5, -6.6), (0.0, -7.0)], [0.3, 0.25, 0.2, 1], False),
               R([-0.5, 8.7], [0.04, 2.2], INK, False)]
        return sh
    if name == "BACK_ALLEY":
        sh = _floor([0.32, 0.28, 0.38, 1], [0.28, 0.28, 0.3, 1])
        for y in range(-4, 9, 1):
            off = 0.5 if y % 2 else 0
            for x in range(-6, 6):
                sh.append(R([x + off, y + 0.5], [0.96, 0.46], [0.42, 0.3, 0.34, 1], [0.25, 0.2, 0.25, 1], w=0.03))
        sh += [RR([3.4, -3.6], [2.8, 2.2], [0.25, 0.45, 0.3, 1], 0.1), R([3.4, -2.4], [3.0, 0.3], [0.2, 0.35, 0.25, 1]),
               R([-3.8, 2.0], [1.6, 6.0], [0.2, 0.18, 0.22, 1]), E([-3.8, 2.0], [0.5, 0.5], YELLOW, False),
               P([(-5.4, 8.0), (5.4, 8.0), (5.4, 9.6), (-5.4, 9.6)], [0.1, 0.1, 0.2, 1], False), C([1.6, 8.6], 0.4, [1, 0.95, 0.7, 1], False)]
        return sh
    if name == "HOUSE":
        sh = _floor([0.95, 0.85, 0.7, 1], [0.62, 0.42, 0.28, 1])
        for x in range(-5, 6):
            sh.append(R([x, 3.0], [0.08, 12.0], [0.9, 0.78, 0.62, 1], False))
        sh += [RR([-2.8, 4.0], [2.6, 2.0], GOLD, 0.05), R([-2.8, 4.0], [2.2, 1.6], [0.4, 0.6, 0.8, 1]),
               C([-2.4, 4.2], 0.4, YELLOW, False), RR([2.8, -3.6], [4.2, 1.8], [0.55, 0.2, 0.3, 1], 0.3),
               RR([2.8, -2.6], [4.4, 0.8], [0.65, 0.25, 0.35, 1], 0.3), R([-4.0, -1.2], [0.1, 7.0], GOLD, False),
               P([(-4.6, 2.4), (-3.4, 2.4), (-3.8, 3.4), (-4.2, 3.4)], WHITE),
               # the TV a burglar might grab, on the wall above everyone's heads
               R([1.0, 0.9], [0.5, 0.4], DARK_GREY), RR([1.0, 1.9], [2.4, 1.6], INK, 0.08),
               RR([1.0, 1.9], [2.1, 1.3], [0.35, 0.45, 0.55, 1], 0.06, False)]
        return sh
    if name == "JEWELRY_STORE":
        sh = _floor([0.2, 0.16, 0.35, 1], [0.9, 0.88, 0.92, 1])
        sh += [R([0, 7.0], [10.8, 0.6], GOLD, False), R([0, -3.8], [9.0, 1.8], [0.3, 0.25, 0.45, 1]),
               RR([0, -2.6], [9.2, 0.8], alpha(CYAN, 0.45), 0.05)]
        for x in (-3, 0, 3):
            sh += [P([(x - 0.2, -2.4), (x, -2.0), (x + 0.2, -2.4), (x, -2.7)], CYAN, w=0.03)]
        sh += [C([-3.5, 3.5], 0.9, GOLD), C([-3.5, 3.5], 0.6, [0.2, 0.16, 0.35, 1], False), P([(3.2, 3.0), (3.8, 4.2), (4.4, 3.0), (3.8, 2.4)], CYAN)]
        return sh
    if name == "HAIR_SALON":
        sh = _floor([1, 0.82, 0.88, 1], [0.3, 0.3, 0.3, 1])
        for x in range(-5, 6):
            for y in range(-10, -4):
                if (x + y) % 2 == 0:
                    sh.append(R([x + 0.5, y + 0.5], [1, 1], [0.9, 0.9, 0.9, 1], False))
        sh += [E([-2.8, 3.6], [2.4, 3.0], GOLD), E([-2.8, 3.6], [2.0, 2.6], [0.8, 0.92, 1, 1], False),
               E([2.8, 3.6], [2.4, 3.0], GOLD), E([2.8, 3.6], [2.0, 2.6], [0.8, 0.92, 1, 1], False),
               RR([0, 7.4], [6.0, 1.2], PINK, 0.4), R([0, 7.4], [4.6, 0.1], WHITE, False),
               RR([3.4, -3.2], [1.6, 2.6], RED, 0.3), R([3.4, -4.6], [0.2, 1.0], GREY)]
        return sh
    if name == "PRISON":
        sh = _floor([0.6, 0.6, 0.62, 1], [0.45, 0.45, 0.47, 1])
        for y in range(-4, 9):
            sh.append(R([0, y + 0.5], [10.8, 0.05], [0.52, 0.52, 0.55, 1], False))
        sh += [R([-3.0, 5.5], [1.6, 1.2], [0.2, 0.2, 0.3, 1]), R([-3.0, 4.4], [2.6, 0.1], DARK_GREY, False),
               RR([3.0, -3.8], [3.6, 0.9], [0.35, 0.4, 0.5, 1], 0.1), RR([2.2, -3.4], [1.0, 0.5], WHITE, 0.1)]
        for x in (-2.4, -2.8, -3.2, -3.6):
            sh.append(R([x, 5.5], [0.08, 1.2], GREY, False))
        for x in range(-5, 6):
            sh.append(R([x, 0], [0.16, 19.2], alpha(DARK_GREY, 0.0), False))
        # the cell door, swung open behind the cellmates
        sh += [R([4.6, -1.6], [0.2, 6.4], DARK_GREY), R([3.2, -1.6], [0.2, 6.4], DARK_GREY), R([3.9, 1.6], [1.6, 0.2], DARK_GREY)]
        for x in (3.5, 3.9, 4.3):
            sh.append(R([x + 1.3, -1.6], [0.08, 6.0], GREY, False))
        return sh
    if name == "DUNGEON":
        sh = _floor([0.22, 0.2, 0.24, 1], [0.16, 0.14, 0.16, 1])
        for y in range(-4, 10, 1):
            off = 0.6 if y % 2 else 0
            for x in range(-6, 6):
                sh.append(RR([x * 1.2 + off, y + 0.5], [1.14, 0.94], [0.3, 0.28, 0.33, 1], 0.12, [0.15, 0.13, 0.16, 1], w=0.04))
        sh += [R([-4.0, 3.5], [0.2, 1.2], BROWN), E([-4.0, 4.4], [0.5, 0.8], ORANGE, False), E([-4.0, 4.3], [0.25, 0.4], YELLOW, False),
               R([4.0, 3.5], [0.2, 1.2], BROWN), E([4.0, 4.4], [0.5, 0.8], ORANGE, False), E([4.0, 4.3], [0.25, 0.4], YELLOW, False),
               RR([0, 6.8], [4.0, 1.6], DRAGON_RED, 0.1), C([0, 6.8], 0.5, INK, False), C([0, 6.8], 0.18, WHITE, False)]
        return sh
    raise KeyError(name)


def scenery_sprites():
    return [sprite("bg/" + n.lower(), [10.8, 19.2], scenery(n)) for n in BACKGROUNDS]
