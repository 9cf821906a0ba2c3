# The options by keys; right then left clicks on the countdown and level rows, three times.
key Down Down Return
for i in 1 2 3; do
  at 307 243; click 3
  at 307 223; click 1
done
# Held clicks of both buttons, and the sound row.
at 307 243; held 1 0.12
at 307 223; held 3 0.12
at 307 203; click 1
at 307 203; held 3 0.15
# Moves and clicks in one command: the row not selected yet.
step xdotool mousemove --window $W 307 243 click 1
step xdotool mousemove --window $W 307 223 click 3
step xdotool mousemove --window $W 307 203 click 1
# Both buttons, and a click off the rows.
at 307 223; step xdotool mousedown 1 mousedown 3 mouseup 1 mouseup 3
at 100 100; click 1
key Escape
key Escape
