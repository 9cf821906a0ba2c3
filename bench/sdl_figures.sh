#!/usr/bin/env bash
# The SDL host's figures beside the floor program's (bench/sdl_floor.cpp: an SDL2 window drawn
# once, then SDL_WaitEvent), measured in the same run: the idle main menu's CPU and wake-ups a
# second over 10 s under X11 (a private Xvfb) and under Wayland (Weston nested in that Xvfb), the
# resident memory; the start to the first frame of the floor and of pelzak, seen from the X
# server (bench/sdl_first_frame.cpp), 21 starts of each in turns, with their medians; then
# bench/sdl_figures.cpp's start to first frame from its main, key to queue, focus return to the
# next frame and delay_ms accuracy.
#
#   bench/sdl_figures.sh [BUILD_DIR]   (default: build; needs the targets pelzak, sdl_figures,
#                                      sdl_floor, sdl_first_frame; weston for the Wayland rows)
set -euo pipefail
build=$(readlink -f "${1:-build}")
program=$build/src/programs/window/pelzak
figures=$build/bench/sdl_figures
floor=$build/bench/sdl_floor
first_frame=$build/bench/sdl_first_frame
xvfb_screen=1700x1300x24  # room for Weston's 1500 × 1150 window
. "$(dirname "$0")/private_xvfb.sh"

game_folder "$work" "$build"
export XDG_CONFIG_HOME=$work/config

# CPU nanoseconds and context switches (each one a wake-up) of every thread of a process.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { print s + 0 }'; }
switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches/ { s += $2 } END { print s + 0 }'
}

# idle NAME COMMAND...: starts the command, lets it settle for 3 s, measures 10 s.
idle() {
    local name=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep 3
    local c0 s0 c1 s1
    c0=$(cpu_ns "$pid")
    s0=$(switches "$pid")
    sleep 10
    c1=$(cpu_ns "$pid")
    s1=$(switches "$pid")
    awk -v n="$name" -v c=$((c1 - c0)) -v s=$((s1 - s0)) \
        'BEGIN { printf "%-34s %7.3f %% of one core, %6.1f wake-ups/s\n", n, c / 1e8, s / 10 }'
    if [[ $name == "pelzak, X11 menu" ]]; then
        grep -E 'VmRSS|VmHWM' "/proc/$pid/status" |
            awk '{ printf "resident memory in the main menu (%s): %.1f MB\n", $1, $2 / 1024 }'
    fi
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

echo "idle, 10 s after 3 s (all threads; wake-ups = voluntary + involuntary context switches):"
cd "$work"
idle "floor, X11" "$floor"
idle "pelzak, X11 menu" "$program" --data-dir "$work"
idle "pelzak, X11 menu, --no-sound" "$program" --data-dir "$work" --no-sound
# Before Weston starts: it is one more client of the same X server.
echo "start to first frame under X11, the floor and pelzak in turns:"
"$first_frame" 21 floor "$floor" -- pelzak "$program" --data-dir "$work" | grep medians

if command -v weston >/dev/null; then
    runtime=$work/runtime
    mkdir -m 700 "$runtime"
    XDG_RUNTIME_DIR=$runtime weston --backend=x11-backend.so --socket=pelzak-bench \
        --idle-time=0 --no-config --width=1500 --height=1150 >/dev/null 2>&1 &
    more_pids+=($!)
    for _ in $(seq 100); do [ -S "$runtime/pelzak-bench" ] && break; sleep 0.1; done
    sleep 0.5
    wayland=(env -u DISPLAY XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY=pelzak-bench
             SDL_VIDEODRIVER=wayland)
    idle "floor, Wayland" "${wayland[@]}" "$floor"
    idle "pelzak, Wayland menu" "${wayland[@]}" "$program" --data-dir "$work"
    echo "first frame under Wayland, the floor, 5 starts:"
    for _ in 1 2 3 4 5; do "${wayland[@]}" timeout 2 "$floor" 2>/dev/null | head -1 || true; done
fi

echo "pelzak's own figures under X11:"
"$figures"
