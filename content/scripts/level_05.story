# Level 5: a makeover before the heist. The trousers come off first.
level level_05 "Glow up"
background HAIR_SALON
hero Vinnie
cast Fifi
cast Leader at 0.2 -7.2
minigame Pants from minigame/Pants order 100 hidden
hint PullPants tap "Drag the trousers down" at 0 -100 label 0 420

state Intro
start MODERN hair HOBO beard MODERN
music music/comic
Leader: You can't rob jewels looking like that.
face Fifi HAPPY
Fifi: Darling! First, lose those trousers.
face Vinnie DISTRESS
look BC
Vinnie: In public?!
minigame Pants
hint PullPants
wait for event
-> Dots

# The trousers are off: what Fifi sees, Vinnie shows.
state Dots
show Cast/Hero/Body/Boxers
hide Cast/Hero/Body/Outfit_MODERN/hips Cast/Hero/Body/Outfit_MODERN/thighL Cast/Hero/Body/Outfit_MODERN/thighR
hide Cast/Hero/Body/Outfit_MODERN/calfL Cast/Hero/Body/Outfit_MODERN/calfR
hint off
minigame off
look CM
face Fifi SURPRISE
Fifi: Oh my. Polka dots. Now, the hair.
choose
option "Punk" opt/punk right money -50 -> Punk
option "Samurai" opt/samurai right money -50 -> Samurai

state Punk in punk
hide Cast/Hero/Body/Boxers
dress PUNK hair PUNK beard SAMURAI
face Vinnie SEXY
Vinnie: I look dangerous. And itchy.
face Fifi HAPPY
Fifi: Fifty bucks, sweetie.
next "That night, at the jewelry store..."

state Samurai in samurai
hide Cast/Hero/Body/Boxers
dress THUG hair SAMURAI beard GODFATHER
face Vinnie SEXY
Vinnie: Honour. And a gold chain.
face Fifi HAPPY
Fifi: Fifty bucks, sweetie.
next "That night, at the jewelry store..."
