"""Who is who: the looks of every secondary character, the police
department hub with its officer and its wall of suspects."""

from .art import (BLACK, BLUE, BRASK_BLUE, BROWN, C, CYAN, DARK_BROWN, DARK_GREY, DRAGON_RED, E, GOLD, GREY, INK,
                  LIGHT_GREY, LIME, NAVY, ORANGE, P, PINK, PURPLE, R, RED, RR, SKIN, SKIN_DARK, SKIN_OLIVE, TAN, WHITE,
                  YELLOW, shade, sprite, alpha)
from .cast import LOOKS, extra, extra_sprites, balloons, hair_shapes, beard_shapes
from . import library
from .lib import clip, comp, controller, obj, sprite_renderer, when


def _look(torso, arm, legs, shoes):
    return dict(torso=torso, arm=arm, legs=legs, shoes=shoes)


def people_sprites():
    out = []
    out += extra_sprites("gus", SKIN_OLIVE, _look(WHITE, WHITE, [0.35, 0.35, 0.4, 1], BROWN), "MODERN",
                         hair=[P([(-1.4, 0.9), (-1.2, 0.4), (-1.45, 0.2), (-1.45, 0.9)], GREY), P([(1.4, 0.9), (1.2, 0.4), (1.45, 0.2), (1.45, 0.9)], GREY)],
                         beard=[P([(-0.6, -0.45), (0, -0.35), (0.6, -0.45), (0.5, -0.65), (0, -0.5), (-0.5, -0.65)], GREY)],
                         extra_shapes=[RR([0, -2.8], [1.6, 1.8], GREEN_APRON(), 0.2)])
    out += extra_sprites("reginald", [1, 0.86, 0.78, 1], _look([0.5, 0.15, 0.3, 1], [0.5, 0.15, 0.3, 1], [0.5, 0.15, 0.3, 1], BLACK), "GODFATHER",
                         hair=[R([0, 1.55], [1.4, 0.9], BLACK), R([0, 1.1], [2.2, 0.12], BLACK)],
                         beard=[P([(-0.7, -0.4), (-0.2, -0.3), (0, -0.4), (0.2, -0.3), (0.7, -0.4), (0.9, -0.2), (0.3, -0.55), (-0.3, -0.55), (-0.9, -0.2)], LIGHT_GREY)],
                         extra_shapes=[C([0.68, 0.1], 0.42, alpha(WHITE, 0.2), [0.9, 0.75, 0.2, 1], w=0.05)])
    out += extra_sprites("fifi", [0.95, 0.78, 0.7, 1], _look(PINK, PINK, PURPLE, PINK), "SAMURAI",
                         hair=[E([0, 1.3], [3.0, 1.4], [0.95, 0.85, 0.3, 1]), C([0, 2.0], 0.6, [0.95, 0.85, 0.3, 1])],
                         extra_shapes=[C([-1.5, -0.3], 0.12, GOLD, w=0.03), C([1.5, -0.3], 0.12, GOLD, w=0.03)])
    out += extra_sprites("brutus", SKIN_DARK, _look(NAVY, NAVY, NAVY, BLACK), "PRISON",
                         hair=[R([0, 1.3], [2.6, 0.5], NAVY), R([0.5, 1.0], [2.2, 0.15], BLACK)],
                         extra_shapes=[RR([0, -2.4], [0.6, 0.3], GOLD, 0.05)])
    out += extra_sprites("ryan", [0.98, 0.75, 0.6, 1], _look(ORANGE, ORANGE, ORANGE, DARK_GREY), "PRISON",
                         hair=[P([(-1.2, 1.0), (-0.6, 1.6), (0.2, 1.3), (0.8, 1.7), (1.3, 0.9), (0, 1.15)], [0.9, 0.5, 0.2, 1])],
                         extra_shapes=[C([-0.4, -0.5], 0.06, [0.8, 0.4, 0.3, 1], False), C([0.5, -0.45], 0.06, [0.8, 0.4, 0.3, 1], False)])
    out += extra_sprites("deadeye", [0.85, 0.7, 0.6, 1], _look(PURPLE, PURPLE, BLACK, BLACK), "GODFATHER",
                         hair=[P([(-1.4, 0.6), (-1.3, 1.3), (0, 1.5), (1.3, 1.3), (1.4, 0.6), (0.7, 1.1), (-0.7, 1.1)], DARK_GREY)],
                         beard=[P([(-0.3, -1.0), (0.3, -1.0), (0, -1.6)], DARK_GREY)],
                         extra_shapes=[E([-0.6855, 0.1], [1.1, 1.15], BLACK), R([0, 0.55], [3.0, 0.08], BLACK, False, rot=-12)])
    out += extra_sprites("chief", [0.95, 0.76, 0.62, 1], _look(BLUE, BLUE, NAVY, BLACK), "MODERN",
                         hair=[R([0, 1.4], [2.6, 0.7], NAVY), R([0.4, 1.0], [2.4, 0.2], BLACK), C([0, 1.45], 0.2, GOLD)],
                         beard=[P([(-0.6, -0.45), (0, -0.35), (0.6, -0.45), (0.45, -0.6), (0, -0.48), (-0.45, -0.6)], DARK_BROWN)],
                         extra_shapes=[C([-0.6, -2.1], 0.2, GOLD, w=0.04)])
    # The gang leader: one face, a body and marks per gang.
    out += extra_sprites("leader", [0.96, 0.78, 0.62, 1], _look(BLACK, BLACK, BLACK, BLACK), "THUG",
                         beard=[P([(-0.5, -0.45), (0, -0.35), (0.5, -0.45), (0.4, -0.58), (0, -0.48), (-0.4, -0.58)], BLACK)],
                         extra_shapes=[R([-0.6855, 0.15], [1.2, 0.5], alpha(BLACK, 0.85), False), R([0.6855, 0.15], [1.2, 0.5], alpha(BLACK, 0.85), False),
                                       R([0, 0.2], [0.4, 0.08], BLACK, False)])
    for prefix, colour, skin, hair in (("leader_brask", BRASK_BLUE, [0.93, 0.76, 0.6, 1], [0.1, 0.3, 0.6, 1]),
                                       ("leader_dragon", DRAGON_RED, [0.96, 0.8, 0.66, 1], [0.6, 0.05, 0.1, 1])):
        out += extra_sprites(prefix, skin, _look(colour, shade(colour, 0.8), BLACK, WHITE), "THUG",
                             hair=[P([(-1.4, 0.6), (-1.2, 1.3), (-0.2, 1.5), (0.3, 2.0), (0.6, 1.45), (1.2, 1.3), (1.4, 0.6), (0, 1.0)], hair)],
                             beard=[P([(-0.5, -0.45), (0, -0.35), (0.5, -0.45), (0.4, -0.58), (0, -0.48), (-0.4, -0.58)], hair)])
        marks = ([P([(-1.3, 0.7), (-0.9, 0.3), (-1.2, 0.2)], colour, w=0.03), P([(1.3, 0.7), (0.9, 0.3), (1.2, 0.2)], colour, w=0.03)]
                 if prefix == "leader_dragon" else
                 [E([0, -1.0], [0.5, 0.2], colour, w=0.03), C([-1.0, -0.4], 0.12, colour, w=0.02), C([1.0, -0.4], 0.12, colour, w=0.02)])
        out.append(sprite(prefix + "/marks", [3.2, 3.2], marks))
    # The gang leader wears his gang's body; the chief's legs are the hub's own.
    unused = {"leader/thug/" + n for n in ("torso", "arm", "forearm", "hips", "thigh", "calf", "shoe")}
    unused |= {"chief/modern/" + n for n in ("hips", "thigh", "calf", "shoe")}
    out = [sp for sp in out if sp["id"] not in unused]
    # The hub: mugshots, the cross and the officer's legs.
    out.append(sprite("pd/frame", [2.6, 3.2], [R([0, 0], [2.4, 3.0], WHITE), R([0, 0.2], [2.0, 2.2], [0.75, 0.78, 0.8, 1], False),
                                               R([0, -1.15], [2.0, 0.35], INK, False)]))
    out.append(sprite("pd/cross", [2.6, 3.2], [R([0, 0], [3.4, 0.3], RED, False, rot=50), R([0, 0], [3.4, 0.3], RED, False, rot=-50)]))
    for name, shapes in mugshots().items():
        out.append(sprite("pd/mug/" + name, [2.0, 2.2], shapes))
    out.append(sprite("pd/legs", [2.0, 2.4], [R([-0.45, 0.2], [0.8, 2.0], NAVY), R([0.45, 0.2], [0.8, 2.0], NAVY), E([-0.5, -0.9], [0.95, 0.45], BLACK), E([0.5, -0.9], [0.95, 0.45], BLACK)]))
    out.append(sprite("pd/boxers", [2.0, 2.4], [RR([0, 0.8], [1.9, 0.8], WHITE, 0.1)] + [C([x, 0.8], 0.1, RED, False) for x in (-0.6, 0, 0.6)] +
                      [R([-0.45, -0.2], [0.6, 1.2], [0.95, 0.76, 0.62, 1]), R([0.45, -0.2], [0.6, 1.2], [0.95, 0.76, 0.62, 1]),
                       E([-0.5, -0.9], [0.95, 0.45], BLACK), E([0.5, -0.9], [0.95, 0.45], BLACK)]))
    out.append(sprite("pd/board", [10.8, 6.0], [RR([0, 0], [10.4, 5.6], [0.75, 0.55, 0.35, 1], 0.2), R([0, 2.5], [9.8, 0.9], [0.32, 0.2, 0.11, 1], False)]))  # the title's band
    # Wall and floor run on past the layout: the hub's camera moves and a long phone sees more.
    out.append(sprite("pd/office", [10.8, 19.2], [R([0, 3.0], [16.0, 25.6], [0.55, 0.62, 0.66, 1], False), R([0, -10.0], [16.0, 10.4], [0.35, 0.32, 0.3, 1], False),
                                                  R([0, -4.8], [16.0, 0.12], INK, False), RR([3.2, -3.8], [3.6, 1.6], BROWN, 0.1),
                                                  RR([2.4, -2.9], [0.8, 0.3], WHITE, 0.05), C([4.0, -2.8], 0.3, [0.9, 0.8, 0.6, 1])]))
    return out


