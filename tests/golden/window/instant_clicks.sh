# 20 times: from the countdown row, a left click on the level row in the same command as the
# move, then from the countdown row again a right click on the level row just after the move.
key Down Down Return
for i in $(seq 20); do
  at 307 243
  step xdotool mousemove --window $W 307 223 click 1
  at 307 243
  step xdotool mousemove --window $W 307 223; click 3
done
key Escape
key Escape
