# Level 1: Vinnie wakes up broke and hungry.
level level_01 "Rock bottom"
background DIRTY_ROOM
hero Vinnie
prop Bulb from prop/Lightbulb at 0 7.4 order 50
set . Lightbulb.darkness=Dark Lightbulb.itemsHiddenInTheDark=[Hints/TapBulb] Lightbulb.itemsVisibleInTheDark=[Dark/Wallet, Dark/Glow, Hints/TapWallet]
prop Food from prop/RottenFood at 2.8 -2 order 44
set . RottenFood.rottenFoodComment=l01/yuck
prop Dark sprite prop/dark order 60 hidden
prop Glow sprite prop/glow order 61 at 3.4 -6.6 in Dark
pickup Wallet item/wallet at 3.4 -6.6 order 62 in Dark kind ItemPickup_Wallet sound sfx/pickup
hint TapBulb tap "Tap the light" at 0 460
hint TapFood tap "Tap the sandwich" at 280 -380 label -60 130
hint TapWallet tap "Tap the wallet" at 340 -600 label -120 150
interactable Bulb
interactable Food

state Intro
start HOBO
music music/comic
face Vinnie SAD
look BC
Vinnie thinks: Day three without pizza.
look CR
face Vinnie DISTRESS
Vinnie: My fridge has one item. It moved.
face Vinnie MAD
look CM
Vinnie thinks: I need money. Where's my wallet?
look TM
Vinnie thinks: Too bright to find anything.
interactive Bulb on
& hint TapBulb
& wait for event
-> Found

state Found
hide Dark
hint off
interactive all off
inventory on
hold WALLET
face Vinnie HAPPY
look CM
Vinnie: My lucky wallet! Found it!
face Vinnie SAD
put-away
Vinnie thinks: Empty. As usual.
inventory off
look CR
Vinnie thinks: So hungry. That sandwich?
interactive Food on
hint TapFood
-> Yuck on continue option 0

state Yuck in yuck
hint off
interactive all off
face Vinnie DISTRESS
Vinnie: Nope. It winked at me.
face Vinnie MAD
look TR
Vinnie thinks: Gus at the store is hiring.
choose
option "Get a job" opt/store right -> Job
option "Sleep more" opt/sleep wrong -> Sleep

state Job in job
face Vinnie HAPPY
look CM
Vinnie: Time to get rich. Or fed.
win

state Sleep in sleep
face Vinnie SAD
Vinnie thinks: Five more minutes...
Vinnie thinks: ...Three weeks later.
lose