def GREEN_APRON():
    return [0.25, 0.6, 0.35, 1]


def mugshots():
    face = lambda skin: [E([0, 0], [1.6, 1.6], skin), C([-0.35, 0.1], 0.09, INK, False), C([0.35, 0.1], 0.09, INK, False)]
    return {
        "deadeye": face([0.85, 0.7, 0.6, 1]) + [E([-0.35, 0.1], [0.5, 0.45], BLACK), R([0, 0.35], [1.7, 0.06], BLACK, False, rot=-12),
                                               P([(-0.3, -0.4), (0.3, -0.4), (0, -0.5)], INK, False)],
        "mime": face(WHITE) + [R([0, 0.75], [1.2, 0.35], BLACK), E([0, -0.45], [0.4, 0.2], RED, False), R([-0.35, 0.4], [0.3, 0.05], INK, False)],
        "granny": face([0.96, 0.82, 0.72, 1]) + [E([0, 0.8], [1.6, 0.7], LIGHT_GREY), E([-0.35, 0.1], [0.4, 0.4], alpha(WHITE, 0.2), INK, w=0.04),
                                                E([0.35, 0.1], [0.4, 0.4], alpha(WHITE, 0.2), INK, w=0.04), R([0, -0.45], [0.5, 0.06], INK, False)],
        "vinnie": face([0.98, 0.8, 0.64, 1]) + [P([(-0.8, 0.3), (-0.6, 0.9), (0, 0.75), (0.6, 0.95), (0.8, 0.3), (0, 0.6)], [0.45, 0.42, 0.38, 1]),
                                               P([(-0.3, -0.4), (0, -0.5), (0.3, -0.4)], INK, False)],
    }


