"""The eight levels in story order: their beats, timelines and scenes."""

from . import library, props
from .art import BACKGROUNDS
from .cast import balloons, extra, hero
from .lib import Beat, Timeline, comp, obj, sprite_renderer

# Enumerations by number, as the timeline delivers them.
MAD, HAPPY, SAD, SEXY, SMILE, DISTRESS = range(6)
SURPRISE, X_HAPPY, X_SAD, IDLE = range(4)
TL, TM, TR, CL, CM, CR, BL, BC, BR = range(9)
HOBO, MODERN, PUNK, THUG, SAMURAI, GODFATHER, PRISON = range(7)
STORE, ROOM, ALLEY, HOUSE, JEWELS, SALON, JAIL, DUNGEON = range(8)
WALLET, CHIPS, TEE, FEATHER, TASER, BATTERIES, KEY = range(7)

HERO_COLOR = [1, 0.84, 0.2, 1]
HERO_AT = [-2.4, -6.2]
EXTRA_AT = [2.4, -6.2]
EXTRA2_AT = [0.2, -6.6]
# One balloon shows at a time: all sit between the HUD (above y 690 on a
# 16:9 screen) and the tallest head (below y 40), on the balloon canvas.
BALLOON_HERO = [-60, 300]
BALLOON_EXTRA = [60, 300]
BALLOON_EXTRA2 = [0, 300]
BALLOON_WIDTH = 820
PIXELS_PER_UNIT = 100  # the camera shows 19.2 world units over the layout's 1920 pixels


def tail_toward(balloon_at, speaker_x):
    """Where a balloon's tail leaves its bottom edge to point at the speaker."""
    room = BALLOON_WIDTH / 2 - 70
    return round(max(-room, min(room, speaker_x * PIXELS_PER_UNIT - balloon_at[0])))


class Level:
    def __init__(self, lid, title, background, **root_fields):
        self.id = lid
        self.title = title
        self.background = background
        self.beats = {}
        self.root = self.beat("root", **root_fields)
        self.tl = Timeline(lid, params=[("Finish", "bool")])
        self.extras = []
        self.props = []
        self.hints = []
        self.tutorial = []
        self.minigames = []
        self.interactables = []
        self.level_fields = {}
        self.root_components = []
        self.records = []
        self.hero_at = HERO_AT

    def beat(self, name, **fields):
        b = Beat("l%s/%s" % (self.id[-2:], name), **fields)
        self.beats[name] = b
        return b

    def dress(self, s, outfit, hair=None, beard=None):
        s.ev("SetMainCharacterOutfit", int=outfit)
        s.ev("SetMainCharacterHair", int=outfit if hair is None else hair)
        s.ev("SetMainCharacterBeard", int=outfit if beard is None else beard)

    def start(self, s, outfit, hair=None, beard=None):
        s.ev("StartLevel")
        s.ev("SetBackground", int=self.background)
        self.dress(s, outfit, hair, beard)

    def template(self):
        cast = [hero("Hero", HERO_COLOR, 20, self.hero_at, "Balloons/HeroBalloon")] + [e for e, _ in self.extras]
        bal = [("HeroBalloon", BALLOON_HERO, tail_toward(BALLOON_HERO, self.hero_at[0]))] + [
            (e["name"] + "Balloon", at, tail_toward(at, e["position"][0])) for e, at in self.extras]
        level = comp("Level", anmtr=".", rootScriptableLevel=self.root.id, extras=["Cast/" + e["name"] for e, _ in self.extras],
                     mainCharacter="Cast/Hero", bgController="Backdrop", levelTutorial="Hints",
                     minigameHub="Minigames", interactableObjects=self.interactables, **self.level_fields)
        children = [
            obj("Backdrop", [sprite_renderer("bg/" + BACKGROUNDS[self.background].lower(), 0),
                             comp("BackgroundController", background=self.background, spriteBG=".",
                                  backgroundSprites=["bg/" + b.lower() for b in BACKGROUNDS])]),
            obj("Cast", children=cast),
        ] + self.props + [
            obj("Minigames", [comp("MinigameHub", elements=["Minigames/" + m["name"] for m in self.minigames], hideHintsOnOpen=True)],
                self.minigames),
            balloons(bal),
            obj("Hints", [comp("Canvas", sortingOrder=8), comp("Tutorial", elements=["Hints/" + h["name"] for h in self.tutorial])],
                self.tutorial),
        ]
        return {"template": self.id, "root": library.convert(obj(self.id, [comp("Animator", controller="l%s/timeline" % self.id[-2:]), level] +
                                                                 self.root_components, children))}

    def all_records(self):
        return [b.record() for b in self.beats.values()] + self.tl.records() + self.records

    def add_extra(self, e, balloon_at):
        self.extras.append((e, balloon_at))
        return len(self.extras) - 1


def anim_record(rid, who, param, **kind):
    r = {"type": "ScriptableLevelAnimation", "id": rid, "characterId": who, "parameter": param}
    r.update(kind)
    return r


def expr_record(rid, hero_expr=None, extra=None, extra_expr=None):
    r = {"type": "ScriptableLevelExpression", "id": rid}
    if hero_expr is not None:
        r.update(isMainCharacter=True, expression=hero_expr)
    else:
        r.update(isMainCharacter=False, characterId=extra, extraExpressions=extra_expr)
    return r


