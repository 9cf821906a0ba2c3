#!/usr/bin/env bash
# A seek to the end of a 60-minute replay in the window (the run played again from its start at
# full speed up to the point sought, then shown and held), beside the replay's own length, which
# playing it at 1× takes. The real pelzak in a private Xvfb, each round timed from the End key
# sent to the window's ready line that says it holds the run there (PELZAK_STATE_FD). The replay
# is tools/make-long-game's 60-minute game recorded by pelzak-sim, as bench/web_replay_bench.js
# makes it for the page; the figure is the median of ROUNDS rounds, with the least and the most.
#
#   bench/window_seek_figures.sh [BUILD_DIR] [ROUNDS]   (defaults: build, 3)
set -euo pipefail
build=$(readlink -f "${1:-build}")
rounds=${2:-3}
repo=$(cd "$(dirname "$0")/.." && pwd)
. "$(dirname "$0")/private_xvfb.sh"

mkdir "$work/record"
cp "$build/EGAVGA.BGI" "$work/record/"
cp "$repo/tests/golden/runs/ten_minute_game.ini" "$work/record/pelzak.ini"
"$repo/tools/make-long-game" "$build" 60 >"$work/record/game.txt"
(cd "$work/record" &&
    "$build/src/programs/sim/pelzak-sim" --script game.txt --record long.pzr --clock 12:00:00.00)
replay="$work/record/long.pzr"
# The replay's length: the time of its last input (HANDOVER [idle:POLL] TIME_MS EVENT lines).
length_ms=$(awk '/^[0-9]+ (idle:[0-9]+ )?[0-9]+\.[0-9]+ / { t = ($2 ~ /^idle/) ? $3 : $2;
                 if (t + 0 > m) m = t + 0 } END { printf "%.0f", m }' "$replay")
echo "60-minute replay: $(stat -c %s "$replay") bytes, its last input at $((length_ms / 1000)) s"

now_ns() { date +%s%N; }
# Reads the window's ready lines until one says it holds the run (held_at: the hand-over point);
# fails after 120 s.
held_at=
wait_held() {
    local line
    while read -r -t 120 -u "$state" line; do
        case "$line" in *" held "*)
            held_at=${line##* }
            return 0
            ;;
        esac
    done
    echo "no held line from the window" >&2
    return 1
}

times=()
for ((r = 1; r <= rounds; r++)); do
    folder="$work/game$r"
    mkdir -p "$folder/config"
    game_folder "$folder" "$build"
    rm -f "$work/state"
    mkfifo "$work/state"
    exec {state}<>"$work/state"
    XDG_CONFIG_HOME="$folder/config" PELZAK_STATE_FD=$state \
        "$build/src/programs/window/pelzak" --data-dir "$folder" --window -s1 --no-sound \
        "$replay" &
    game_pid=$!
    window=$(xdotool search --sync --onlyvisible --name '^Pelzak' | head -1)
    # Held at the start first: the seek is timed from a run that stands still.
    xdotool key --window "$window" Home
    wait_held
    start=$(now_ns)
    xdotool key --window "$window" End
    wait_held
    end=$(now_ns)
    times+=($(((end - start) / 1000000)))
    echo "round $r: $(((end - start) / 1000000)) ms, held at hand-over $held_at"
    xdotool keydown --window "$window" Escape
    wait "$game_pid" || true
    game_pid=
    exec {state}>&-
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
ms() { printf '%d.%02d' $(($1 / 1000)) $((($1 % 1000) / 10)); }
echo "window: seek to the end of the 60-minute replay: median $(ms "${sorted[$((rounds / 2))]}") s" \
    "($(ms "${sorted[0]}")–$(ms "${sorted[$((rounds - 1))]}")), $rounds rounds;" \
    "playing it at 1×: $(awk -v m="$length_ms" 'BEGIN { printf "%.1f", m / 60000 }') min"
