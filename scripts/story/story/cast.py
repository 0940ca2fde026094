"""Characters built from parts: a head with eyes, pupils, eyebrows, eyelids
and a mouth per expression; a body whose parts change with the outfit; hands
that hold every item; and their speech balloons."""

from .art import (BLACK, BLUE, BRASK_BLUE, BROWN, C, CYAN, DARK_BROWN, DARK_GREY, DRAGON_RED, E, GOLD, GREEN, GREY,
                  HELD_ITEMS, INK, LIGHT_GREY, LIME, NAVY, ORANGE, P, PINK, PURPLE, R, RED, RR, SKIN, TAN, WHITE,
                  YELLOW, icon_shapes, shade, sprite)
from . import library
from .lib import comp, obj, rect, fill_rect, sprite_renderer

OUTFITS = ["HOBO", "MODERN", "PUNK", "THUG", "SAMURAI", "GODFATHER", "PRISON"]
EXPRESSIONS = ["MAD", "HAPPY", "SAD", "SEXY", "SMILE", "DISTRESS"]
EXTRA_FACES = ["SURPRISE", "HAPPY", "SAD", "IDLE"]

# Head-local geometry. The blink puts the eyebrows at fixed places in their
# parent, so the eyebrow holder is offset to bring those places over the eyes.
EYE_X = 0.6855
EYE_Y = 0.1
BROWS_AT = [0.4745, -1.515]
BROW_L = [-1.16, 2.25]
BROW_R = [0.211, 2.25]

# Outfit looks: torso, sleeves, trousers, shoes, and the extra shapes.
LOOKS = {
    "HOBO": dict(torso=[0.55, 0.45, 0.3, 1], arm=[0.5, 0.4, 0.28, 1], legs=[0.4, 0.35, 0.3, 1], shoes=DARK_BROWN),
    "MODERN": dict(torso=BLUE, arm=BLUE, legs=NAVY, shoes=WHITE),
    "PUNK": dict(torso=BLACK, arm=BLACK, legs=[0.3, 0.35, 0.55, 1], shoes=RED),
    "THUG": dict(torso=WHITE, arm=SKIN, legs=[0.35, 0.45, 0.7, 1], shoes=WHITE),
    "SAMURAI": dict(torso=[0.85, 0.85, 0.8, 1], arm=[0.85, 0.85, 0.8, 1], legs=[0.25, 0.25, 0.35, 1], shoes=TAN),
    "GODFATHER": dict(torso=BLACK, arm=BLACK, legs=BLACK, shoes=[0.05, 0.05, 0.05, 1]),
    "PRISON": dict(torso=ORANGE, arm=ORANGE, legs=ORANGE, shoes=DARK_GREY),
}


def torso_shapes(outfit, look):
    sh = [RR([0, 0], [2.0, 2.3], look["torso"], 0.35)]
    if outfit == "HOBO":
        sh += [R([-0.5, -0.3], [0.45, 0.4], [0.7, 0.55, 0.35, 1], rot=12, w=0.04), R([0.45, 0.5], [0.35, 0.3], [0.35, 0.5, 0.4, 1], rot=-8, w=0.04),
               P([(-0.3, -1.15), (-0.1, -0.8), (0.1, -1.15)], shade(look["torso"], 0.7), False)]
    elif outfit == "MODERN":
        sh += [RR([0, -0.5], [1.2, 0.5], shade(BLUE, 0.8), 0.1, w=0.04), R([-0.2, 0.7], [0.05, 0.6], WHITE, False), R([0.2, 0.7], [0.05, 0.6], WHITE, False)]
    elif outfit == "PUNK":
        sh += [P([(-0.2, 1.1), (0, 0.3), (0.2, 1.1)], WHITE, w=0.04)] + [C([x, 0.9], 0.06, LIGHT_GREY, w=0.02) for x in (-0.8, -0.55, 0.55, 0.8)]
        sh += [P([(-0.3, -0.2), (0.3, -0.2), (0, 0.4)], RED, w=0.03)]
    elif outfit == "THUG":
        sh += [P([(-0.5, 1.15), (0, 0.2), (0.5, 1.15)], GOLD, GOLD, w=0.08), C([0, 0.15], 0.16, GOLD)]
    elif outfit == "SAMURAI":
        sh += [P([(-0.7, 1.15), (0.2, -0.4), (0.5, -0.4), (-0.4, 1.15)], [0.7, 0.1, 0.15, 1], w=0.04), R([0, -0.55], [2.0, 0.3], [0.25, 0.25, 0.35, 1], w=0.04)]
    elif outfit == "GODFATHER":
        sh += [P([(-0.45, 1.15), (0, -0.3), (0.45, 1.15)], WHITE, w=0.04), P([(-0.1, 0.9), (0.1, 0.9), (0.14, -0.1), (0, -0.3), (-0.14, -0.1)], RED, w=0.03),
               C([-0.6, 0.6], 0.1, RED, w=0.03)]
    elif outfit == "PRISON":
        sh += [RR([0.5, 0.55], [0.7, 0.3], WHITE, 0.05, w=0.03), R([0.5, 0.55], [0.5, 0.05], INK, False), R([0, -0.1], [2.0, 0.05], shade(ORANGE, 0.7), False)]
    return sh


