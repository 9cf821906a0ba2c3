#!/usr/bin/env bash
# pelzak-hall's figures, on SQLite and on a PostgreSQL cluster of this script's own, with 1 and
# 4 verification workers:
#   - verified runs per second per core: POST /api/runs of a ten-minute game (each request
#     another replay, so each is played) by wrk for DURATION seconds, the accepted runs a second
#     divided by the workers (each worker plays one replay at a time, on one core);
#   - beside it, the simulator alone: the same replay played by pelzak-sim --replay --summary
#     --json 50 times in a row on one core, with no HTTP and no database;
#   - the p50 and p99 of POST /api/runs under that load, and of GET /api/hall measured by a
#     second wrk at the same time.
#
#   bench/hall_figures.sh [BUILD_DIR]   (default: build; HALL_FIGURES_SECONDS, default 20)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(readlink -f "${1:-build}")
seconds=${HALL_FIGURES_SECONDS:-20}
hall=$build/src/programs/sim/pelzak-hall
sim=$build/src/programs/sim/pelzak-sim
export HALL_REPLAY=$root/fuzz/replay-seeds/ten_minute_game.pzr
command -v wrk >/dev/null || { echo "hall_figures: wrk is not installed (Debian's wrk)" >&2; exit 1; }

work=$(mktemp -d /tmp/hall-figures-XXXXXX)
chmod 755 "$work"
pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | tail -1)
as_owner=()
[ "$(id -u)" -ne 0 ] || as_owner=(runuser -u nobody --)
hall_pid=
cleanup() {
    [ -z "$hall_pid" ] || kill "$hall_pid" 2>/dev/null || true
    if [ -d "$work/pg" ]; then
        "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/pg/data" -m immediate -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

start_postgresql() {
    mkdir "$work/pg"
    [ "$(id -u)" -ne 0 ] || chown nobody "$work/pg"
    "${as_owner[@]}" "$pg_bin/initdb" -D "$work/pg/data" -U hall -A trust -E UTF8 --no-locale \
        >/dev/null
    "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/pg/data" -l "$work/pg/log" -w \
        -o "-k $work/pg -c listen_addresses='' -c max_connections=200" start >/dev/null
}

# start_hall DB WORKERS: the hall in the background, its port in $port once it listens.
start_hall() {
    rm -f "$work/hall.out"
    "$hall" --listen 127.0.0.1:0 --db "$1" --workers "$2" --tokens optional --rate 0 \
        --verify-seconds 60 --key "$work/hall.key" --simulator "$sim" \
        >"$work/hall.out" 2>"$work/hall.log" &
    hall_pid=$!
    for _ in $(seq 200); do
        grep -q listening "$work/hall.out" 2>/dev/null && break
        kill -0 "$hall_pid" 2>/dev/null || { cat "$work/hall.log" >&2; exit 1; }
        sleep 0.05
    done
    port=$(sed -n 's/.*listening on .*:\([0-9]*\)$/\1/p' "$work/hall.out")
    [ -n "$port" ] || { echo "hall_figures: the hall did not listen" >&2; exit 1; }
}

stop_hall() {
    kill "$hall_pid"
    wait "$hall_pid" || true
    hall_pid=
}

# latency FILE PERCENT: wrk's figure for that percentile.
latency() { awk -v p="$2%" '$1 == p { print $2 }' "$1"; }
rate() { awk '/^Requests\/sec:/ { print $2 }' "$1"; }
failures() { awk '/Non-2xx/ { print $5 }' "$1"; }

# The simulator alone, one playback after another, pinned to one core.
mkdir "$work/alone"
cp "$build/EGAVGA.BGI" "$HALL_REPLAY" "$work/alone/"
start_ns=$(date +%s%N)
for _ in $(seq 50); do
    (cd "$work/alone" && taskset -c 0 "$sim" --replay ten_minute_game.pzr --summary --json >/dev/null)
done
end_ns=$(date +%s%N)
awk -v ns=$((end_ns - start_ns)) 'BEGIN { printf "simulator alone: %.1f ten-minute replays/s on one core (%.1f ms each)\n\n", 50e9 / ns, ns / 50e6 }'

echo "| store | workers | verified runs/s | per core | POST p50 | POST p99 | GET /api/hall p50 | GET p99 | GET requests/s | refused POSTs |"
echo "|---|---|---|---|---|---|---|---|---|---|"
for store in sqlite postgresql; do
    if [ "$store" = postgresql ]; then
        [ -n "$pg_bin" ] || { echo "hall_figures: PostgreSQL is not installed" >&2; continue; }
        start_postgresql
    fi
    for workers in 1 4; do
        if [ "$store" = sqlite ]; then
            rm -f "$work"/hall.db*
            db=sqlite:$work/hall.db
        else
            name=hall$workers
            "$pg_bin/createdb" -h "$work/pg" -U hall "$name"
            db="postgresql://hall@/$name?host=$work/pg"
        fi
        start_hall "$db" "$workers"
        # Twice as many connections as workers keep every worker busy.
        wrk -t 2 -c $((workers * 2)) -d "${seconds}s" --timeout 60s --latency \
            -s "$root/bench/hall_post.lua" "http://127.0.0.1:$port" >"$work/post.txt" &
        post=$!
        wrk -t 1 -c 4 -d "${seconds}s" --latency "http://127.0.0.1:$port/api/hall?period=all" \
            >"$work/get.txt"
        wait "$post"
        stop_hall
        runs=$(rate "$work/post.txt")
        per_core=$(awk -v r="$runs" -v w="$workers" 'BEGIN { printf "%.1f", r / w }')
        echo "| $store | $workers | $runs | $per_core | $(latency "$work/post.txt" 50) |" \
             "$(latency "$work/post.txt" 99) | $(latency "$work/get.txt" 50) |" \
             "$(latency "$work/get.txt" 99) | $(rate "$work/get.txt") | $(failures "$work/post.txt") |"
    done
done