def toggle_record(rid, item, active=True, side="RIGHT"):
    return {"type": "ScriptableItemToggle", "id": rid, "characterID": -1, "handSide": side, "item": item, "active": active}


def leader(order, at, face="IDLE", flip=True):
    return extra("Leader", "The Boss", [0.9, 0.9, 0.9, 1], "Gangster", "leader", "THUG", order, at, "Balloons/LeaderBalloon",
                 flip=flip, skins=["leader_brask", "leader_dragon"], face=face)


# ---------------------------------------------------------------------------

def level_01():
    L = Level("level_01", "Rock bottom", ROOM)
    L.props = [
        # In the dark the hint moves on from the light to the wallet.
        props.lightbulb("Bulb", [0, 7.4], "Dark", ["Dark/Wallet", "Dark/Glow", "Hints/TapWallet"], done_in_dark=["Hints/TapBulb"]),
        props.rotten_food("Food", [2.8, -2.0], L.beat("yuck").id),
        obj("Dark", [sprite_renderer("prop/dark", 60)], [
            obj("Glow", [sprite_renderer("prop/glow", 61)], position=[3.4, -6.6]),
            props.pickup("Wallet", "wallet", [3.4, -6.6], kind="ItemPickup_Wallet", order=62)], active=False),
    ]
    L.interactables = ["Bulb", "Food"]
    L.tutorial = [props.tap_hint("TapBulb", [0, 460], "Tap the light"), props.tap_hint("TapFood", [280, -380], "Tap the sandwich", label_at=(-60, 130)),
                  props.tap_hint("TapWallet", [340, -600], "Tap the wallet", label_at=(-120, 150))]
    tl = L.tl
    s = tl.state("Intro", L.root, 0)
    L.start(s, HOBO)
    s.face("hero", SAD).ev("SetMainCharacterEyePosition", int=BC)
    s.think("Day three without pizza.")
    s.ev("SetMainCharacterEyePosition", int=CR).face("hero", DISTRESS)
    s.say("hero", "My fridge has one item. It moved.")
    s.face("hero", MAD).ev("SetMainCharacterEyePosition", int=CM)
    s.think("I need money. Where's my wallet?")
    s.ev("SetMainCharacterEyePosition", int=TM)
    s.think("Too bright to find anything.")
    s.ev("SetInteractiveness", int=0, float=1.0).ev("ActivateTutorial", int=0, same=True)
    s.ev("WaitForInputEvent", same=True)
    s.goto("Found", end=True)
    s = tl.state("Found", L.root, s.cursor)
    s.active("Dark", False)
    s.ev("DeactivateTutorial", int=-1).ev("SetAllInteractiveness", float=0.0).ev("ToggleInventory", int=1)
    s.ev("ToggleItemInHand", object="l01/hand_wallet").face("hero", HAPPY).ev("SetMainCharacterEyePosition", int=CM)
    s.say("hero", "My lucky wallet! Found it!")
    s.face("hero", SAD).ev("TurnOffCharacterItems")
    s.think("Empty. As usual.")
    s.ev("ToggleInventory", int=0).ev("SetMainCharacterEyePosition", int=CR)
    s.think("So hungry. That sandwich?")
    s.ev("SetInteractiveness", int=1, float=1.0).ev("ActivateTutorial", int=1)
    s.goto("Yuck", cont=True, option=0)
    yuck = L.beats["yuck"]
    s = tl.state("Yuck", yuck, s.cursor)
    s.ev("DeactivateTutorial", int=-1).ev("SetAllInteractiveness", float=0.0)
    s.face("hero", DISTRESS)
    s.say("hero", "Nope. It winked at me.")
    s.face("hero", MAD).ev("SetMainCharacterEyePosition", int=TR)
    s.think("Gus at the store is hiring.")
    job, sleep = L.beat("job"), L.beat("sleep")
    yuck.option("Get a job", "opt/store", True, nxt=job).option("Sleep more", "opt/sleep", False, nxt=sleep)
    s.ev("ShowOptionsButtons")
    s.goto("Job", cont=True, right=True).goto("Sleep", cont=True, right=False)
    c = s.cursor
    s = tl.state("Job", job, c)
    s.face("hero", HAPPY).ev("SetMainCharacterEyePosition", int=CM)
    s.say("hero", "Time to get rich. Or fed.")
    s.ev("EndAnimation", int=1)
    s = tl.state("Sleep", sleep, c)
    s.face("hero", SAD)
    s.think("Five more minutes...")
    s.think("...Three weeks later.")
    s.ev("EndAnimation", int=0)
    L.records.append(toggle_record("l01/hand_wallet", "WALLET"))
    return L