def body_sprites(prefix, outfit, look):
    """The part sprites of one outfit; ids prefix/OUTFIT/part."""
    base = "%s/%s/" % (prefix, outfit.lower())
    return [
        sprite(base + "torso", [2.2, 2.5], torso_shapes(outfit, look)),
        sprite(base + "arm", [0.6, 1.3], [RR([0, 0], [0.55, 1.25], look["arm"], 0.22)]),
        sprite(base + "forearm", [0.55, 1.2], [RR([0, 0], [0.5, 1.15], look["arm"] if outfit != "THUG" else SKIN, 0.2)]),
        sprite(base + "hips", [2.0, 0.7], [RR([0, 0], [1.9, 0.65], look["legs"], 0.15)] +
               ([R([0, 0], [1.9, 0.15], BROWN, w=0.03), R([0, 0], [0.25, 0.2], GOLD, w=0.03)] if outfit in ("GODFATHER", "MODERN") else [])),
        sprite(base + "thigh", [0.85, 1.2], [RR([0, 0], [0.8, 1.15], look["legs"], 0.15)] +
               ([R([0.05, 0.1], [0.4, 0.08], SKIN, False)] if outfit == "PUNK" else [])),
        sprite(base + "calf", [0.75, 1.1], [RR([0, 0], [0.7, 1.05], look["legs"], 0.15)]),
        sprite(base + "shoe", [1.0, 0.5], [E([0.1, 0], [0.95, 0.45], look["shoes"])]),
    ]


# Where each body part sits, character-local (feet at 0).
PARTS = {
    "torso": [0, 3.35], "armL": [-1.2, 3.85], "armR": [1.2, 3.85], "foreL": [-1.28, 2.75], "foreR": [1.28, 2.75],
    "hips": [0, 2.2], "thighL": [-0.48, 1.55], "thighR": [0.48, 1.55], "calfL": [-0.5, 0.65], "calfR": [0.5, 0.65],
    "shoeL": [-0.6, 0.12], "shoeR": [0.6, 0.12], "handL": [-1.3, 2.05], "handR": [1.3, 2.05], "head": [0, 5.75],
}


def outfit_objects(prefix, outfit, order, active):
    base = "%s/%s/" % (prefix, outfit.lower())
    def part(name, spr, o):
        return obj(name, [sprite_renderer(base + spr, order + o)], position=PARTS[name], active=active)
    return [part("torso", "torso", 2), part("armL", "arm", 3), part("armR", "arm", 3), part("foreL", "forearm", 4),
            part("foreR", "forearm", 4), part("hips", "hips", 1), part("thighL", "thigh", 0), part("thighR", "thigh", 0),
            part("calfL", "calf", 0), part("calfR", "calf", 0),
            obj("shoeL", [sprite_renderer(base + "shoe", order + 1, None)], position=PARTS["shoeL"], active=active, scale=[-1, 1, 1]),
            part("shoeR", "shoe", 1)]


