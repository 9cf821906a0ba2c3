#!/usr/bin/env bash
# The simulator's figures as a process, each beside the same figure of earlier builds measured
# in the same run (build each earlier version in a folder of its own first):
#   - the left button held over "4. Pomoc" for 1 s of virtual time: time without and with the
#     trace, peak memory with it; three runs of each build alternated, as the first 3.3 GB
#     written after a while pays more to the page cache than the next (left out when
#     SIM_FIGURES_HELD is 0);
#   - tools/make-long-game making the 60-minute script;
#   - games at level 5 of 1, 10 and 60 minutes (made by tools/make-long-game): the CPU time of
#     each without files, with the trace alone and with every file (trace, screen and sound),
#     each build's runs alternated with the others' (the median of REPETITIONS runs, 5 unless
#     given in SIM_FIGURES_REPETITIONS), and what the files cost as a multiple of the run
#     without them; then the 60-minute game once with every file and the replay recorded: peak
#     memory and time. Beside them, the floor under the trace: a new file of the trace's size
#     written at the least cost (bench/write_floor.cpp), and the run without files with that
#     added.
#
#   bench/sim_figures.sh [BUILD_DIR [EARLIER_BUILD_DIR...]]   (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-build}")
earlier=()
for dir in "${@:2}"; do earlier+=("$(readlink -f "$dir")"); done
repetitions=${SIM_FIGURES_REPETITIONS:-5}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/EGAVGA.BGI" "$work/"
cd "$work"

held_script="wait 500\nmouse 560 203\npress left\nwait 1000\nrelease left\nwait 100\nkey Esc\nwait 100\nkey Esc\n"
printf "$held_script" >held.txt
menu_ini='[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n[Najlepszy]\r\n\r\n0\r\n'
game_ini='[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n1\r\n[Najlepszy]\r\n\r\n30000\r\n'

# run LABEL SETTINGS SIM ARGS...: one run, its real time, CPU time, peak memory and status; the
# CPU seconds also in $cpu.
run() {
    local label=$1 ini=$2 sim=$3
    shift 3
    printf "$ini" >pelzak.ini
    local status=0
    /usr/bin/time -f "%e %U %S %M" -o time.txt "$sim" "$@" >/dev/null 2>err.txt || status=$?
    read -r real user sys kb < <(tail -n 1 time.txt)
    cpu=$(echo "$user + $sys" | bc)
    printf '%-58s %7.2f s real %7.2f s CPU %8.1f MB peak  status %s\n' "$label" "$real" \
        "$cpu" "$(echo "scale=1; $kb / 1024" | bc)" "$status"
    rm -f t.txt a.wav s.png r.pzr
}

# The 60-minute game takes a few hundredths of a second, /usr/bin/time's unit: these runs are
# timed from the child's own resource use as wait4 reports it, in microseconds. (Its peak memory
# would show the forked Python's, so run measures that.) Writes "REAL CPU STATUS" to the file
# named first, then runs the command.
measure='
import os, sys, time
out, argv = sys.argv[1], sys.argv[2:]
start = time.monotonic()
pid = os.fork()
if pid == 0:
    try:
        os.execv(argv[0], argv)
    finally:
        os._exit(127)
_, status, use = os.wait4(pid, 0)
real = time.monotonic() - start
with open(out, "w") as f:
    cpu = use.ru_utime + use.ru_stime
    print(f"{real:.6f} {cpu:.6f}", os.waitstatus_to_exitcode(status), file=f)
'

# timed LABEL SETTINGS SIM ARGS...: one run, its real time, CPU time and status; the CPU seconds
# also in $cpu.
timed() {
    local label=$1 ini=$2 sim=$3
    shift 3
    printf "$ini" >pelzak.ini
    python3 -c "$measure" time.txt "$sim" "$@" >/dev/null 2>err.txt
    local real status
    read -r real cpu status <time.txt
    printf '%-58s %8.4f s real %8.4f s CPU  status %s\n' "$label" "$real" "$cpu" "$status"
    rm -f t.txt a.wav s.png
}

# name BUILD_DIR: how the figures call that build.
name() {
    if [ "$1" = "$build" ]; then echo "this build"; else echo "$1"; fi
}

# median NUMBERS...
median() {
    printf '%s\n' "$@" | sort -g |
        awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'
}

