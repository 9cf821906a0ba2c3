#!/usr/bin/env bash
# The drawing's figures for an earlier build and this one, measured in turns on a machine that
# other work loads: each round runs each build once, and the figures are the medians over the
# rounds. Clearing the play area (CPU µs), the in-process ten-minute game (CPU ms, without and
# with its trace in memory), and the real pelzak's and the X server's CPU while the X pointer
# moves over its menu (under a private Xvfb, the pointer moved by this build's present_figures
# for both programs, and beside them the floor: bench/sdl_floor, an SDL window that takes the
# same events and draws nothing).
#
#   bench/alternate_figures.sh EARLIER_BUILD [BUILD] [ROUNDS]   (default: build, 5 rounds)
#
# Each build needs bench/graphics_bench, bench/ten_minute_game_bench and src/programs/window/pelzak;
# BUILD also bench/present_figures and bench/sdl_floor.
set -euo pipefail
earlier=$(readlink -f "$1")
build=$(readlink -f "${2:-build}")
rounds=${3:-5}
. "$(dirname "$0")/private_xvfb.sh"

# The CPU time of one benchmark's run, in its own unit.
cpu_time() {
    "$1" --benchmark_filter="$2" --benchmark_format=csv 2>/dev/null |
        awk -F, -v name="\"$3\"" '$1 == name { print $4 }'
}

# The program's and the X server's share of a core while the pointer moves over its window.
pointer_shares() {
    pointer_over "$@" | sed -E 's/.*program ([0-9.]+) %, X server ([0-9.]+) %.*/\1 \2/'
}

for ((round = 1; round <= rounds; ++round)); do
    for which in earlier build; do
        dir=${!which}
        clear=$(cpu_time "$dir/bench/graphics_bench" clear BM_clear_play_area)
        game=$(cpu_time "$dir/bench/ten_minute_game_bench" 'game$' BM_ten_minute_game)
        traced=$(cpu_time "$dir/bench/ten_minute_game_bench" traced BM_ten_minute_game_traced)
        read -r program xserver < <(pointer_shares "$dir" "$dir/src/programs/window/pelzak" Pelzak)
        together=$(awk -v p="$program" -v x="$xserver" 'BEGIN { print p + x }')
        echo "$which $clear $game $program $xserver $together $traced" | tee -a "$work/figures"
    done
    read -r program xserver < <(pointer_shares "$build" "$build/bench/sdl_floor" Floor)
    together=$(awk -v p="$program" -v x="$xserver" 'BEGIN { print p + x }')
    echo "floor - - $program $xserver $together -" | tee -a "$work/figures"
done

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}
for which in earlier build floor; do
    column() { awk -v w="$which" -v c="$1" '$1 == w { print $c }' "$work/figures" | median; }
    range() { awk -v w="$which" -v c="$1" '$1 == w { print $c }' "$work/figures" | sort -g |
        awk 'NR == 1 { lo = $1 } { hi = $1 } END { printf "%.2f–%.2f", lo, hi }'; }
    if [ "$which" = floor ]; then
        printf 'floor    (bench/sdl_floor, an SDL window that draws nothing): '
    else
        printf '%-8s (%s): clearing the play area %.2f µs (%s), ten-minute game %.2f ms (%s), ' \
            "$which" "${!which}" "$(column 2)" "$(range 2)" "$(column 3)" "$(range 3)"
        printf 'with its trace %.1f ms (%s), ' "$(column 7)" "$(range 7)"
    fi
    printf 'pointer over the menu: program %.2f %% + X server %.2f %%, together %.2f %% (%s) ' \
        "$(column 4)" "$(column 5)" "$(column 6)" "$(range 6)"
    printf '(medians of %d rounds)\n' "$rounds"
done
