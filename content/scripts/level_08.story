# Level 8: Dead-Eye's dungeon. The dove fails; his own taser does not.
level level_08 "Dead-Eye's dungeon"
background DUNGEON
beat main itemsAllowed=[item/dove]
hero Vinnie
cast DeadEye
cast Leader at 0.4 -7.2 face SAD
minigame Taser from minigame/Taser order 100 hidden
hint DragDove tap "Drag the dove onto Vinnie" at -240 -250 label 240 -330
hint LoadTaser tap "Batteries in, then the lid" at -280 0 label 280 360
root-component ReturnChipsSubLevel chips=l08/main

state Intro
start PRISON hair PRISON beard HOBO
music music/dungeon
DeadEye: Welcome to my dungeon, jailbird.
face Leader SAD
Leader: Vinnie! He caught me! Help!
look CR
Vinnie: Dead-Eye! Why the eye patch?
face DeadEye HAPPY
DeadEye: Fashion. Hungry? Chips?
choose
option "Chips, please" icon/chips right -> Snack

state Snack in snack
face DeadEye HAPPY
DeadEye: Ha! I ate them all.
do SetChipsSubLevel
-> Main

state Main in main
face Vinnie MAD
Vinnie thinks: I need backup. My dove!
inventory on
hint DragDove
-> Message on continue option 0

state Message in message
hint off
inventory off
face Vinnie SMILE
Vinnie: Fly, dove! Bring the gang!
look BL
Vinnie thinks: It came back. It's a homing dove.
face Vinnie MAD
look CM
Vinnie thinks: Plan B: Dead-Eye's own taser.
minigame Taser
hint LoadTaser
wait for event
hint off
wait 0.5
minigame off
face DeadEye SURPRISE
DeadEye: My taser? Give that back!
choose
option "Zap him" opt/zap right money 1000 -> Win
option "Shake hands" opt/shake wrong -> Buzzer

state Win in win
animate DeadEye Recoil
shake 0.6
face DeadEye SURPRISE
DeadEye: Bzzzt! My... eye... patch!
dress GODFATHER
face Leader HAPPY
face Vinnie SEXY
Leader: You saved me! You're the boss now.
Vinnie: Call me... the Godfather of Chips.
win

state Buzzer in buzzer
shake 0.5
face Vinnie DISTRESS
face DeadEye HAPPY
DeadEye: Joy buzzer! Gets them every time.
lose