# ---------------------------------------------------------------------------
# Hair and beards of the seven outfits (head-local).

def hair_shapes(outfit):
    if outfit == "HOBO":
        return [P([(-1.45, 0.6), (-1.2, 1.4), (-0.6, 1.2), (-0.3, 1.6), (0.2, 1.25), (0.7, 1.6), (1.1, 1.15), (1.5, 0.6), (1.2, 0.9), (0, 1.05), (-1.2, 0.9)], [0.45, 0.42, 0.38, 1])]
    if outfit == "MODERN":
        return [P([(-1.4, 0.6), (-1.2, 1.25), (-0.3, 1.55), (0.9, 1.6), (1.45, 0.9), (1.4, 0.6), (0.6, 1.15), (-0.8, 1.0)], DARK_BROWN)]
    if outfit == "PUNK":
        return [P([(-0.3, 1.2), (-0.25, 2.1), (-0.05, 1.35), (0.05, 2.3), (0.18, 1.35), (0.35, 2.1), (0.35, 1.2)], LIME)]
    if outfit == "THUG":
        return [P([(-1.4, 0.7), (-1.1, 1.3), (0, 1.45), (1.1, 1.3), (1.4, 0.7), (0, 1.0)], RED), R([1.3, 0.8], [0.5, 0.2], RED, rot=-30)]
    if outfit == "SAMURAI":
        return [P([(-1.4, 0.5), (-1.1, 1.2), (0, 1.4), (1.1, 1.2), (1.4, 0.5), (0, 1.05)], BLACK), C([0, 1.6], 0.3, BLACK), R([0, 1.35], [0.4, 0.12], RED, w=0.03)]
    if outfit == "GODFATHER":
        return [P([(-1.42, 0.4), (-1.3, 1.2), (0, 1.45), (1.3, 1.2), (1.42, 0.4), (1.2, 0.9), (0, 1.1), (-1.2, 0.9)], [0.15, 0.15, 0.18, 1]),
                R([0.3, 1.25], [1.4, 0.05], GREY, False, rot=-5)]
    if outfit == "PRISON":
        return [P([(-1.35, 0.7), (-1.0, 1.25), (0, 1.38), (1.0, 1.25), (1.35, 0.7), (0, 1.05)], [0.55, 0.5, 0.45, 0.6], False)]
    raise KeyError(outfit)


def beard_shapes(outfit):
    if outfit == "HOBO":
        return [P([(-1.3, -0.3), (-1.1, -1.3), (-0.5, -1.7), (0, -1.9), (0.5, -1.7), (1.1, -1.3), (1.3, -0.3), (0.6, -0.6), (0, -0.5), (-0.6, -0.6)], [0.45, 0.42, 0.38, 1])]
    if outfit == "MODERN":
        return [P([(-0.4, -0.55), (0, -0.45), (0.4, -0.55), (0, -0.62)], DARK_BROWN, False)]
    if outfit == "PUNK":
        return [P([(-0.25, -1.1), (0.25, -1.1), (0, -1.5)], LIME)]
    if outfit == "THUG":
        return [P([(-1.3, -0.2), (-1.0, -1.1), (0, -1.4), (1.0, -1.1), (1.3, -0.2), (1.1, -0.2), (0.8, -0.95), (0, -1.15), (-0.8, -0.95), (-1.1, -0.2)], BLACK, False)]
    if outfit == "SAMURAI":
        return [P([(-0.1, -0.55), (-0.8, -0.9), (-0.9, -1.4), (-0.6, -0.8), (0, -0.65), (0.6, -0.8), (0.9, -1.4), (0.8, -0.9), (0.1, -0.55)], BLACK)]
    if outfit == "GODFATHER":
        return [P([(-0.55, -0.5), (0, -0.42), (0.55, -0.5), (0.35, -0.6), (0, -0.55), (-0.35, -0.6)], [0.15, 0.15, 0.18, 1])]
    if outfit == "PRISON":
        return [E([0, -0.95], [1.8, 1.0], [0.4, 0.38, 0.36, 0.35], False)]
    raise KeyError(outfit)


