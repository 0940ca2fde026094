#!/usr/bin/env python3
"""Writes the winning walkthrough of the story as run scripts, one per
level (from the moment the level loads to the moment the next one does),
and story.txt, all of them in a row from a fresh start.

    python3 scripts/story/walkthrough.py

Positions are the 1080 x 1920 layout. World point (x, y) of a level is at
(540 + 100 x, 960 - 100 y); inventory slots sit at y 1830, x 105, 275, ...
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "walkthrough")

SLOT = [105, 275, 445, 615, 785]
HERO = (300, 1280)
# From the press on NEXT to the next level's load: a white fade, or the
# black "Meanwhile..." fade, the hub's sequence and a white fade.
TO_NEXT = 0.3
TO_NEXT_BY_HUB = {0: 21.0, 1: 17.9}
BY_TEXT = 0.3


def lines(n, w=1.6):
    return "".join("wait %.1f\ntap 100 700\n" % w for _ in range(n))


def tap(name, after=0.3):
    return "tap-object %s\nwait %.1f\n" % (name, after)


def drag_slot(i, to=HERO, before=0.8, after=0.5):
    return "wait %.1f\ndrag %d 1830 %d %d 0.6\nwait %.1f\n" % (before, SLOT[i], to[0], to[1], after)


def choose(i, before=1.5):
    return "wait %.1f\ntap-object Option%d\nwait 0.3\n" % (before, i)


def next_level(hub_phase=None):
    wait = TO_NEXT if hub_phase is None else TO_NEXT_BY_HUB[hub_phase]
    return "wait 3\ntap-object Next\nwait %.2f\n" % wait


LEVELS = {
    "level_01": ("wait 0.5\n" + lines(4) + "wait 0.5\n" + tap("Bulb", 0.5) + tap("Wallet", 0.5) + lines(3) + "wait 0.5\n" +
                 tap("Food", 0.5) + lines(2) + choose(0) + lines(1) + next_level()),
    "level_02": ("wait 0.5\n" + lines(4) + "wait 0.8\ndrag 105 1830 300 1280 0.6\nwait 1.2\n" +
                 "".join("wait 0.4\ndrag 540 1100 540 560 0.5\n" for _ in range(3)) + "wait 1.0\n" + lines(2) + choose(0) +
                 lines(2) + "wait 0.5\n" + tap("Chips") + lines(3) + next_level(hub_phase=0)),
    "level_03": ("wait 0.5\n" + lines(3) + choose(0) + lines(3) + "wait 0.8\n" + tap("Dove", 0.5) + lines(1) + choose(0) + lines(2) +
                 next_level()),
    "level_04": ("wait 0.5\n" + lines(4) + "wait 0.8\n" + tap("Door", 0.8) + "".join(tap("K%d" % d, 0.2) for d in (1, 2, 3, 4)) +
                 tap("Unlock", 3.5) + lines(3) + "wait 0.8\n" + tap("Tee", 0.8) + drag_slot(0, before=0, after=0.8) + lines(2) +
                 choose(0) + lines(3) + next_level()),
    "level_05": ("wait 0.5\n" + lines(3) + "wait 1.2\ndrag-object Pants 540 1500 0.8\nwait 0.8\n" + lines(1) + choose(0) + lines(2) +
                 "wait 1.5\n"),
    "level_06": ("wait 0.5\n" + lines(4) + drag_slot(1) + lines(1) + tap("Battery1", 0.5) + lines(1) + "wait 0.5\n" + tap("Battery2", 1.0) +
                 tap("Taser", 0.5) + lines(1) + drag_slot(0) + lines(4) + drag_slot(0, after=0.8) + drag_slot(0, before=0) + lines(2) +
                 choose(0) + lines(1) + next_level(hub_phase=1)),
    "level_07": ("wait 0.5\n" + lines(5) + "wait 0.8\n" + "".join(tap("Piece%d" % p, 0.4) for p in (0, 0, 0, 1, 1, 1, 2, 2, 2)) +
                 "wait 2.5\n" + lines(3) + "wait 0.8\n" + tap("Rat") + lines(2) + "wait 1.0\n" + tap("Rat") + lines(2) + choose(0) +
                 lines(2) + next_level()),
    "level_08": ("wait 0.5\n" + lines(4) + choose(0) + lines(2) + drag_slot(0) + lines(3) +
                 "wait 1.0\ndrag-object Battery1 360 760 0.5\nwait 0.4\ndrag-object Battery2 580 760 0.5\nwait 0.4\n"
                 "drag-object Lid 460 760 0.5\nwait 1.2\n" + lines(1) + choose(0) + lines(3) + next_level()),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    story = ["# The whole story won from a fresh start, level by level.\n"]
    for name in sorted(LEVELS):
        text = "# %s, from its load to the next level's load\n%s" % (name, LEVELS[name])
        with open(os.path.join(OUT, name + ".txt"), "w") as f:
            f.write(text)
        story.append(text)
    with open(os.path.join(OUT, "story.txt"), "w") as f:
        f.write("".join(story))


if __name__ == "__main__":
    main()