def level_02():
    L = Level("level_02", "The corner store", STORE, goesToPD=True, itemsAllowed=["item/wallet"])
    gus = L.add_extra(extra("Gus", "Gus", [0.3, 0.8, 0.4, 1], "Victim", "gus", "MODERN", 40, EXTRA_AT, "Balloons/GusBalloon", flip=True),
                      BALLOON_EXTRA)
    L.props = [obj("Shelf", children=[props.pickup("Chips", "chips", [3.2, 3.2], kind="ItemPickup_Chips",
                                                   extra={"nextScriptable": L.beat("crunch").id})], active=False)]
    L.minigames = [props.wallet_game("Minigames", "Wallet")]
    L.tutorial = [props.drag_hint("DragWallet", "HandTutorial_WalletDrag", [-240, -250]),
                  props.tap_hint("PullBill", [0, -200], "Pull the bill up", label_at=(0, -260))]
    tl = L.tl
    s = tl.state("Intro", L.root, 0)
    L.start(s, HOBO)
    s.face(gus, IDLE)
    s.say(gus, "Welcome to Gus's. No loitering.")
    s.ev("SetMainCharacterEyePosition", int=CR)
    s.say("hero", "I'm not loitering. I'm shopping.")
    s.face(gus, SURPRISE)
    s.say(gus, "Shopping? With what money?")
    s.face("hero", SMILE).ev("SetMainCharacterEyePosition", int=BL)
    s.think("My wallet! Check the lining.")
    s.ev("ToggleInventory", int=1).ev("ActivateDragTutorial", int=WALLET, same=True).ev("ActivateTutorial", int=0, same=True)
    s.ev("WaitForInputEvent", same=True)
    s.goto("Open", end=True)
    s = tl.state("Open", L.root, s.cursor)
    s.ev("DeactivateDragTutorial", int=WALLET).ev("DeactivateTutorial", int=0).ev("ToggleInventory", int=0)
    s.ev("ActivateMinigame", int=0).ev("ActivateTutorial", int=1)
    s.ev("WaitForInputEvent")
    s.ev("DeactivateTutorial", int=-1).wait(0.6).ev("DeactivateMinigames")
    s.face("hero", HAPPY).ev("SetMainCharacterEyePosition", int=CM)
    s.say("hero", "A secret pocket! 150 bucks!")
    s.face(gus, X_HAPPY)
    s.say(gus, "Now we're talking. Chips?")
    paid, run = L.beat("paid"), L.beat("run")
    L.root.option("Pay $20", "opt/pay", True, money=-20, nxt=paid).option("Run for it", "opt/run", False, nxt=run)
    s.ev("ShowOptionsButtons")
    s.goto("Paid", cont=True, right=True).goto("Run", cont=True, right=False)
    c = s.cursor
    s = tl.state("Paid", paid, c)
    s.face(gus, X_HAPPY)
    s.say(gus, "A paying customer! My first!")
    s.ev("SetMainCharacterEyePosition", int=TR)
    s.think("Top shelf. Cheese flavour.")
    s.goto("Shelf", end=True)
    s = tl.state("Shelf", paid, s.cursor)
    s.active("Shelf", True)
    s.goto("Crunch", cont=True, option=0)
    crunch = L.beats["crunch"]
    s = tl.state("Crunch", crunch, s.cursor)
    s.face("hero", HAPPY)
    s.say("hero", "Mine! Saving them for later.")
    s.face(gus, X_SAD)
    s.say(gus, "Careful. Dead-Eye's boys come by.")
    s.face("hero", SMILE).ev("SetMainCharacterEyePosition", int=TL)
    s.think("Dead-Eye? Sounds like a pirate.")
    s.ev("EndAnimation", int=1)
    s = tl.state("Run", run, c)
    s.face(gus, SURPRISE)
    s.say(gus, "Hey! Come back here!")
    s.face("hero", DISTRESS)
    s.say("hero", "Legs... too weak... from hunger...")
    s.ev("EndAnimation", int=0)
    return L


def level_03():
    L = Level("level_03", "Two gangs", ALLEY, noItemsToPickup=1)
    L.level_fields["useSideBarInventory"] = True
    sny = L.add_extra(extra("Snyder", "Snyder", [1, 0.121, 0.29, 1], "Boss", "leader_dragon", "THUG", 40, EXTRA_AT,
                            "Balloons/SnyderBalloon", flip=True), BALLOON_EXTRA)
    tsu = L.add_extra(extra("Tsunami", "Tsunami", [0, 0.788, 1, 1], "Boss", "leader_brask", "THUG", 60, [0.0, -7.0],
                            "Balloons/TsunamiBalloon", flip=False, scale=0.7), BALLOON_EXTRA2)
    L.props = [obj("Roof", children=[props.dove("Dove", [3.6, 1.0])], active=False)]
    L.tutorial = [props.tap_hint("TapDove", [360, 210], "Tap the dove", label_at=(-110, 130))]
    tl = L.tl
    s = tl.state("Intro", L.root, 0)
    L.start(s, HOBO)
    s.ev("SetMainCharacterEyePosition", int=CR)
    s.say(sny, "You. Hobo. Got fast hands?")
    s.say(tsu, "Forget him. Join the Dope Brasks.")
    s.face("hero", DISTRESS).ev("SetMainCharacterEyePosition", int=CM)
    s.think("Two gangs. One me. Busy day.")
    pitch = L.beat("pitch")
    L.root.option("Listen", "opt/listen", True, nxt=pitch)
    s.ev("ShowOptionsButtons")
    s.goto("Pitch", cont=True)
    s = tl.state("Pitch", pitch, s.cursor)
    s.face("hero", SMILE)
    s.say(sny, "Red Dragons! We have jackets.")
    s.say(tsu, "Dope Brasks. We have snacks.")
    s.face(sny, X_HAPPY)
    s.say(sny, "Prove you're quick. Catch that dove.")
    s.goto("Catch", end=True)
    s = tl.state("Catch", pitch, s.cursor)
    s.active("Roof", True)
    s.ev("ActivateTutorial", int=0).ev("SetMainCharacterEyePosition", int=TR, same=True).ev("WaitForInputEvent", same=True)
    s.ev("DeactivateTutorial", int=-1).ev("SetMainCharacterEyePosition", int=CM)
    s.face(tsu, X_HAPPY)
    s.say(tsu, "Quick! Now pick a side.")
    dragons, brasks = L.beat("dragons"), L.beat("brasks")
    pitch.option("Red Dragons", "opt/dragons", True, money=30, nxt=dragons, save=("ALLIANCE", 1))
    pitch.option("Dope Brasks", "opt/brasks", True, money=30, nxt=brasks, save=("ALLIANCE", 0))
    s.ev("ShowOptionsButtons")
    s.goto("Dragons", cont=True, option=0).goto("Brasks", cont=True, option=1)
    c = s.cursor
    s = tl.state("Dragons", dragons, c)
    s.face(sny, X_HAPPY).face(tsu, X_SAD).face("hero", HAPPY)
    s.say(sny, "Welcome, Dragon. Jacket's in the mail.")
    s.active("Roof", False)
    s.say(tsu, "Fine. More snacks for us.")
    s.ev("EndAnimation", int=1)
    s = tl.state("Brasks", brasks, c)
    s.face(tsu, X_HAPPY).face(sny, X_SAD).face("hero", HAPPY)
    s.say(tsu, "Welcome, Brask! Snacks on me.")
    s.active("Roof", False)
    s.say(sny, "Your loss. Our jackets are warm.")
    s.ev("EndAnimation", int=1)
    return L