# ---------------------------------------------------------------------------
# Faces.

def mouth_shapes(expr):
    if expr == "MAD":
        return [P([(-0.4, -0.78), (0, -0.68), (0.4, -0.78), (0.4, -0.9), (0, -0.8), (-0.4, -0.9)], INK, False)]
    if expr == "HAPPY":
        return [P([(-0.5, -0.6), (0.5, -0.6), (0.3, -1.0), (0, -1.1), (-0.3, -1.0)], [0.55, 0.1, 0.15, 1]), E([0, -0.95], [0.4, 0.15], PINK, False)]
    if expr == "SAD":
        return [P([(-0.4, -1.0), (0, -0.75), (0.4, -1.0), (0.35, -1.06), (0, -0.84), (-0.35, -1.06)], INK, False)]
    if expr == "SEXY":
        return [P([(-0.35, -0.8), (0.1, -0.78), (0.4, -0.62), (0.42, -0.72), (0.1, -0.9), (-0.35, -0.88)], INK, False)]
    if expr == "SMILE":
        return [P([(-0.4, -0.7), (0, -0.92), (0.4, -0.7), (0.36, -0.64), (0, -0.84), (-0.36, -0.64)], INK, False)]
    if expr == "DISTRESS":
        return [E([0, -0.85], [0.5, 0.4], [0.4, 0.05, 0.1, 1]), R([0, -0.72], [0.36, 0.08], WHITE, False)]
    raise KeyError(expr)


BROW_POSES = {  # expression -> (L dy, L angle, R dy, R angle)
    "MAD": (-0.1, -22, -0.1, 22), "HAPPY": (0.12, 6, 0.12, -6), "SAD": (0.05, 18, 0.05, -18),
    "SEXY": (0.15, 10, -0.08, 0), "SMILE": (0.05, 0, 0.05, 0), "DISTRESS": (0.18, 24, 0.18, -24),
}


def face_sprites(prefix, skin):
    """The face parts that take the skin's colour; the rest are shared (face/...)."""
    return [sprite(prefix + "/head", [3.2, 3.0], [E([-1.45, 0.0], [0.4, 0.6], skin), E([1.45, 0.0], [0.4, 0.6], skin),
                                                   E([0, 0], [2.9, 2.7], skin)]),
            sprite(prefix + "/lid", [1.1, 1.1], [E([0, 0], [1.04, 1.09], skin, w=0.05), R([0, -0.05], [0.9, 0.06], INK, False)]),
            sprite(prefix + "/nose", [0.6, 0.6], [E([0, 0], [0.45, 0.38], shade(skin, 0.9), w=0.04)])]


def shared_face_sprites():
    """Eyes, pupils, brows, mouths and the distress marks every face draws alike."""
    out = [sprite("face/eye", [1.1, 1.1], [E([0, 0], [1.0, 1.05], WHITE, w=0.05)]),
           sprite("face/pupil", [0.4, 0.4], [C([0, 0], 0.17, INK, False), C([0.06, 0.06], 0.05, WHITE, False)]),
           sprite("face/brow", [0.8, 0.3], [RR([0, 0], [0.75, 0.18], INK, 0.08, False)]),
           sprite("face/distress", [3.0, 3.0], [P([(1.1, 0.9), (1.25, 0.5), (1.0, 0.5)], CYAN, w=0.03),
                                                P([(-1.2, 1.0), (-1.05, 0.6), (-1.3, 0.6)], CYAN, w=0.03),
                                                R([-0.7, 1.05], [0.6, 0.05], [0.4, 0.3, 0.6, 0.6], False, rot=10),
                                                R([0.7, 1.05], [0.6, 0.05], [0.4, 0.3, 0.6, 0.6], False, rot=-10)])]
    for e in EXPRESSIONS:
        out.append(sprite("face/mouth/" + e.lower(), [1.4, 1.0], mouth_shapes(e)))
    return out


