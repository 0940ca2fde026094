# Chief Doyle's briefings between levels, in front of the wall of suspects.
hub police_department
officer Chief

# After the corner store: the wall comes closer to Dead-Eye's picture.
briefing pd/zoom
music music/station
zoom Wall 1.35 from 0 4.2 to 3.8 3.6 until 1.0 0.6
Chief: Dead-Eye. Runs every crime in town.
Chief: But today somebody PAID Gus.
Chief: Nobody pays Gus. Suspicious.
discard 1
Chief: The Mime? He'd never talk. Out.
Chief: Find me that hobo with fast hands.
next level

# After the heist: Dead-Eye crossed out, Vinnie's picture goes up.
briefing pd/replace
music music/station
zoom Wall 1.2 until 1.2 0.8
show Wall/Picture3 at 1.0
Chief: The diamond heist? Dead-Eye was bowling.
discard 0
Chief: Cross him out. Our new number one...
Chief: ...is VINNIE. The hobo. With a taser.
do ShowBoxers int=1
Chief: Also: who stole my trousers?!
next level
