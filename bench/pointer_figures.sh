#!/usr/bin/env bash
# The real pelzak with its sound device, the X pointer moving over its menu at 60 steps a second
# for 10 s, beside an earlier build doing the same and the floor (bench/sdl_floor: an SDL window
# that takes the same events and draws nothing), in turns under a private Xvfb: each round runs
# each program once, and the figures are the medians over the rounds. Every program runs with
# SDL's dummy sound driver (SDL_AUDIODRIVER=dummy; the floor opens no device), which plays on a
# thread of SDL's own as a sound card's driver does, so a machine without a sound card measures
# the sound device too. The pointer starts to move SETTLE seconds after the window is there (4
# unless given: past the 3 s of silence after which the game closes its device). Per program:
# its CPU and the X server's (all threads, /proc/PID/task/*/schedstat), and the CPU and wake-ups
# of its threads beside the main one (the sound device's and the signals').
#
#   bench/pointer_figures.sh EARLIER_BUILD [BUILD] [ROUNDS] [SETTLE]   (default: build, 7, 4)
#
# Each build needs src/programs/window/pelzak; BUILD also bench/present_figures and bench/sdl_floor.
set -euo pipefail
# shellcheck disable=SC2034 # read as ${!which}
earlier=$(readlink -f "$1")
build=$(readlink -f "${2:-build}")
rounds=${3:-7}
# shellcheck disable=SC2034 # read by pointer_over
settle_seconds=${4:-4}
export SDL_AUDIODRIVER=dummy
. "$(dirname "$0")/private_xvfb.sh"

# "PROGRAM XSERVER OTHERS_CPU OTHERS_WAKEUPS" while the pointer moves over the program's window.
figures() {
    pointer_over "$@" | sed -E 's/.*program ([0-9.]+) %, X server ([0-9.]+) %.*main one ([0-9.]+) %, ([0-9.]+) wake-ups.*/\1 \2 \3 \4/'
}

for ((round = 1; round <= rounds; ++round)); do
    for which in earlier build; do
        dir=${!which}
        read -r program xserver others wakeups < <(figures "$dir" "$dir/src/programs/window/pelzak" Pelzak)
        echo "$which $program $xserver $(awk -v p="$program" -v x="$xserver" 'BEGIN { print p + x }') $others $wakeups" |
            tee -a "$work/figures"
    done
    read -r program xserver others wakeups < <(figures "$build" "$build/bench/sdl_floor" Floor)
    echo "floor $program $xserver $(awk -v p="$program" -v x="$xserver" 'BEGIN { print p + x }') $others $wakeups" |
        tee -a "$work/figures"
done

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
column() { awk -v w="$1" -v c="$2" '$1 == w { print $c }' "$work/figures" | median; }
range() {
    awk -v w="$1" -v c="$2" '$1 == w { print $c }' "$work/figures" | sort -g |
        awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f–%.2f", lo, hi }'
}
floor=$(column floor 4)
for which in earlier build floor; do
    label=$which
    [ "$which" != floor ] && label="$which (${!which})"
    printf '%s: program %.2f %% + X server %.2f %%, together %.2f %% (%s), %.2f times the floor; ' \
        "$label" "$(column "$which" 2)" "$(column "$which" 3)" "$(column "$which" 4)" \
        "$(range "$which" 4)" "$(awk -v t="$(column "$which" 4)" -v f="$floor" 'BEGIN { print t / f }')"
    printf 'threads beside the main one %.3f %%, %.1f wake-ups/s (medians of %d rounds)\n' \
        "$(column "$which" 5)" "$(column "$which" 6)" "$rounds"
done
