#!/usr/bin/env bash
# Kill trials of the window's end: pelzak is started in a game folder under a private Xvfb, asked
# to end (SIGTERM: it writes replays/last.pzr and window.conf whole), and killed (SIGKILL) 0 to
# 39 ms later, in turns, so that kills land before, during and after its writes. Then the
# program starts once more in the same folder without a display (it sets the folder up, sweeps,
# and ends at the graphics error). Counted: the trials that left a stray file (anything but the
# program's own files) right after the kill, and the trials where one is still there after the
# next start.
#
#   bench/kill_trials.sh [BUILD_DIR] [TRIALS]   (default: build, 1000; needs Xvfb and xdotool)
set -euo pipefail
build=$(readlink -f "${1:-build}")
trials=${2:-1000}
program=$build/src/programs/window/pelzak
. "$(dirname "$0")/private_xvfb.sh"

# The files of a game folder that are the program's own (and the sound server's own folder under
# the config home); anything else is a stray.
own='^(pelzak\.ini|EGAVGA\.BGI|pelzak\.lock|replays|replays/(last|best)\.pzr|config|config/pelzak|config/pelzak/window\.conf|config/pulse(/.*)?)$'
strays() { (cd "$1" && find . -mindepth 1 | sed 's|^\./||' | grep -Ev "$own" || true); }

left_by_kill=0
left_after_start=0
example=
for ((trial = 0; trial < trials; trial++)); do
    dir=$work/game
    rm -rf "$dir"
    mkdir "$dir"
    game_folder "$dir" "$build"
    XDG_CONFIG_HOME=$dir/config "$program" -w --data-dir "$dir" >/dev/null 2>&1 &
    game_pid=$!
    timeout 20 xdotool search --sync --onlyvisible --pid "$game_pid" >/dev/null
    kill -TERM "$game_pid"
    sleep "0.0$(printf '%02d' $((trial % 40)))"
    kill -KILL "$game_pid" 2>/dev/null || true
    wait "$game_pid" 2>/dev/null || true
    game_pid=
    [ -n "$(strays "$dir")" ] && left_by_kill=$((left_by_kill + 1))
    XDG_CONFIG_HOME=$dir/config DISPLAY= "$program" --data-dir "$dir" >/dev/null 2>&1 || true
    found=$(strays "$dir")
    if [ -n "$found" ]; then
        left_after_start=$((left_after_start + 1))
        example=$found
    fi
done
echo "trials: $trials"
echo "trials that left a temporary file at the kill: $left_by_kill"
echo "trials with a stray file after the next start: $left_after_start"
[ -z "$example" ] || printf 'for example:\n%s\n' "$example"
