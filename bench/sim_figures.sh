#!/usr/bin/env bash
# The simulator's figures as a process, each beside the same figure of an earlier build measured
# in the same run (build the earlier version in a second folder first):
#   - the left button held over "4. Pomoc" for 1 s of virtual time: time without and with the
#     trace, peak memory with it;
#   - a 60-minute game at level 5 with the trace, the screen and the sound on: peak memory, and
#     its time with and without them;
#   - tools/make-long-game making the 60-minute script.
#
#   bench/sim_figures.sh [BUILD_DIR [EARLIER_BUILD_DIR]]   (default: build; the earlier one is
#                                                           left out when not given)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-build}")
earlier=${2:+$(readlink -f "$2")}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/EGAVGA.BGI" "$work/"
cd "$work"

held_script="wait 500\nmouse 560 203\npress left\nwait 1000\nrelease left\nwait 100\nkey Esc\nwait 100\nkey Esc\n"
printf "$held_script" >held.txt
menu_ini='[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n[Najlepszy]\r\n\r\n0\r\n'
game_ini='[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n1\r\n[Najlepszy]\r\n\r\n30000\r\n'

# run LABEL SETTINGS SIM ARGS...: one run, its real time, CPU time, peak memory and status.
run() {
    local label=$1 ini=$2 sim=$3
    shift 3
    printf "$ini" >pelzak.ini
    local status=0
    /usr/bin/time -f "%e %U %S %M" -o time.txt "$sim" "$@" >/dev/null 2>err.txt || status=$?
    read -r real user sys kb < <(tail -n 1 time.txt)
    printf '%-58s %7.2f s real %7.2f s CPU %8.1f MB peak  status %s\n' "$label" "$real" \
        "$(echo "$user + $sys" | bc)" "$(echo "scale=1; $kb / 1024" | bc)" "$status"
    rm -f t.txt a.wav s.png
}

echo "== left button held over \"4. Pomoc\" for 1 s of virtual time"
for which in "$build" ${earlier:+"$earlier"}; do
    sim=$which/src/platform/sim/pelzak-sim
    name=$([ "$which" = "$build" ] && echo "this build" || echo "earlier build")
    run "$name, no trace" "$menu_ini" "$sim" --script held.txt
    if [ "$which" = "$build" ]; then
        run "$name, trace (3.3 GB written)" "$menu_ini" "$sim" --script held.txt --trace t.txt \
            --trace-limit 10000000000
    else
        # It keeps the trace in memory: at most 2 GB of it, then it fails.
        (ulimit -v 2097152; run "$name, trace, memory limited to 2 GB" "$menu_ini" "$sim" \
            --script held.txt --trace t.txt) || true
    fi
done

echo "== tools/make-long-game: a 60-minute script"
/usr/bin/time -f "%e s real" "$root/tools/make-long-game" "$build" 60 >long.txt
echo "$(grep -c '^key' long.txt) keys, $(tail -n +2 long.txt | awk '/^wait/ {t += $2} END {print t / 60000}') minutes"

echo "== the 60-minute game"
for which in "$build" ${earlier:+"$earlier"}; do
    sim=$which/src/platform/sim/pelzak-sim
    name=$([ "$which" = "$build" ] && echo "this build" || echo "earlier build")
    run "$name, no files" "$game_ini" "$sim" --script long.txt
    run "$name, trace only" "$game_ini" "$sim" --script long.txt --trace t.txt
    run "$name, trace, screen and sound" "$game_ini" "$sim" --script long.txt --trace t.txt \
        --screen s.png --audio a.wav
done
run "this build, every file: trace, screen, sound and record" "$game_ini" \
    "$build/src/platform/sim/pelzak-sim" --script long.txt --trace t.txt --screen s.png \
    --audio a.wav --record r.pzr