def hero_sprites():
    out = shared_face_sprites() + face_sprites("hero", SKIN)
    for o in OUTFITS:
        out += body_sprites("hero", o, LOOKS[o])
        out.append(sprite("hero/hair/" + o.lower(), [3.2, 4.0], hair_shapes(o)))
        out.append(sprite("hero/beard/" + o.lower(), [3.2, 4.0], beard_shapes(o)))
    out.append(sprite("hero/hand", [0.5, 0.5], [C([0, 0], 0.24, SKIN)]))
    out.append(sprite("hero/neck", [0.7, 0.7], [R([0, 0], [0.6, 0.6], SKIN, False)]))
    # Bare legs and polka-dot boxers, for when the trousers come off.
    dots = [C([x, y], 0.09, RED, False) for x, y in ((-0.6, 0.75), (-0.15, 0.95), (0.3, 0.7), (0.7, 0.95), (-0.35, 0.45), (0.5, 0.4))]
    out.append(sprite("hero/boxers", [2.2, 2.4], [RR([-0.5, -0.45], [0.62, 1.7], SKIN, 0.2), RR([0.5, -0.45], [0.62, 1.7], SKIN, 0.2),
                                                   RR([0, 0.7], [2.0, 0.95], WHITE, 0.2)] + dots))
    return out


def hand(name, pos, order, side):
    items = [obj(n.capitalize() if n != "battery" else "Batteries", [sprite_renderer("icon/" + n, order + 1)],
                 position=[0.15 if side else -0.15, 0.45], active=False, scale=[1.5, 1.5, 1]) for n in HELD_ITEMS]
    return obj(name, [sprite_renderer("hero/hand", order)], items, position=pos)


def hero(name, color, order, position, balloon, outfit="HOBO", flip=False):
    """The main character, placed from the library's cast/Hero."""
    root = _hero(name, color, order, position, balloon, outfit, flip)
    return library.placeable(root, "cast/Hero", _hero("Hero", color, 0, [0, 0], None, outfit, flip), order)


def _hero(name, color, order, position, balloon, outfit="HOBO", flip=False):
    """The main character. Its outfit controller dresses it; every outfit's
    parts are in the tree and switched by outfit, hair and beard."""
    outfits = []
    for o in OUTFITS:
        outfits.append(obj("Outfit_" + o, children=outfit_objects("hero", o, order, o == outfit)))
    hairs = [obj("Hair_" + o, [sprite_renderer("hero/hair/" + o.lower(), order + 16)], active=o == outfit) for o in OUTFITS]
    beards = [obj("Beard_" + o, [sprite_renderer("hero/beard/" + o.lower(), order + 13)], active=o == outfit) for o in OUTFITS]
    head = face_objects("hero", order, hero_face=True) + hairs + beards
    eyebrow_info = []
    for e in EXPRESSIONS:
        ldy, la, rdy, ra = BROW_POSES[e]
        eyebrow_info.append({"L_pos": [BROW_L[0], BROW_L[1] + ldy, 0], "L_euler": [0, 0, la],
                             "R_pos": [BROW_R[0], BROW_R[1] + rdy, 0], "R_euler": [0, 0, ra]})
    available = []
    for o in OUTFITS:
        p = "./Body/Outfit_%s/" % o
        available.append({"outfitName": o, "hair": "./Head/Hair_" + o, "beard": "./Head/Beard_" + o, "torso": p + "torso",
                          "arms_upper": [p + "armL", p + "armR"], "arms_fore": [p + "foreL", p + "foreR"], "hips": p + "hips",
                          "legs_upper": [p + "thighL", p + "thighR"], "legs_calf": [p + "calfL", p + "calfR"],
                          "accessories": [p + "shoeL", p + "shoeR"]})
    oi = OUTFITS.index(outfit)
    root = obj(name, [
        comp("BoxCollider2D", size=[3.0, 7.4], offset=[0, 3.6]),
        comp("Outline", enabled=False, color=[1, 0.9, 0.2, 1], width=0.12),
        comp("Animator", controller="anim/character"),
        comp("OutfitController", outfit=oi, hairstyle=oi, beardstyle=oi, currentOutfit=outfit, availableOutfits=available),
        comp("Character", characterName="Vinnie", characterColor=color, outfitController=".", dialogueBalloon=balloon,
             expression="./Head", blink="./Head", anmtr=".", Hands=["./HandL", "./HandR"], handSide="RIGHT"),
    ], [
        obj("Body", children=[obj("Neck", [sprite_renderer("hero/neck", order + 1)], position=[0, 4.6])] + outfits +
            [obj("Boxers", [sprite_renderer("hero/boxers", order + 2)], position=[0, 1.45], active=False)]),
        obj("Head", [
            comp("ExpressionController", L_Eyebrow="./Brows/BrowL", R_Eyebrow="./Brows/BrowR", L_Pupil="./EyeL/Pupil",
                 R_Pupil="./EyeR/Pupil", head_distress="./Distress", mouths=["./Mouth_" + e for e in EXPRESSIONS],
                 eyebrowTransforms=eyebrow_info, expression=4, currentExpression="SMILE", eyePosition=4),
            comp("Blink", L_Eyebrow="./Brows/BrowL", R_Eyebrow="./Brows/BrowR", L_Blink="./EyeL/Lid", R_Blink="./EyeR/Lid",
                 timerRangeBlink=[2.0, 4.5], blinkTime=0.14),
        ], head, position=PARTS["head"]),
        hand("HandL", PARTS["handL"], order + 20, 0),
        hand("HandR", PARTS["handR"], order + 20, 1),
    ], position=position, tag="MC", scale=[-0.75 if flip else 0.75, 0.75, 1])
    return root