# ---------------------------------------------------------------------------

def picture(name, x, y, mug, label, active=True, order=11):
    return obj(name, [comp("Picture", animator="."), comp("Animator", controller="pd/suspect")], [
        obj("Photo", [sprite_renderer("pd/mug/" + mug, order + 1)], position=[0, 0.25]),
        obj("Frame", [sprite_renderer("pd/frame", order)]),
        obj("Label", [comp("Text", text=label, fontSize=3.4, color=[1, 1, 1, 1], alignment="center", sortingOrder=order + 2)], position=[0, -1.15]),
        obj("Cross", [sprite_renderer("pd/cross", order + 3)], active=False)], position=[x, y], active=active)


def hub_records():
    recs = []
    recs.append(clip("pd/suspect/plain", 0.01, curves=[{"path": "Cross", "property": "active", "keys": [[0, 0]]}]))
    recs.append(clip("pd/suspect/crossed", 0.3, curves=[{"path": "Cross", "property": "active", "keys": [[0, 1]]},
                                                        {"path": "Cross", "property": "localScale.x", "keys": [[0, 1.6], [0.3, 1]]},
                                                        {"path": "Cross", "property": "localScale.y", "keys": [[0, 1.6], [0.3, 1]]}]))
    recs.append(controller("pd/suspect", [("crossed", "bool"), ("isShown", "bool")], [
        {"name": "Plain", "clip": "pd/suspect/plain", "transitions": [{"to": "Crossed", "conditions": [when("crossed")]}]},
        {"name": "Crossed", "clip": "pd/suspect/crossed", "transitions": [{"to": "Plain", "conditions": [when("crossed", "false")]}]}]))
    cam = lambda keys: {"path": "PDCamera", "property": "localPosition.y", "keys": keys}
    camx = lambda keys: {"path": "PDCamera", "property": "localPosition.x", "keys": keys}
    recs.append(clip("pd/steady", 0.1, events=[], curves=[cam([[0, 0]]), camx([[0, 0]]),
                                                          {"path": "Wall/Picture3", "property": "active", "keys": [[0, 0]]}]))
    recs.append(clip("pd/steady_chara", 0.1, events=[], curves=[cam([[0, 0]]), camx([[0, 0]]),
                                                                {"path": "Wall/Picture3", "property": "active", "keys": [[0, 0]]}]))

    def talk(events, t, text):
        events.append({"time": round(t, 2), "function": "StartDialogue", "string": text})
        events.append({"time": round(t + 0.1, 2), "function": "WaitForInput"})
        return t + 0.3

    ev = []
    t = 0.2
    t = talk(ev, t, "Dead-Eye. Runs every crime in town.")
    t = talk(ev, t, "But today somebody PAID Gus.")
    t = talk(ev, t, "Nobody pays Gus. Suspicious.")
    ev.append({"time": round(t, 2), "function": "DiscardPicture", "int": 1})
    t = talk(ev, t + 0.2, "The Mime? He'd never talk. Out.")
    t = talk(ev, t, "Find me that hobo with fast hands.")
    ev.append({"time": round(t + 0.2, 2), "function": "GoToNextLevel"})
    # The world draws through the main camera, so the wall comes closer instead.
    wall = lambda prop, keys: {"path": "Wall", "property": prop, "keys": keys}
    near = lambda a, b: [[0, a], [0.3, b], [t - 1.0, b], [t - 0.6, a]]
    recs.append(clip("pd/zoom", t + 0.4, ev, [wall("localScale.x", near(1, 1.35)), wall("localScale.y", near(1, 1.35)),
                                             wall("localPosition.x", near(0, 3.8)), wall("localPosition.y", near(4.2, 3.6))]))
    ev = []
    t = 0.2
    t = talk(ev, t, "The diamond heist? Dead-Eye was bowling.")
    ev.append({"time": round(t, 2), "function": "DiscardPicture", "int": 0})
    t = talk(ev, t + 0.2, "Cross him out. Our new number one...")
    t = talk(ev, t, "...is VINNIE. The hobo. With a taser.")
    ev.append({"time": round(t, 2), "function": "ShowBoxers", "int": 1})
    t = talk(ev, t + 0.2, "Also: who stole my trousers?!")
    ev.append({"time": round(t + 0.2, 2), "function": "GoToNextLevel"})
    ev.sort(key=lambda e: e["time"])
    near = lambda a, b: [[0, a], [0.3, b], [t - 1.2, b], [t - 0.8, a]]
    recs.append(clip("pd/replace", t + 0.4, ev, [wall("localScale.x", near(1, 1.2)), wall("localScale.y", near(1, 1.2)),
                                                {"path": "Wall/Picture3", "property": "active", "keys": [[0, 0], [1.0, 1]]}]))
    recs.append({"type": "AnimatorController", "id": "pd/timeline", "layers": [{"name": "Camera", "defaultState": "ANM_CameraSteady", "states": [
        {"name": "ANM_CameraSteady", "clip": "pd/steady"}, {"name": "ANM_CameraSteadyWithChara", "clip": "pd/steady_chara"},
        {"name": "ANM_CameraZoomDeadEye", "clip": "pd/zoom"}, {"name": "ANM_CameraDeadEyeReplace", "clip": "pd/replace"}]}]})
    return recs


