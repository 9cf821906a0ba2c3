#!/usr/bin/env bash
# The window's frame costs under a private Xvfb (bench/present_figures.cpp): the whole window
# against a game turn's and a pointer step's frame, the CPU of 60 frames a second of a moving
# pointer with changed areas and with whole frames, then the real pelzak's and the X server's
# CPU while the X pointer moves over its menu.
#
#   bench/present_figures.sh [BUILD_DIR]   (default: build; needs the targets pelzak, present_figures)
set -euo pipefail
build=$(readlink -f "${1:-build}")
work=$(mktemp -d)
xvfb_pid=
game_pid=
finish() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$ready" number
export DISPLAY=:$number
"$build/bench/present_figures" "$xvfb_pid"

cp "$build/EGAVGA.BGI" "$work/"
printf '[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n[Najlepszy]\r\n\r\n0\r\n' >"$work/pelzak.ini"
cd "$work"
"$build/src/platform/sdl/pelzak" >/dev/null 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Pelzak$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
sleep 1
"$build/bench/present_figures" --move-over "$X" "$Y" "$WIDTH" "$HEIGHT" "$game_pid" "$xvfb_pid"
