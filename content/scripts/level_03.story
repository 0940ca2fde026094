# Level 3: two gangs want Vinnie. He picks a side, and the story remembers.
level level_03 "Two gangs"
background BACK_ALLEY
beat root noItemsToPickup=1
hero Vinnie
cast Snyder
cast Tsunami at 0 -7
prop Roof hidden
prop Dove from prop/Dove at 3.6 1 order 45 in Roof
hint TapDove tap "Tap the dove" at 360 210 label -110 130
level-fields useSideBarInventory=true

state Intro
start HOBO
music music/alley
look CR
Snyder: You. Hobo. Got fast hands?
Tsunami: Forget him. Join the Dope Brasks.
face Vinnie DISTRESS
look CM
Vinnie thinks: Two gangs. One me. Busy day.
choose
option "Listen" opt/listen right -> Pitch

state Pitch in pitch
face Vinnie SMILE
Snyder: Red Dragons! We have jackets.
Tsunami: Dope Brasks. We have snacks.
face Snyder HAPPY
Snyder: Prove you're quick. Catch that dove.
-> Catch

state Catch in pitch
show Roof
hint TapDove
& look TR
& wait for event
hint off
look CM
face Tsunami HAPPY
Tsunami: Quick! Now pick a side.
choose
option "Red Dragons" opt/dragons right money 30 save ALLIANCE=1 -> Dragons
option "Dope Brasks" opt/brasks right money 30 save ALLIANCE=0 -> Brasks

state Dragons in dragons
face Snyder HAPPY
face Tsunami SAD
face Vinnie HAPPY
Snyder: Welcome, Dragon. Jacket's in the mail.
hide Roof
Tsunami: Fine. More snacks for us.
win

state Brasks in brasks
face Tsunami HAPPY
face Snyder SAD
face Vinnie HAPPY
Tsunami: Welcome, Brask! Snacks on me.
hide Roof
Snyder: Your loss. Our jackets are warm.
win