def level_04():
    L = Level("level_04", "House call", HOUSE, noItemsToPickup=1, itemsAllowed=["item/tee"])
    # Vinnie stands clear of the door, so its lock shows beside his head.
    L.hero_at = [-1.0, -6.2]
    boss = L.add_extra(leader(40, [3.6, -6.6]), BALLOON_EXTRA)
    reg = L.add_extra(extra("Reginald", "Sir Reginald", [0.7, 0.5, 1, 1], "RichMan", "reginald", "GODFATHER", 60, [2.4, -7.0],
                            "Balloons/ReginaldBalloon", flip=True, face="SAD", scale=0.7), BALLOON_EXTRA)
    L.props = [
        props.door("Door", "Minigames/Keypad", [-4.0, -2.4]),
        obj("Note", [sprite_renderer("prop/note", 32)], [obj("Code", [comp("Text", text="PIN 1234", fontSize=3, color=[0, 0, 0, 1],
                                                                         alignment="center", sortingOrder=33)])], position=[3.9, 2.4]),
        obj("Line", [sprite_renderer("prop/tee_line", 31)], [props.pickup("Tee", "tee", [0.5, -0.2], extra=None)], position=[1.6, 3.8], active=False),
        obj("Pillow", children=[props.pickup("Feather", "feather", [0, 0])], position=[3.2, -3.2], active=False),
    ]
    L.interactables = ["Door"]
    L.minigames = [props.keypad("Minigames/Keypad", "Keypad", "1234")]
    L.tutorial = [props.tap_hint("TapDoor", [-400, -240], "Tap the door", label_at=(300, 330)),
                  props.tap_hint("TapTee", [210, 560], "Tap the tee"),
                  props.tap_hint("DragTee", [-100, -250], "Drag the tee onto Vinnie", label_at=(100, -330))]
    tl = L.tl
    s = tl.state("Intro", L.root, 0)
    L.start(s, HOBO)
    s.active("Cast/Reginald", False)
    s.say(boss, "First job, rookie. Rob Sir Reginald.")
    s.ev("SetMainCharacterEyePosition", int=CR)
    s.say("hero", "Break in? What's the code?")
    s.say(boss, "He's rich, not smart. Read the note.")
    s.ev("SetMainCharacterEyePosition", int=TL)
    s.think("PIN 1234. A genius.")
    s.ev("SetInteractiveness", int=0, float=1.0).ev("ActivateTutorial", int=0)
    s.goto("Inside", cont=True, option=1)
    s = tl.state("Inside", L.root, s.cursor)
    s.active("Cast/Leader", False).active("Cast/Reginald", True)
    s.ev("DeactivateTutorial", int=-1).ev("SetMainCharacterEyePosition", int=CR)
    # Asleep while he mumbles: his lids stay down for this state.
    s.active("Cast/Reginald/Head/EyeL/Lid", True).active("Cast/Reginald/Head/EyeR/Lid", True)
    s.say(reg, "Zzz... Mummy... more caviar...")
    s.face("hero", DISTRESS)
    s.think("If he wakes up, he'll know me.")
    s.ev("SetMainCharacterEyePosition", int=TR)
    s.think("A disguise! That tee!")
    s.goto("Wear", end=True)
    s = tl.state("Wear", L.root, s.cursor)
    s.active("Line", True)
    s.ev("ActivateTutorial", int=1).ev("WaitForInputEvent", same=True)
    s.ev("DeactivateTutorial", int=-1).ev("ToggleInventory", int=1).ev("ActivateTutorial", int=2)
    s.goto("Disguised", cont=True, option=0)
    s = tl.state("Disguised", L.beat("disguised"), s.cursor)
    s.ev("DeactivateTutorial", int=-1).ev("ToggleInventory", int=0)
    L.dress(s, MODERN, HOBO, MODERN)
    s.face("hero", SEXY)
    s.say("hero", "Fresh. Nobody will know it's me.")
    s.active("Cast/Reginald/Head/EyeL/Lid", False).active("Cast/Reginald/Head/EyeR/Lid", False)  # awake
    s.ev("StartCharacterExpresionScriptable", object="l04/reginald_surprised")
    s.say(reg, "Burglar! In my favourite tee!")
    tickle, tv = L.beat("tickle"), L.beat("tv")
    L.beats["disguised"].option("Tickle him", "opt/tickle", True, money=100, nxt=tickle).option("Grab the TV", "opt/tv", False, nxt=tv)
    s.ev("ShowOptionsButtons")
    s.goto("Tickle", cont=True, right=True).goto("TV", cont=True, right=False)
    c = s.cursor
    s = tl.state("Tickle", tickle, c)
    s.active("Pillow", True)
    s.ev("ToggleItemInHand", object="l04/hand_feather")
    s.face(reg, X_HAPPY)
    s.say(reg, "Hahaha! Stop! Take my cash!")
    s.ev("TurnOffCharacterItems").face("hero", HAPPY)
    s.say("hero", "A hundred bucks. Pleasure.")
    s.ev("ToggleItemInHand", object="l04/hand_tee")
    s.think("Keep the tee. And a feather.")
    s.ev("TurnOffCharacterItems")
    s.ev("EndAnimation", int=1)
    s = tl.state("TV", tv, c)
    s.face("hero", DISTRESS).ev("CameraShake", float=0.5)
    s.say("hero", "Oof! Why is it so heavy?")
    s.face(reg, SURPRISE)
    s.say(reg, "Police! A hobo took my TV!")
    s.ev("EndAnimation", int=0)
    L.records += [expr_record("l04/reginald_surprised", extra=reg, extra_expr="SURPRISE"),
                  toggle_record("l04/hand_feather", "FEATHER"), toggle_record("l04/hand_tee", "TEE", side="LEFT")]
    return L