def face_objects(prefix, order, hero_face=False, expr_default="SMILE"):
    """Head parts. The hero's face has one mouth per expression and moving
    brows; an extra's face is whole faces per extra expression."""
    parts = [obj("Skull", [sprite_renderer(prefix + "/head", order + 10)]),
             obj("Nose", [sprite_renderer(prefix + "/nose", order + 13)], position=[0, -0.3])]
    for side, x in (("L", -EYE_X), ("R", EYE_X)):
        parts.append(obj("Eye" + side, [sprite_renderer("face/eye", order + 11)], [
            obj("Pupil", [sprite_renderer("face/pupil", order + 12)]),
            obj("Lid", [sprite_renderer(prefix + "/lid", order + 14)], active=False)], position=[x, EYE_Y]))
    if hero_face:
        l, r = BROW_POSES[expr_default][0], BROW_POSES[expr_default][2]
        parts.append(obj("Brows", children=[
            obj("BrowL", [sprite_renderer("face/brow", order + 15)], position=[BROW_L[0], BROW_L[1] + l]),
            obj("BrowR", [sprite_renderer("face/brow", order + 15)], position=[BROW_R[0], BROW_R[1] + r])], position=BROWS_AT))
        for e in EXPRESSIONS:
            parts.append(obj("Mouth_" + e, [sprite_renderer("face/mouth/" + e.lower(), order + 12)], active=e == expr_default))
        parts.append(obj("Distress", [sprite_renderer("face/distress", order + 15)], active=False))
    return parts


# ---------------------------------------------------------------------------
# Extras: a whole face per extra expression, a fixed outfit, optional skins.

EXTRA_FACE_POSES = {  # face -> (mouth expression of the hero set, brow dy, brow angle)
    "SURPRISE": ("DISTRESS", 0.25, 0), "HAPPY": ("HAPPY", 0.1, 5), "SAD": ("SAD", 0.05, 18), "IDLE": ("SMILE", 0, 0)}


def extra_sprites(prefix, skin, look, outfit_key, hair=None, beard=None, extra_shapes=None):
    out = face_sprites(prefix, skin)
    out += body_sprites(prefix, outfit_key, look)
    out.append(sprite(prefix + "/hand", [0.5, 0.5], [C([0, 0], 0.24, skin)]))
    out.append(sprite(prefix + "/neck", [0.7, 0.7], [R([0, 0], [0.6, 0.6], skin, False)]))
    out.append(sprite(prefix + "/hair", [3.2, 4.0], hair or []))
    out.append(sprite(prefix + "/beard", [3.2, 4.0], beard or []))
    out.append(sprite(prefix + "/extra", [3.2, 4.0], extra_shapes or []))
    return out


