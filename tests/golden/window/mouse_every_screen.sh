# The menu, the help, the options, a game and the name entry, each with the pointer and clicks.
at 560 202; click 1          # 4. Pomoc
at 300 300; click 3; click 1
at 560 182; held 1 0.12      # 3. Opcje
at 307 223; click 3          # Poziom up
at 307 243; click 1          # Odliczaj down
step xdotool mousemove --window $W 307 203 click 3
at 307 263; click 1          # Zapisz opcje
at 560 142; click 3
# A game: the player's moves at their times, then the game runs out.
xdotool mousemove --window $W 560 142 click 1; play 0.5   # 1. Nowa gra
xdotool mousemove --window $W 200 200 click 1; play 0.25; press_for 3 0.12; play 2
xdotool key Up; play 0.3
xdotool mousemove --window $W 100 100 click 1; play 0.6
xdotool key Left; play 0.3
press_for 1 0.2; play 12
# The name entry after the game; clicks in it do nothing.
click 1
key O
at 300 250; click 3
key l a BackSpace a
held 1 0.12
key Return
at 560 202; click 1
key Escape
