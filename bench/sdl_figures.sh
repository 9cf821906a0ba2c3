#!/usr/bin/env bash
# The SDL host's figures under a private Xvfb: idle CPU in the main menu over 10 s and resident
# memory of the real pelzak, then bench/sdl_figures.cpp's start to first frame, key to queue and
# delay_ms accuracy.
#
#   bench/sdl_figures.sh [BUILD_DIR]      (default: build; needs the targets pelzak, sdl_figures)
set -euo pipefail
build=$(readlink -f "${1:-build}")
program=$build/src/platform/sdl/pelzak
figures=$build/bench/sdl_figures

work=$(mktemp -d)
xvfb_pid=
game_pid=
finish() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT

# Xvfb picks a free display and writes its number once it is ready.
exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$ready" number
export DISPLAY=:$number

cp "$build/EGAVGA.BGI" "$work/"
printf '[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n[Najlepszy]\r\n\r\n0\r\n' >"$work/pelzak.ini"

cd "$work"
"$program" >/dev/null 2>&1 &
game_pid=$!
timeout 20 xdotool search --sync --onlyvisible --name '^Pelzak$' >/dev/null
sleep 2
ticks_per_second=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
before=$(cpu_ticks)
sleep 10
after=$(cpu_ticks)
awk -v t=$((after - before)) -v hz="$ticks_per_second" \
    'BEGIN { printf "idle CPU in the main menu over 10 s: %.2f %% of one core\n", 100 * t / hz / 10 }'
grep -E 'VmRSS|VmHWM' "/proc/$game_pid/status" |
    awk '{ printf "resident memory in the main menu (%s): %.1f MB\n", $1, $2 / 1024 }'
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
game_pid=

"$figures"
