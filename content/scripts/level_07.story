# Level 7: jail. A bone becomes a key; a rat is bribed.
level level_07 "Busted"
background PRISON
beat root showCurrencyCounter=false
hero Vinnie
cast Ryan
prop Rat from prop/TrappedRat at -0.4 -3.6 order 44
set . TrappedRat.boneMeal=l07/bonemeal TrappedRat.cantFreeRat=l07/cantfree
interactable Rat
minigame Lock from minigame/Empty hidden
minigame Bone from minigame/BoneKey at 0 1 order 100 hidden
set Key BoneKeyMinigame.postBoneScriptable=l07/key
root-component BoneMinigameCaller boneKeyMinigameParent=Minigames/Bone
hint TapRat tap "Tap the rat" at -40 -180 label 0 -300
hint TapBone tap "Tap the bone to break it" at 0 300

state Intro
start PRISON hair PRISON beard HOBO
music music/alley
face Vinnie SAD
look BC
Vinnie thinks: The diamond was glass. Great.
face Ryan HAPPY
look CR
Ryan: New guy! I'm Ryan. I ate my spoon.
face Vinnie DISTRESS
Vinnie: ...Why?
Ryan: Boredom. Want my soup bone?
face Vinnie SMILE
Vinnie thinks: A bone! I can carve a key.
do CallBoneKeyMinigame
hint TapBone
-> Carved on continue option 0

state Carved in key
hint off
hold KEY
face Vinnie HAPPY
Vinnie: A key! Made of soup!
face Ryan SAD
Ryan: The lock's outside. Out of reach.
put-away
face Vinnie DISTRESS
look BL
Vinnie thinks: Who has tiny hands around here?
interactive Rat on
hint TapRat
-> CantFree on continue option 0

state CantFree in cantfree
hint off
interactive Rat off
Vinnie: Psst. Rat. Open that lock?
Vinnie thinks: He won't work for free. Bribe him.
do ActivateAnimations
interactive Rat on
hint TapRat
-> Freed on continue option 1

state Freed in bonemeal
hint off
face Ryan SURPRISE
Ryan: He took the key! Good rat!
face Vinnie HAPPY
Vinnie thinks: The door's open. Now what?
choose
option "The tunnel" opt/tunnel right -> Tunnel
option "Ask nicely" opt/ask wrong -> Ask

state Tunnel in tunnel
face Ryan HAPPY
Ryan: My tunnel! Dug with my spoon.
Vinnie: You ate the spoon.
win

state Ask in ask
Vinnie: Excuse me! May I leave?
face Ryan SAD
Ryan: They said no. And took my soup.
lose