def hub_template():
    officer = extra("Officer", "Chief Doyle", [0.3, 0.5, 1, 1], "PoliceOfficer", "chief", "MODERN", 40, [0, -7.2],
                    "Balloons/OfficerBalloon", flip=False, face="IDLE")
    clothes = officer["children"][0]["children"][-1]
    clothes["children"] = [c for c in clothes["children"] if c["name"] not in ("hips", "thighL", "thighR", "calfL", "calfR", "shoeL", "shoeR")]
    officer["children"][0]["children"].append(obj("Legs", children=[
        obj("Normal", [sprite_renderer("pd/legs", 40)], position=[0, 1.2]),
        obj("Boxers", [sprite_renderer("pd/boxers", 40)], position=[0, 1.2], active=False)]))
    root = obj("PoliceDepartment", [
        comp("PoliceDepartment", pictures=["Wall/Picture0", "Wall/Picture1", "Wall/Picture2", "Wall/Picture3"], officer="Officer",
             PDCamera="PDCamera", anmtr="."),
        comp("Animator", controller="pd/timeline"),
        comp("PoliceAppearance", legs="Officer/Body/Legs"),
    ], [
        obj("PDCamera", [comp("Camera", orthographicSize=9.6)], position=[0, 0, -10]),
        obj("Backdrop", [sprite_renderer("pd/office", 0)]),
        obj("Wall", [sprite_renderer("pd/board", 5)], [
            obj("Title", [comp("Text", text="MOST WANTED", fontSize=7, color=[1, 1, 1, 1], alignment="center", sortingOrder=13)], position=[0, 2.5]),
            picture("Picture0", -3.3, 0.2, "deadeye", "DEAD-EYE"),
            picture("Picture1", 0, 0.2, "mime", "THE MIME"),
            picture("Picture2", 3.3, 0.2, "granny", "GRANNY K."),
            # Vinnie takes Dead-Eye's place on the wall.
            picture("Picture3", -3.0, 0.0, "vinnie", "VINNIE", active=False, order=16)], position=[0, 4.2]),
        officer,
        balloons([("OfficerBalloon", [0, -15])], height=260),
    ])
    return {"template": "police_department", "root": library.convert(root)}
