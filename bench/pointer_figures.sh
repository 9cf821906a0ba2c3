#!/usr/bin/env bash
# The real pelzak with its sound device, the X pointer moving over its menu at 60 steps a second,
# beside an earlier build doing the same and the floor, in turns under a private Xvfb.
#
#   bench/pointer_figures.sh EARLIER_BUILD [BUILD] [ROUNDS] [SETTLE]   (default: build, 9, 4)
#
# Each build needs src/programs/window/pelzak; BUILD also bench/present_figures,
# bench/sdl_pointer_floor and bench/sdl_floor. PELZAK_MOVE_SECONDS sets the moves' length (15).
#
# The method, so that a run can be repeated and its spread judged:
# - Every program runs with SDL's dummy sound driver (SDL_AUDIODRIVER=dummy; the floors open no
#   device), which plays on a thread of SDL's own as a sound card's driver does, so a machine
#   without a sound card measures the sound device too.
# - The floor is bench/sdl_pointer_floor: an SDL window that takes the same events, draws nothing
#   and shows the game's arrow as its pointer at the factor of pelzak's window. Xvfb draws every
#   pointer in software, at every move, at a cost that grows with its box; its own pointer is
#   invisible, so the plain floor (bench/sdl_floor, shown too as "bare floor") has the X server
#   draw nothing at all, which no program that shows a pointer can match.
# - A round runs, one after the other, the earlier build, this build, this build again (the same
#   binary twice: what the method resolves) and both floors, in an order that turns by one each
#   round, so that a slow stretch of the machine falls on each program alike.
# - Each program starts in a fresh game folder with the menu's settings (sound on); the pointer
#   starts to move SETTLE seconds after its window is there (past the 3 s of silence after which
#   the game closes its sound device), PELZAK_MOVE_SECONDS of steps 16.7 ms apart back and forth
#   over the whole window by XTest (bench/present_figures --move-over), which reads the run time
#   of every thread of the program and of Xvfb from /proc/PID/task/*/schedstat before and after.
# - Per round, each program's CPU and the X server's are divided by the floor's of the same
#   round; the figures are the medians of these ratios over the rounds (with their range), the
#   program and the X server each on its own and together, rather than ratios of medians.
#   "again / this" is the same binary's ratio to itself: a method whose spread is as large as a
#   difference cannot show it.
set -euo pipefail
# shellcheck disable=SC2034 # read as ${!which}
earlier=$(readlink -f "$1")
build=$(readlink -f "${2:-build}")
rounds=${3:-9}
# shellcheck disable=SC2034 # read by pointer_over
settle_seconds=${4:-4}
export PELZAK_MOVE_SECONDS=${PELZAK_MOVE_SECONDS:-15}
export SDL_AUDIODRIVER=dummy
. "$(dirname "$0")/private_xvfb.sh"

# "PROGRAM XSERVER OTHERS_CPU OTHERS_WAKEUPS" while the pointer moves over the program's window.
figures() {
    pointer_over "$@" | sed -E 's/.*program ([0-9.]+) %, X server ([0-9.]+) %.*main one (-?[0-9.]+) %, (-?[0-9.]+) wake-ups.*/\1 \2 \3 \4/'
}

# The floor's arrow at the factor of pelzak's window: a short look at one.
scale_probe() {
    mkdir -p "$work/probe"
    game_folder "$work/probe" "$build"
    start_window "$work/probe" Pelzak "$build/src/programs/window/pelzak" --data-dir "$work/probe"
    stop_window
    echo $((WIDTH / 640 > 0 ? WIDTH / 640 : 1))
}
arrow_scale=$(scale_probe)
# exec keeps the process, so that the window's pid is the one measured.
printf '#!/bin/sh\nexec "%s" --arrow %d\n' "$build/bench/sdl_pointer_floor" "$arrow_scale" >"$work/floor"
chmod +x "$work/floor"

# One run of a program: "ROUND WHICH PROGRAM XSERVER OTHERS WAKEUPS". A run that gave no figures
# (its window never showed, on a loaded machine) is made again, twice at most.
run() {
    local round=$1 which=$2 line='' try
    for try in 1 2 3; do
        case $which in
            earlier) line=$(figures "$earlier" "$earlier/src/programs/window/pelzak" Pelzak) || true ;;
            this | again) line=$(figures "$build" "$build/src/programs/window/pelzak" Pelzak) || true ;;
            floor) line=$(figures "$build" "$work/floor" Floor) || true ;;
            bare) line=$(figures "$build" "$build/bench/sdl_floor" Floor) || true ;;
        esac
        [[ $line =~ ^[-0-9.]+\ [-0-9.]+\ [-0-9.]+\ [-0-9.]+$ ]] && break
        echo "round $round, $which: no figures (try $try): $line" >&2
        line=
    done
    [ -n "$line" ] || return 1
    echo "$round $which $line" | tee -a "$work/figures"
}

order=(earlier this floor again bare)
for ((round = 1; round <= rounds; ++round)); do
    for ((i = 0; i < ${#order[@]}; ++i)); do
        run "$round" "${order[(i + round) % ${#order[@]}]}"
    done
done

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
span() { sort -g | awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f–%.2f", lo, hi }'; }
# values WHICH EXPRESSION: the expression per round of WHICH (p, x: its program's and X server's
# CPU; fp, fx: the floor's; bp, bx: the bare floor's; tp, tx: this build's).
values() {
    awk -v w="$1" '
        { p[$1, $2] = $3; x[$1, $2] = $4; if ($1 > n) n = $1 }
        END {
            for (r = 1; r <= n; ++r) {
                P = p[r, w]; X = x[r, w]; fp = p[r, "floor"]; fx = x[r, "floor"]
                bp = p[r, "bare"]; bx = x[r, "bare"]; tp = p[r, "this"]; tx = x[r, "this"]
                print '"$2"'
            }
        }' "$work/figures"
}
column() { awk -v w="$1" -v c="$2" '$1 == w { print $c }' <(awk '{ print $2, $3, $4, $3 + $4, $5, $6 }' "$work/figures") | median; }
both() { printf '%.2f (%s)' "$(values "$1" "$2" | median)" "$(values "$1" "$2" | span)"; }

echo "medians of $rounds rounds, ${PELZAK_MOVE_SECONDS} s of moves each; the floor's arrow at ${arrow_scale}×"
for which in earlier this again floor bare; do
    case $which in
        earlier) label="earlier ($earlier)" ;;
        this) label="this ($build)" ;;
        again) label="this again" ;;
        floor) label="floor (sdl_pointer_floor)" ;;
        bare) label="bare floor (sdl_floor)" ;;
    esac
    printf '%s: program %.2f %% + X server %.2f %% = %.2f %%; threads beside the main one %.3f %%, %.1f wake-ups/s\n' \
        "$label" "$(column "$which" 2)" "$(column "$which" 3)" "$(column "$which" 4)" \
        "$(column "$which" 5)" "$(column "$which" 6)"
    if [ "$which" != floor ]; then
        printf '    times the floor: program %s, X server %s, together %s; together times the bare floor %s\n' \
            "$(both "$which" 'P / fp')" "$(both "$which" 'X / fx')" \
            "$(both "$which" '(P + X) / (fp + fx)')" "$(both "$which" '(P + X) / (bp + bx)')"
    fi
done
printf 'the method: this again / this, per round: program %s, X server %s, together %s\n' \
    "$(both again 'P / tp')" "$(both again 'X / tx')" "$(both again '(P + X) / (tp + tx)')"