def extra_faces(prefix, order):
    faces = []
    for f in EXTRA_FACES:
        m, dy, ang = EXTRA_FACE_POSES[f]
        faces.append(obj("Face_" + f, children=[
            obj("BrowL", [sprite_renderer("face/brow", order + 15)], position=[-EYE_X, 0.75 + dy], rotation=-ang),
            obj("BrowR", [sprite_renderer("face/brow", order + 15)], position=[EYE_X, 0.75 + dy], rotation=ang),
            obj("Mouth", [sprite_renderer("face/mouth/" + m.lower(), order + 12)])], active=f == "IDLE"))
    return faces


def extra(name, display, color, kind, prefix, outfit_key, order, position, balloon, flip=False, tag="Extra",
          skins=None, face="IDLE", scale=0.75):
    """A secondary character, placed from the library's cast/<name>."""
    root = _extra(name, display, color, kind, prefix, outfit_key, order, position, balloon, flip, tag, skins, face, scale)
    lib = _extra(name, display, color, kind, prefix, outfit_key, 0, [0, 0], None, False, tag, skins, "IDLE", scale)
    # Extras share one build; each names its own pictures.
    library.based_on("cast/" + name, "cast/Extra", EXTRA_BASE())
    return library.placeable(root, "cast/" + name, lib, order)


def EXTRA_BASE():
    """A secondary character, drawn with Gus's pictures until a placement names others."""
    return _extra("Extra", "Extra", [1, 1, 1, 1], "Victim", "gus", "MODERN", 0, [0, 0], None)


def _extra(name, display, color, kind, prefix, outfit_key, order, position, balloon, flip=False, tag="Extra",
           skins=None, face="IDLE", scale=0.75):
    """A secondary character. `skins`: sprite prefixes of the two gang looks
    (Dope Brasks, Red Dragons); the skin controller picks one from the save."""
    head = face_objects(prefix, order) + extra_faces(prefix, order) + [
        obj("Hair", [sprite_renderer(prefix + "/hair", order + 16)]),
        obj("Beard", [sprite_renderer(prefix + "/beard", order + 13)]),
        obj("Extra", [sprite_renderer(prefix + "/extra", order + 17)])]
    comps = [
        comp("BoxCollider2D", isTrigger=False, size=[3.0, 7.4], offset=[0, 3.6]),
        comp("Outline", enabled=False, color=[1, 0.9, 0.2, 1], width=0.12),
        comp("Animator", controller="anim/character"),
        comp("ExtraCharacter", characterName=display, characterColor=color, extraType=kind, dialogueBalloon=balloon,
             expression="./Head", blink="./Head", anmtr="."),
    ]
    body = [obj("Neck", [sprite_renderer(prefix + "/neck", order + 1)], position=[0, 4.6]),
            obj("Hands", children=[obj("HandL", [sprite_renderer(prefix + "/hand", order + 20)], position=PARTS["handL"]),
                                   obj("HandR", [sprite_renderer(prefix + "/hand", order + 20)], position=PARTS["handR"])])]
    if skins:
        # The skin controller switches the parts one by one, so both holders
        # stay on and the second skin's parts start off.
        for i, sp in enumerate(skins):
            parts = outfit_objects(sp, outfit_key, order, i == 0)
            upper = [o for o in parts if o["name"] in ("torso", "armL", "armR", "foreL", "foreR")]
            legs = [dict(o, active=True) for o in parts if o not in upper]
            body.append(obj("Skin%d" % i, children=upper + [obj("Legs", children=legs, active=i == 0)]))
            head.append(obj("Marks%d" % i, [sprite_renderer(sp + "/marks", order + 17)], active=i == 0))
            head.append(obj("Hair%d" % i, [sprite_renderer(sp + "/hair", order + 16)], active=i == 0))
        fs = []
        for i in range(2):
            p = "./Body/Skin%d/" % i
            fs.append({"head": "./Head/Hair%d" % i, "torso": p + "torso", "arms": [p + "armL", p + "armR"],
                       "forearms": [p + "foreL", p + "foreR"], "legs": p + "Legs", "expressionsParent": "./Head/Marks%d" % i})
        comps.append(comp("SkinController", skinIndex=0, currentSkin="DOPE_BRASKS", skins=fs))
    else:
        body.append(obj("Clothes", children=outfit_objects(prefix, outfit_key, order, True)))
    fi = EXTRA_FACES.index(face)
    # Mirrored by its parts: a collider under a negative scale would not meet drops.
    mirror = [-1, 1, 1] if flip else None
    root = obj(name, comps, [
        obj("Body", children=body, scale=mirror),
        obj("Head", [
            comp("ExpressionController_ExtraCharacter", expression=fi, currentExpression=face,
                 extraExpressions=["./Face_" + f for f in EXTRA_FACES]),
            comp("Blink_ExtraCharacter", L_Blink="./EyeL/Lid", R_Blink="./EyeR/Lid", timerRangeBlink=[2.5, 5.0], blinkTime=0.15),
        ], head, position=PARTS["head"], scale=mirror),
    ], position=position, tag=tag, scale=[scale, scale, 1])
    return root


