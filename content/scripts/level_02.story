# Level 2: the corner store. Vinnie finds money in his wallet's lining.
level level_02 "The corner store"
background CONVENIENCE_STORE
beat root goesToPD=true itemsAllowed=[item/wallet]
hero Vinnie
cast Gus
prop Shelf hidden
pickup Chips item/chips at 3.2 3.2 in Shelf kind ItemPickup_Chips then crunch sound sfx/pickup
minigame Wallet from minigame/Wallet at 0 -1.5 order 100 hidden
hint DragWallet drag HandTutorial_WalletDrag to -240 -250
hint PullBill tap "Pull the bill up" at 0 -200 label 0 -260

state Intro
start HOBO
music music/comic
face Gus IDLE
Gus: Welcome to Gus's. No loitering.
look CR
Vinnie: I'm not loitering. I'm shopping.
face Gus SURPRISE
Gus: Shopping? With what money?
face Vinnie SMILE
look BL
Vinnie thinks: My wallet! Check the lining.
inventory on
& drag-hint WALLET
& hint DragWallet
& wait for event
-> Open

state Open
drag-hint off WALLET
hint off DragWallet
inventory off
minigame Wallet
hint PullBill
wait for event
hint off
wait 0.6
minigame off
face Vinnie HAPPY
look CM
Vinnie: A secret pocket! 150 bucks!
face Gus HAPPY
Gus: Now we're talking. Chips?
choose
option "Pay $20" opt/pay right money -20 -> Paid
option "Run for it" opt/run wrong -> Run

state Paid in paid
face Gus HAPPY
Gus: A paying customer! My first!
look TR
Vinnie thinks: Top shelf. Cheese flavour.
-> Shelf

state Shelf in paid
show Shelf
-> Crunch on continue option 0

state Crunch in crunch
face Vinnie HAPPY
Vinnie: Mine! Saving them for later.
face Gus SAD
Gus: Careful. Dead-Eye's boys come by.
face Vinnie SMILE
look TL
Vinnie thinks: Dead-Eye? Sounds like a pirate.
win

state Run in run
face Gus SURPRISE
Gus: Hey! Come back here!
face Vinnie DISTRESS
Vinnie: Legs... too weak... from hunger...
lose
