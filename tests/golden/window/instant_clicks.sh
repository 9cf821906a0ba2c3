# 20 times: from the countdown row, a left click on the level row in the same command as the
# move, then from the countdown row again a right click on the level row just after the move.
key Down Down Return
sleep 0.5
for i in $(seq 20); do
  at 307 243
  xdotool mousemove --window $W 307 223 click 1; sleep 0.2
  at 307 243
  xdotool mousemove --window $W 307 223; xdotool click 3; sleep 0.2
done
key Escape
sleep 0.5
key Escape