# ---------------------------------------------------------------------------
# Balloons: one per character on the level's balloon canvas.

def balloon(name, pos, width=820, height=300, tail_x=0):
    """One balloon, placed from the library's ui/Balloon."""
    return library.placeable(_balloon(name, pos, width, height, tail_x), "ui/Balloon", _balloon("Balloon", [0, 0]))


def _balloon(name, pos, width=820, height=300, tail_x=0):
    """`tail_x`: where the tail leaves the balloon's bottom edge, from its
    middle, so that it points at the speaker."""
    def text(size, color):
        return comp("Text", text="", fontSize=size, color=color, alignment="center")
    side = 1 if tail_x >= 0 else -1
    return obj(name, [
        rect(pos=pos, size=[width, height]),
        comp("Animator", controller="anim/balloon"),
        comp("DialogueBoxUI", sprBalloon="./Panel/Body", nameTag="./Panel/Name", txtNameTag="./Panel/Name/Text",
             txtBalloon="./Panel/Body/Text", balloonSpike="./Panel/Spike", anim=".", continueArrow="./Panel/Arrow", useAutoText=True),
    ], [obj("Panel", [fill_rect()], [
        obj("Body", [fill_rect(), comp("Image", color=[1, 1, 1, 1], raycastTarget=False, sprite="ui/round")], [
            obj("Text", [rect((0, 0), (1, 1), size=[-60, -60]), text(50, [0, 0, 0, 1])])]),
        # A thought trails off towards the thinker in shrinking bubbles.
        obj("Thought", [rect((0.5, 0), (0.5, 0), (0.5, 0.5), pos=[tail_x * 0.85, -34], size=[54, 54]),
                        comp("Image", color=[1, 1, 1, 1], raycastTarget=False, sprite="ui/dot")], [
            obj("Small", [rect(pos=[side * 22, -52], size=[32, 32]),
                          comp("Image", color=[1, 1, 1, 1], raycastTarget=False, sprite="ui/dot")])]),
        obj("Name", [rect((0, 0), (0, 0), (0, 0), pos=[30, 0], size=[340, 72]),
                     comp("Image", color=[0.1, 0.1, 0.1, 1], raycastTarget=False, sprite="ui/round")], [
            obj("Text", [fill_rect(), text(42, [1, 1, 1, 1])])]),
        obj("Spike", [rect((0.5, 0), (0.5, 0), pos=[tail_x, -28], size=[60, 60]),
                      comp("Image", color=[1, 1, 1, 1], raycastTarget=False, sprite="ui/spike")]),
        obj("Arrow", [rect((1, 0), (1, 0), pos=[-50, 40], size=[50, 50]), comp("Text", text=">", fontSize=50, color=[0, 0, 0, 1], alignment="center")]),
    ])])


def balloons(entries, height=300):
    """`entries`: (name, position, tail_x) on the level's balloon canvas."""
    return obj("Balloons", [comp("Canvas", sortingOrder=5)],
               [balloon(e[0], e[1], height=height, tail_x=e[2] if len(e) > 2 else 0) for e in entries])