def level_05():
    L = Level("level_05", "Glow up", SALON)
    fifi = L.add_extra(extra("Fifi", "Fifi", [1, 0.45, 0.75, 1], "Stylist", "fifi", "SAMURAI", 40, EXTRA_AT, "Balloons/FifiBalloon", flip=True),
                       BALLOON_EXTRA)
    boss = L.add_extra(leader(60, [0.2, -7.2], flip=False), BALLOON_EXTRA2)
    L.minigames = [props.pants_game("Minigames", "Pants")]
    L.tutorial = [props.tap_hint("PullPants", [0, -100], "Drag the trousers down", label_at=(0, 420))]
    tl = L.tl
    s = tl.state("Intro", L.root, 0)
    L.start(s, MODERN, HOBO, MODERN)
    s.say(boss, "You can't rob jewels looking like that.")
    s.face(fifi, X_HAPPY)
    s.say(fifi, "Darling! First, lose those trousers.")
    s.face("hero", DISTRESS).ev("SetMainCharacterEyePosition", int=BC)
    s.say("hero", "In public?!")
    s.ev("ActivateMinigame", int=0).ev("ActivateTutorial", int=0)
    s.ev("WaitForInputEvent")
    s.goto("Dots", end=True)
    # The trousers are off: what Fifi sees, Vinnie shows.
    s = tl.state("Dots", L.root, s.cursor)
    s.active("Cast/Hero/Body/Boxers", True)
    for part in ("hips", "thighL", "thighR", "calfL", "calfR"):
        s.active("Cast/Hero/Body/Outfit_MODERN/" + part, False)
    s.ev("DeactivateTutorial", int=-1).ev("DeactivateMinigames").ev("SetMainCharacterEyePosition", int=CM)
    s.face(fifi, SURPRISE)
    s.say(fifi, "Oh my. Polka dots. Now, the hair.")
    punk, samurai = L.beat("punk"), L.beat("samurai")
    L.root.option("Punk", "opt/punk", True, money=-50, nxt=punk).option("Samurai", "opt/samurai", True, money=-50, nxt=samurai)
    s.ev("ShowOptionsButtons")
    s.goto("Punk", cont=True, option=0).goto("Samurai", cont=True, option=1)
    c = s.cursor
    s = tl.state("Punk", punk, c)
    s.active("Cast/Hero/Body/Boxers", False)
    L.dress(s, PUNK, PUNK, SAMURAI)
    s.face("hero", SEXY)
    s.say("hero", "I look dangerous. And itchy.")
    s.face(fifi, X_HAPPY)
    s.say(fifi, "Fifty bucks, sweetie.")
    s.ev("LoadNextDirectly", string="That night, at the jewelry store...")
    s = tl.state("Samurai", samurai, c)
    s.active("Cast/Hero/Body/Boxers", False)
    L.dress(s, THUG, SAMURAI, GODFATHER)
    s.face("hero", SEXY)
    s.say("hero", "Honour. And a gold chain.")
    s.face(fifi, X_HAPPY)
    s.say(fifi, "Fifty bucks, sweetie.")
    s.ev("LoadNextDirectly", string="That night, at the jewelry store...")
    return L


