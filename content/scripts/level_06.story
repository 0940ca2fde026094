# Level 6: the heist. Chips for the guard, two batteries, a taser.
level level_06 "The heist"
background JEWELRY_STORE
beat root goesToPD=true noItemsToPickup=3 itemsAllowed=[item/chips]
beat finish itemsAllowed=[item/taser]
beat armed itemsAllowed=[item/taser, item/battery]
hero Vinnie
cast Brutus
prop Counter hidden
prop Battery1 from prop/Pickup at -1.4 -2.2 order 45 in Counter
with ItemPickup_Batteries chipsToCompare=item/chips finish=l06/finish hideWhenPicked=true interactable=false item=item/battery more=l06/more optionValue=1 warningsBeforeLoss=1 wrong=l06/busted wrongWhileChips=l06/busted pickupSound=sfx/pickup
prop Battery2 from prop/Pickup at 0.4 -2.2 order 45 in Counter
with ItemPickup_Batteries chipsToCompare=item/chips finish=l06/finish hideWhenPicked=true interactable=false item=item/battery more=l06/more optionValue=1 warningsBeforeLoss=1 wrong=l06/busted wrongWhileChips=l06/busted pickupSound=sfx/pickup
prop Case sprite prop/shelf_taser order 44 at -3.2 2.6 hidden
pickup Taser item/taser at 0 0.5 in Case sound sfx/pickup
hint DragChips drag HandTutorial_ChipsDrag to -240 -250
hint TapBatteries tap "Tap the batteries" at -50 -120 label 0 -260
hint DragTaser tap "Drag the taser onto Vinnie" at -240 -250 label 240 -330
hint DragBattery tap "Drag a battery onto Vinnie" at -240 -250 label 240 -330
hint TapTaser tap "Tap the taser" at -320 310 label 110 150
level-fields totalPickups=2

state Intro
start PUNK hair PUNK beard SAMURAI
music music/heist
Brutus: Store's closed. Go home, punk.
face Vinnie SMILE
Vinnie: I'm the... battery inspector.
face Brutus SAD
Brutus: Too hungry to argue. Go away.
look BL
Vinnie thinks: He's hungry. Time to open my chips.
-> Offer

state Offer
show Counter
inventory on
& drag-hint CHIPS
& hint DragChips
& wait for event
-> Busted on continue option 2
-> Fed

# The guard takes the chips at once, and says so before anything else; a
# battery taken while he says it makes beat more current: the line stands there too.
state Fed also in more
drag-hint off CHIPS
hint off DragChips
inventory off
face Brutus HAPPY
Brutus: Chips?! Mmm, cheese. Carry on.
-> Collect

state Collect
hint TapBatteries
look CM
-> More on continue option 1
-> Finish on continue option 3

state More in more
hint off
face Vinnie HAPPY
Vinnie thinks: One battery. One to go.
-> Collect

# The taser is the third pickup of the level: picking it ends the wait.
state Finish in finish after More
show Case
hint off
hint TapTaser
wait for event
hint off
look TL
Vinnie thinks: Batteries and a taser. Shopping!
-> Arm

state Arm in finish
inventory on
hint DragTaser
-> Armed on continue option 0

state Armed in armed
hint off
inventory off
face Vinnie SEXY
Vinnie: Freeze! I'm armed!
face Brutus SURPRISE
Brutus: Is that thing even charged?
face Vinnie SAD
Vinnie thinks: ...It's not. Put it away.
put-away
Vinnie thinks: Taser first, then a battery.
inventory on
hint DragTaser
-> Rearm on continue option 0

# The battery drop is taken only at some places of the level, so the
# picture offers the same step where the drop is refused.
state Rearm in armed
hint off
inventory on
face Vinnie SMILE
choose
option "Load a battery" icon/battery right -> Charged on continue option 0

state Charged in charged
hint off
inventory off
face Vinnie SEXY
Vinnie: Bzzt. NOW it's charged.
face Brutus SURPRISE
Brutus: Okay! Take whatever you want!
choose
option "The diamond" opt/diamond right money 500 -> Rich
option "The clock" opt/clock wrong -> Cuckoo

state Rich in rich
face Vinnie HAPPY
look TM
Vinnie: Shiny! The boss will love it.
win

state Cuckoo in cuckoo
shake 0.6
face Vinnie DISTRESS
Vinnie thinks: Cuckoo! Cuckoo! CUCKOO!
face Brutus HAPPY
Brutus: Alarm clock. Cops are coming.
lose

state Busted in busted
drag-hint off CHIPS
hint off
inventory off
face Brutus SURPRISE
Brutus: Hands off my batteries, thief!
lose
