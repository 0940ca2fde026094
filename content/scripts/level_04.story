# Level 4: the first job. A keypad, a disguise and a ticklish victim.
level level_04 "House call"
background HOUSE
beat root noItemsToPickup=1 itemsAllowed=[item/tee]
hero Vinnie at -1 -6.2
cast Leader at 3.6 -6.6
cast Reginald at 2.4 -7 face SAD
prop Door from prop/Door at -4 -2.4 order 8
set . DoorLock.lockMinigameParent=Minigames/Keypad
interactable Door
prop Note sprite prop/note order 32 at 3.9 2.4
prop Code in Note
with Text alignment=center color=[0, 0, 0, 1] fontSize=3 sortingOrder=33 text="PIN 1234" shrinkToFit=true fitBox=[1.4, 0.8]
prop Line sprite prop/tee_line order 31 at 1.6 3.8 hidden
pickup Tee item/tee at 0.5 -0.2 in Line sound sfx/pickup
prop Pillow at 3.2 -3.2 hidden
pickup Feather item/feather in Pillow sound sfx/pickup
minigame Keypad from minigame/Keypad at 0 0.5 order 100 hidden
hint TapDoor tap "Tap the door" at -400 -240 label 300 330
hint TapTee tap "Tap the tee" at 210 560
hint DragTee tap "Drag the tee onto Vinnie" at -100 -250 label 100 -330

state Intro
hide Cast/Reginald
start HOBO
music music/heist
Leader: First job, rookie. Rob Sir Reginald.
look CR
Vinnie: Break in? What's the code?
Leader: He's rich, not smart. Read the note.
look TL
Vinnie thinks: PIN 1234. A genius.
interactive Door on
hint TapDoor
-> Inside on continue option 1

state Inside
hide Cast/Leader
show Cast/Reginald
# Asleep while he mumbles: his lids stay down.
show Cast/Reginald/Head/EyeL/Lid Cast/Reginald/Head/EyeR/Lid
hint off
look CR
Reginald: Zzz... Mummy... more caviar...
face Vinnie DISTRESS
Vinnie thinks: If he wakes up, he'll know me.
look TR
Vinnie thinks: A disguise! That tee!
-> Wear

state Wear
show Line
hint TapTee
& wait for event
hint off
inventory on
hint DragTee
-> Disguised on continue option 0

state Disguised in disguised
hint off
inventory off
dress MODERN hair HOBO beard MODERN
face Vinnie SEXY
Vinnie: Fresh. Nobody will know it's me.
hide Cast/Reginald/Head/EyeL/Lid Cast/Reginald/Head/EyeR/Lid
pose Reginald SURPRISE
Reginald: Burglar! In my favourite tee!
choose
option "Tickle him" opt/tickle right money 100 -> Tickle
option "Grab the TV" opt/tv wrong -> TV

state Tickle in tickle
show Pillow
hold FEATHER
face Reginald HAPPY
Reginald: Hahaha! Stop! Take my cash!
put-away
face Vinnie HAPPY
Vinnie: A hundred bucks. Pleasure.
hold TEE left
Vinnie thinks: Keep the tee. And a feather.
put-away
win

state TV in tv
face Vinnie DISTRESS
shake 0.5
Vinnie: Oof! Why is it so heavy?
face Reginald SURPRISE
Reginald: Police! A hobo took my TV!
lose