def level_06():
    L = Level("level_06", "The heist", JEWELS, goesToPD=True, noItemsToPickup=3, itemsAllowed=["item/chips"])
    L.level_fields["totalPickups"] = 2
    bru = L.add_extra(extra("Brutus", "Brutus", [0.82, 0.84, 0.9, 1], "Victim", "brutus", "PRISON", 40, EXTRA_AT, "Balloons/BrutusBalloon",
                            flip=True), BALLOON_EXTRA)
    # A battery tapped too early without the chips would branch while the
    # level waits, which the level ignores; both kinds of too early end alike.
    bat = dict(wrong=L.beat("busted").id, more=L.beat("more").id, finish=L.beat("finish").id,
               wrongWhileChips=L.beat("busted").id, chipsToCompare="item/chips", optionValue=1,
               # One warning before a battery tapped too early loses the heist.
               warningsBeforeLoss=1)
    L.props = [
        obj("Counter", children=[
            props.pickup("Battery1", "battery", [-1.4, -2.2], kind="ItemPickup_Batteries", interactable=False, extra=bat, look_sprite="icon/battery"),
            props.pickup("Battery2", "battery", [0.4, -2.2], kind="ItemPickup_Batteries", interactable=False, extra=bat, look_sprite="icon/battery")],
            active=False),
        obj("Case", [sprite_renderer("prop/shelf_taser", 44)], [props.pickup("Taser", "taser", [0, 0.5])], position=[-3.2, 2.6], active=False),
    ]
    L.tutorial = [props.drag_hint("DragChips", "HandTutorial_ChipsDrag", [-240, -250]),
                  props.tap_hint("TapBatteries", [-50, -120], "Tap the batteries", label_at=(0, -260)),
                  props.tap_hint("DragTaser", [-240, -250], "Drag the taser onto Vinnie", label_at=(240, -330)),
                  props.tap_hint("DragBattery", [-240, -250], "Drag a battery onto Vinnie", label_at=(240, -330)),
                  props.tap_hint("TapTaser", [-320, 310], "Tap the taser", label_at=(110, 150))]
    tl = L.tl
    s = tl.state("Intro", L.root, 0)
    L.start(s, PUNK, PUNK, SAMURAI)
    s.say(bru, "Store's closed. Go home, punk.")
    s.face("hero", SMILE)
    s.say("hero", "I'm the... battery inspector.")
    s.face(bru, X_SAD)
    s.say(bru, "Too hungry to argue. Go away.")
    s.ev("SetMainCharacterEyePosition", int=BL)
    s.think("He's hungry. Time to open my chips.")
    s.goto("Offer", end=True)
    s = tl.state("Offer", L.root, s.cursor)
    s.active("Counter", True)
    s.ev("ToggleInventory", int=1).ev("ActivateDragTutorial", int=CHIPS, same=True).ev("ActivateTutorial", int=0, same=True)
    s.ev("WaitForInputEvent", same=True)
    s.goto("Busted", cont=True, option=2).goto("Fed", end=True)
    c = s.cursor
    # The guard takes the chips at once, and says so before anything else.
    s = tl.state("Fed", L.root, c)
    s.ev("DeactivateDragTutorial", int=CHIPS).ev("DeactivateTutorial", int=0).ev("ToggleInventory", int=0)
    s.face(bru, X_HAPPY)
    s.say(bru, "Chips?! Mmm, cheese. Carry on.")
    # A battery taken while he says it makes its own beat current: the line stands there too.
    L.beats["more"].place(c, L.root.lines[c])
    s.goto("Collect", end=True)
    c1 = s.cursor
    s = tl.state("Collect", L.root, c1)
    s.ev("ActivateTutorial", int=1).ev("SetMainCharacterEyePosition", int=CM)
    s.goto("More", cont=True, option=1).goto("Finish", cont=True, option=3)
    s = tl.state("More", L.beats["more"], c1)
    s.ev("DeactivateTutorial", int=-1).face("hero", HAPPY)
    s.think("One battery. One to go.")
    s.goto("Collect", end=True)
    # The taser is the third pickup of the level: picking it ends the wait.
    s = tl.state("Finish", L.beats["finish"], c1 + 1)
    s.active("Case", True)
    s.ev("DeactivateTutorial", int=-1).ev("ActivateTutorial", int=4).ev("WaitForInputEvent")
    s.ev("DeactivateTutorial", int=-1).ev("SetMainCharacterEyePosition", int=TL)
    s.think("Batteries and a taser. Shopping!")
    s.goto("Arm", end=True)
    L.beats["finish"].fields["itemsAllowed"] = ["item/taser"]
    s = tl.state("Arm", L.beats["finish"], s.cursor)
    s.ev("ToggleInventory", int=1).ev("ActivateTutorial", int=2)
    s.goto("Armed", cont=True, option=0)
    armed = L.beat("armed", itemsAllowed=["item/taser", "item/battery"])
    s = tl.state("Armed", armed, s.cursor)
    s.ev("DeactivateTutorial", int=-1).ev("ToggleInventory", int=0).face("hero", SEXY)
    s.say("hero", "Freeze! I'm armed!")
    s.face(bru, SURPRISE)
    s.say(bru, "Is that thing even charged?")
    s.face("hero", SAD)
    s.think("...It's not. Put it away.")
    s.ev("TurnOffCharacterItems")
    s.think("Taser first, then a battery.")
    s.ev("ToggleInventory", int=1).ev("ActivateTutorial", int=2)
    s.goto("Rearm", cont=True, option=0)
    s = tl.state("Rearm", armed, s.cursor)
    # The battery drop is accepted only at some places of the level in the
    # cycle, so the picture offers the same step where the drop is refused.
    charged = L.beat("charged")
    armed.option("Load a battery", "icon/battery", True, nxt=charged)
    # The picture's own reminder is the hint here: one at a time.
    s.ev("DeactivateTutorial", int=-1).ev("ToggleInventory", int=1).face("hero", SMILE)
    s.ev("ShowOptionsButtons")
    s.goto("Charged", cont=True, option=0)
    s = tl.state("Charged", charged, s.cursor)
    s.ev("DeactivateTutorial", int=-1).ev("ToggleInventory", int=0).face("hero", SEXY)
    s.say("hero", "Bzzt. NOW it's charged.")
    s.face(bru, SURPRISE)
    s.say(bru, "Okay! Take whatever you want!")
    rich, cuckoo = L.beat("rich"), L.beat("cuckoo")
    charged.option("The diamond", "opt/diamond", True, money=500, nxt=rich).option("The clock", "opt/clock", False, nxt=cuckoo)
    s.ev("ShowOptionsButtons")
    s.goto("Rich", cont=True, right=True).goto("Cuckoo", cont=True, right=False)
    c2 = s.cursor
    s = tl.state("Rich", rich, c2)
    s.face("hero", HAPPY).ev("SetMainCharacterEyePosition", int=TM)
    s.say("hero", "Shiny! The boss will love it.")
    s.ev("EndAnimation", int=1)
    s = tl.state("Cuckoo", cuckoo, c2)
    s.ev("CameraShake", float=0.6).face("hero", DISTRESS)
    s.think("Cuckoo! Cuckoo! CUCKOO!")
    s.face(bru, X_HAPPY)
    s.say(bru, "Alarm clock. Cops are coming.")
    s.ev("EndAnimation", int=0)
    s = tl.state("Busted", L.beats["busted"], c)
    s.ev("DeactivateDragTutorial", int=CHIPS).ev("DeactivateTutorial", int=-1).ev("ToggleInventory", int=0)
    s.face(bru, SURPRISE)
    s.say(bru, "Hands off my batteries, thief!")
    s.ev("EndAnimation", int=0)
    return L