if [ "${SIM_FIGURES_HELD:-1}" != 0 ]; then
    echo "== left button held over \"4. Pomoc\" for 1 s of virtual time"
    declare -A held
    for _ in 1 2 3; do
        for which in "$build" "${earlier[@]}"; do
            sim=$which/src/programs/sim/pelzak-sim
            run "$(name "$which"), no trace" "$menu_ini" "$sim" --script held.txt
            # 3.3 GB of trace, past the default limit where a build has one; a build that keeps
            # the trace in memory fails at the 2 GB limit.
            limit=()
            usage=$("$sim" --help 2>&1 || true)
            if [[ $usage == *--trace-limit* ]]; then limit=(--trace-limit 10000000000); fi
            (ulimit -v 2097152; run "$(name "$which"), trace, memory limited to 2 GB" "$menu_ini" \
                "$sim" --script held.txt --trace t.txt "${limit[@]}"; echo "$cpu" >cpu.txt) || true
            held[$which]+=" $(cat cpu.txt)"
        done
    done
    for which in "$build" "${earlier[@]}"; do
        # shellcheck disable=SC2086
        printf '%-40s trace: median %5.2f s CPU\n' "$(name "$which")" "$(median ${held[$which]})"
    done
fi

echo "== tools/make-long-game: a 60-minute script"
/usr/bin/time -f "%e s real" "$root/tools/make-long-game" "$build" 60 >long60.txt
echo "$(grep -c '^key' long60.txt) keys, $(tail -n +2 long60.txt | awk '/^wait/ {t += $2} END {print t / 60000}') minutes"
for minutes in 1 10; do "$root/tools/make-long-game" "$build" "$minutes" >"long$minutes.txt"; done

declare -A untraced traced every written trace_bytes
for minutes in 1 10 60; do
    echo "== the $minutes-minute game, $repetitions runs of each alternated"
    # The floor under the trace: a new file of its size, its room reserved at once, written in
    # 1 MiB writes (bench/write_floor.cpp) in turns with the runs: what the system alone costs
    # for those bytes.
    printf "$game_ini" >pelzak.ini
    "$build/src/programs/sim/pelzak-sim" --script "long$minutes.txt" --trace t.txt >/dev/null || true
    trace_bytes[$minutes]=$(stat -c %s t.txt)
    rm -f t.txt
    for ((i = 0; i < repetitions; ++i)); do
        timed "writing the trace's ${trace_bytes[$minutes]} bytes" "$game_ini" \
            "$build/bench/write_floor" t.txt "${trace_bytes[$minutes]}"
        written[$minutes]+=" $cpu"
        for which in "$build" "${earlier[@]}"; do
            sim=$which/src/programs/sim/pelzak-sim
            timed "$(name "$which"), no files" "$game_ini" "$sim" --script "long$minutes.txt"
            untraced[$which,$minutes]+=" $cpu"
            timed "$(name "$which"), trace only" "$game_ini" "$sim" --script "long$minutes.txt" \
                --trace t.txt
            traced[$which,$minutes]+=" $cpu"
            timed "$(name "$which"), every file" "$game_ini" "$sim" --script "long$minutes.txt" \
                --trace t.txt --screen s.png --audio a.wav
            every[$which,$minutes]+=" $cpu"
        done
    done
done
echo "== the games, medians of CPU time"
for which in "$build" "${earlier[@]}"; do
    for minutes in 1 10 60; do
        # shellcheck disable=SC2086
        plain=$(median ${untraced[$which,$minutes]})
        # shellcheck disable=SC2086
        with=$(median ${traced[$which,$minutes]})
        # shellcheck disable=SC2086
        all=$(median ${every[$which,$minutes]})
        printf '%-32s %2d min: no files %6.4f s, trace only %6.4f s (%4.2f times), every file ' \
            "$(name "$which")" "$minutes" "$plain" "$with" "$(echo "scale=3; $with / $plain" | bc)"
        printf '%6.4f s (%4.2f times)\n' "$all" "$(echo "scale=3; $all / $plain" | bc)"
    done
done
for minutes in 1 10 60; do
    # shellcheck disable=SC2086
    plain=$(median ${untraced[$build,$minutes]})
    # shellcheck disable=SC2086
    floor=$(median ${written[$minutes]})
    printf '%2d min: writing the trace'"'"'s %d bytes %6.4f s; no files and that %6.4f s (%4.2f times)\n' \
        "$minutes" "${trace_bytes[$minutes]}" "$floor" "$(echo "$plain + $floor" | bc)" \
        "$(echo "scale=3; ($plain + $floor) / $plain" | bc)"
done
echo "== the 60-minute game, every file, and the replay recorded too: peak memory"
for which in "$build" "${earlier[@]}"; do
    run "$(name "$which"), trace, screen and sound" "$game_ini" \
        "$which/src/programs/sim/pelzak-sim" --script long60.txt --trace t.txt --screen s.png \
        --audio a.wav
done
run "this build, every file: trace, screen, sound and record" "$game_ini" \
    "$build/src/programs/sim/pelzak-sim" --script long60.txt --trace t.txt --screen s.png \
    --audio a.wav --record r.pzr
