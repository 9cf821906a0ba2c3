#!/usr/bin/env bash
# What the X server and the program do per step of the X pointer over the window, counted rather
# than timed: the instructions of Xvfb and of the program's main thread while the pointer moves
# over the window (valgrind's callgrind, both under it, counting zeroed when the moves begin and
# dumped when they end), for the earlier build, this build, the floor with the game's arrow as its
# pointer (bench/sdl_pointer_floor) and the bare floor (bench/sdl_floor, no visible pointer).
# From one run to the next the X server's count moves by about 0.1 % and the program's by about
# 1 %, where CPU times move by a tenth or more: a difference of a few per cent shows here first.
#
#   bench/pointer_counts.sh EARLIER_BUILD [BUILD]   (default: build; PELZAK_MOVE_SECONDS, 10)
#
# Needs valgrind; each build its src/programs/window/pelzak, BUILD also bench/present_figures,
# bench/sdl_pointer_floor and bench/sdl_floor. Slow: the X server runs about 50 times slower.
set -euo pipefail
earlier=$(readlink -f "$1")
build=$(readlink -f "${2:-build}")
seconds=${PELZAK_MOVE_SECONDS:-10}
export PELZAK_MOVE_SECONDS=$seconds
export SDL_AUDIODRIVER=dummy
work=$(mktemp -d)
xvfb_pid=
game_pid=
finish() {
    if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap finish EXIT
# The programs keep their window's settings and their game folder here, never in the home's.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

exec {ready}<> <(:)
valgrind --tool=callgrind --callgrind-out-file="$work/xvfb.out" \
    Xvfb -displayfd "$ready" -screen 0 1600x1200x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 120 -u "$ready" number
export DISPLAY=:$number

# The newest of the files named, and the instructions a callgrind dump sums up.
# shellcheck disable=SC2012 # the names are callgrind's own, plain
newest() { ls -t -- "$@" | head -n 1; }
summary() { awk '/^summary:/ { print $2; exit }' "$1"; }

# The instructions in callgrind's newest dump of PID, after the moves: "summary: N".
dumped() {
    callgrind_control -d moves "$1" >/dev/null 2>&1
    summary "$(newest "$2".*)"
}

# count WHICH PROGRAM [ARGS...]: one run: "WHICH X_PER_STEP PROGRAM_PER_STEP".
count() {
    local which=$1 dir="$work/$1"
    shift
    mkdir "$dir"
    rm -rf "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    printf '[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n[Najlepszy]\r\n\r\n0\r\n' \
        >"$dir/pelzak.ini"
    cp "$build/EGAVGA.BGI" "$dir/"
    # The game folder is named as the game's own; the floor programs take no folder.
    local folder=()
    [[ $1 == */pelzak ]] && folder=(--data-dir "$dir")
    (cd "$dir" && exec valgrind --tool=callgrind --separate-threads=yes \
        --callgrind-out-file="$dir/program.out" "$@" "${folder[@]}" >/dev/null 2>&1) &
    game_pid=$!
    local window
    window=$(timeout 120 xdotool search --sync --all --onlyvisible --pid "$game_pid" \
        --name '^(Pelzak|Floor)$' | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
    sleep 6 # past the sound device's closing, 3 s after the start's silence, slowed by valgrind
    callgrind_control -z "$game_pid" >/dev/null 2>&1
    callgrind_control -z "$xvfb_pid" >/dev/null 2>&1
    "$build/bench/present_figures" --move-over "$X" "$Y" "$WIDTH" "$HEIGHT" "$game_pid" \
        "$xvfb_pid" >/dev/null
    local x program
    x=$(dumped "$xvfb_pid" "$work/xvfb.out")
    callgrind_control -d moves "$game_pid" >/dev/null 2>&1
    # The main thread's dump (-01) of the newest part.
    program=$(summary "$(newest "$dir"/program.out.*-01)")
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=
    echo "$which $x $program $WIDTH" | awk -v s="$((60 * seconds))" '{ printf "%s %.0f %.0f %d\n", $1, $2 / s, $3 / s, $4 }'
}

count earlier "$earlier/src/programs/window/pelzak" | tee "$work/counts"
count this "$build/src/programs/window/pelzak" | tee -a "$work/counts"
scale=$(awk '$1 == "this" { print ($4 >= 640 ? int($4 / 640) : 1) }' "$work/counts")
count floor "$build/bench/sdl_pointer_floor" --arrow "$scale" | tee -a "$work/counts"
count bare "$build/bench/sdl_floor" | tee -a "$work/counts"
echo "instructions per step of the pointer ($((60 * seconds)) steps), the X server and the program's main thread:"
awk '{ x[$1] = $2; p[$1] = $3 } END {
    for (w in x) printf "%-8s X server %7d (%.3f × the floor, %.3f × the bare floor), program %7d (%.3f × the floor)\n", w, x[w], x[w] / x["floor"], x[w] / x["bare"], p[w], p[w] / p["floor"]
}' "$work/counts" | sort