def level_07():
    L = Level("level_07", "Busted", JAIL, showCurrencyCounter=False)
    ryan = L.add_extra(extra("Ryan", "Ryan", [1, 0.6, 0.2, 1], "Ryan", "ryan", "PRISON", 40, EXTRA_AT, "Balloons/RyanBalloon", flip=True),
                       BALLOON_EXTRA)
    L.props = [props.trapped_rat("Rat", [-0.4, -3.6], L.beat("cantfree").id, L.beat("bonemeal").id)]
    L.interactables = ["Rat"]
    L.minigames = [obj("Lock", active=False), props.bone_game("Minigames/Bone", "Bone", L.beat("key").id)]
    L.root_components = [comp("BoneMinigameCaller", boneKeyMinigameParent="Minigames/Bone")]
    L.tutorial = [props.tap_hint("TapRat", [-40, -180], "Tap the rat", label_at=(0, -300)), props.tap_hint("TapBone", [0, 300], "Tap the bone to break it")]
    tl = L.tl
    s = tl.state("Intro", L.root, 0)
    L.start(s, PRISON, PRISON, HOBO)
    s.face("hero", SAD).ev("SetMainCharacterEyePosition", int=BC)
    s.think("The diamond was glass. Great.")
    s.face(ryan, X_HAPPY).ev("SetMainCharacterEyePosition", int=CR)
    s.say(ryan, "New guy! I'm Ryan. I ate my spoon.")
    s.face("hero", DISTRESS)
    s.say("hero", "...Why?")
    s.say(ryan, "Boredom. Want my soup bone?")
    s.face("hero", SMILE)
    s.think("A bone! I can carve a key.")
    s.ev("CallBoneKeyMinigame").ev("ActivateTutorial", int=1)
    s.goto("Carved", cont=True, option=0)
    s = tl.state("Carved", L.beats["key"], s.cursor)
    s.ev("DeactivateTutorial", int=-1).ev("ToggleItemInHand", object="l07/hand_key").face("hero", HAPPY)
    s.say("hero", "A key! Made of soup!")
    s.face(ryan, X_SAD)
    s.say(ryan, "The lock's outside. Out of reach.")
    s.ev("TurnOffCharacterItems").face("hero", DISTRESS).ev("SetMainCharacterEyePosition", int=BL)
    s.think("Who has tiny hands around here?")
    s.ev("SetInteractiveness", int=0, float=1.0).ev("ActivateTutorial", int=0)
    s.goto("CantFree", cont=True, option=0)
    s = tl.state("CantFree", L.beats["cantfree"], s.cursor)
    s.ev("DeactivateTutorial", int=-1).ev("SetInteractiveness", int=0, float=0.0)
    s.say("hero", "Psst. Rat. Open that lock?")
    s.think("He won't work for free. Bribe him.")
    s.ev("ActivateAnimations").ev("SetInteractiveness", int=0, float=1.0).ev("ActivateTutorial", int=0)
    s.goto("Freed", cont=True, option=1)
    meal = L.beats["bonemeal"]
    s = tl.state("Freed", meal, s.cursor)
    s.ev("DeactivateTutorial", int=-1).face(ryan, SURPRISE)
    s.say(ryan, "He took the key! Good rat!")
    s.face("hero", HAPPY)
    s.think("The door's open. Now what?")
    tunnel, ask = L.beat("tunnel"), L.beat("ask")
    meal.option("The tunnel", "opt/tunnel", True, nxt=tunnel).option("Ask nicely", "opt/ask", False, nxt=ask)
    s.ev("ShowOptionsButtons")
    s.goto("Tunnel", cont=True, right=True).goto("Ask", cont=True, right=False)
    c = s.cursor
    s = tl.state("Tunnel", tunnel, c)
    s.face(ryan, X_HAPPY)
    s.say(ryan, "My tunnel! Dug with my spoon.")
    s.say("hero", "You ate the spoon.")
    s.ev("EndAnimation", int=1)
    s = tl.state("Ask", ask, c)
    s.say("hero", "Excuse me! May I leave?")
    s.face(ryan, X_SAD)
    s.say(ryan, "They said no. And took my soup.")
    s.ev("EndAnimation", int=0)
    L.records.append(toggle_record("l07/hand_key", "KEY"))
    return L


