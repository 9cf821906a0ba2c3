#!/usr/bin/env bash
# The system calls a program makes before its first frame, all threads together, for pelzak and
# the floor program (bench/sdl_floor.cpp) under a private Xvfb, in turns: each run is traced by
# `strace -f` and counted up to the first frame's shared memory (the first shmat: SDL's X11
# driver makes the window's surface as the first frame is drawn and hands it over at once with
# ShmPutImage). Prints, per program, the median count over the runs, the calls that failed, and
# the most frequent calls of the last run.
#
#   bench/first_frame_syscalls.sh [BUILD] [RUNS]   (default: build, 5)
set -euo pipefail
build=$(readlink -f "${1:-build}")
runs=${2:-5}
. "$(dirname "$0")/private_xvfb.sh"

game_folder "$work" "$build"
export XDG_CONFIG_HOME=$work/config

# count NAME COMMAND...: "NAME CALLS FAILED" for one traced start; the trace stays in $work/NAME.
count() {
    local name=$1
    shift
    local trace=$work/$name.trace
    timeout -s TERM 3 strace -f -qq -o "$trace" "$@" >/dev/null 2>&1 || true
    awk -v n="$name" '
        / resumed>/ { next }
        { calls++; if ($0 ~ / = -1 E/) failed++ }
        /shmat\(/ { printf "%s %d %d\n", n, calls, failed; found = 1; exit }
        END { if (!found) printf "%s no-frame 0\n", n }' "$trace"
}

median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

cd "$work"
for ((run = 1; run <= runs; ++run)); do
    count floor "$build/bench/sdl_floor" | tee -a "$work/counts"
    count pelzak "$build/src/programs/window/pelzak" --data-dir "$work" | tee -a "$work/counts"
done
for name in floor pelzak; do
    calls=$(awk -v n="$name" '$1 == n { print $2 }' "$work/counts" | median)
    failed=$(awk -v n="$name" '$1 == n { print $3 }' "$work/counts" | median)
    echo "$name: $calls system calls before the first frame, $failed of them failed (medians of $runs runs)"
    awk '/ resumed>/ { next } /shmat\(/ { exit } { sub(/^[0-9]+ +/, ""); sub(/\(.*/, ""); print }' \
        "$work/$name.trace" | sort | uniq -c | sort -rn | head -8 | sed 's/^/    /'
done
