# Level 4: the first job. A keypad, a disguise and a ticklish victim.
level level_04 "House call"
scene json
background HOUSE
beat root noItemsToPickup=1 itemsAllowed=[item/tee]
hero Vinnie
cast Leader
cast Reginald
interactable Door
minigame Keypad
hint TapDoor
hint TapTee
hint DragTee

state Intro
hide Cast/Reginald
start HOBO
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