def level_08():
    L = Level("level_08", "Dead-Eye's dungeon", DUNGEON)
    dead = L.add_extra(extra("DeadEye", "Dead-Eye", [0.85, 0.45, 1, 1], "DeadEye", "deadeye", "GODFATHER", 40, EXTRA_AT,
                             "Balloons/DeadEyeBalloon", flip=True), BALLOON_EXTRA)
    boss = L.add_extra(leader(60, [0.4, -7.2], face="SAD", flip=False), BALLOON_EXTRA2)
    main = L.beat("main", itemsAllowed=["item/dove"])
    L.root_components = [comp("ReturnChipsSubLevel", chips=main.id)]
    L.minigames = [props.taser_game("Minigames", "Taser")]
    L.tutorial = [props.tap_hint("DragDove", [-240, -250], "Drag the dove onto Vinnie", label_at=(240, -330)),
                  props.tap_hint("LoadTaser", [-280, 0], "Batteries in, then the lid", label_at=(280, 360))]
    tl = L.tl
    s = tl.state("Intro", L.root, 0)
    L.start(s, PRISON, PRISON, HOBO)
    s.say(dead, "Welcome to my dungeon, jailbird.")
    s.face(boss, X_SAD)
    s.say(boss, "Vinnie! He caught me! Help!")
    s.ev("SetMainCharacterEyePosition", int=CR)
    s.say("hero", "Dead-Eye! Why the eye patch?")
    s.face(dead, X_HAPPY)
    s.say(dead, "Fashion. Hungry? Chips?")
    snack = L.beat("snack")
    L.root.option("Chips, please", "icon/chips", True, nxt=snack)
    s.ev("ShowOptionsButtons")
    s.goto("Snack", cont=True)
    s = tl.state("Snack", snack, s.cursor)
    s.face(dead, X_HAPPY)
    s.say(dead, "Ha! I ate them all.")
    s.ev("SetChipsSubLevel")
    s.goto("Main", end=True)
    s = tl.state("Main", main, s.cursor)
    s.face("hero", MAD)
    s.think("I need backup. My dove!")
    s.ev("ToggleInventory", int=1).ev("ActivateTutorial", int=0)
    s.goto("Message", cont=True, option=0)
    msg = L.beat("message")
    s = tl.state("Message", msg, s.cursor)
    s.ev("DeactivateTutorial", int=-1).ev("ToggleInventory", int=0).face("hero", SMILE)
    s.say("hero", "Fly, dove! Bring the gang!")
    s.ev("SetMainCharacterEyePosition", int=BL)
    s.think("It came back. It's a homing dove.")
    s.face("hero", MAD).ev("SetMainCharacterEyePosition", int=CM)
    s.think("Plan B: Dead-Eye's own taser.")
    s.ev("ActivateMinigame", int=0).ev("ActivateTutorial", int=1)
    s.ev("WaitForInputEvent")
    s.ev("DeactivateTutorial", int=-1).wait(0.5).ev("DeactivateMinigames")
    s.face(dead, SURPRISE)
    s.say(dead, "My taser? Give that back!")
    win, buzz = L.beat("win"), L.beat("buzzer")
    msg.option("Zap him", "opt/zap", True, money=1000, nxt=win).option("Shake hands", "opt/shake", False, nxt=buzz)
    s.ev("ShowOptionsButtons")
    s.goto("Win", cont=True, right=True).goto("Buzzer", cont=True, right=False)
    c = s.cursor
    s = tl.state("Win", win, c)
    s.ev("StartCharacterAnimationScriptable", object="l08/deadeye_recoil").ev("CameraShake", float=0.6)
    s.face(dead, SURPRISE)
    s.say(dead, "Bzzzt! My... eye... patch!")
    L.dress(s, GODFATHER)
    s.face(boss, X_HAPPY).face("hero", SEXY)
    s.say(boss, "You saved me! You're the boss now.")
    s.say("hero", "Call me... the Godfather of Chips.")
    s.ev("EndAnimation", int=1)
    s = tl.state("Buzzer", buzz, c)
    s.ev("CameraShake", float=0.5).face("hero", DISTRESS)
    s.face(dead, X_HAPPY)
    s.say(dead, "Joy buzzer! Gets them every time.")
    s.ev("EndAnimation", int=0)
    L.records.append(anim_record("l08/deadeye_recoil", 0, "Recoil", useTrigger=True))
    return L


LEVELS = [level_01, level_02, level_03, level_04, level_05, level_06, level_07, level_08]
