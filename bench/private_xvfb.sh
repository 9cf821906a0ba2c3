# Sourced by the window's figure scripts: a private Xvfb as DISPLAY, a work folder, both gone at
# the end, and the X pointer moved over a program's window there. Needs $build (this build);
# xvfb_screen, where set, is the Xvfb's screen, and the script adds to more_pids what else it
# starts that must end with it.
work=$(mktemp -d)
xvfb_pid=
game_pid=
more_pids=()
finish() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
    for pid in "${more_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap finish EXIT
# The programs keep their window's settings and their game folder here, never in the home's: each
# start is a first start, whatever ran before on this machine.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

# Xvfb picks a free display and writes its number once it is ready.
exec {ready}<> <(:)
Xvfb -displayfd "$ready" -screen 0 "${xvfb_screen:-1600x1200x24}" -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
read -r -t 20 -u "$ready" number
export DISPLAY=:$number

# game_folder DIR DRIVER_DIR: DIR as a game folder with DRIVER_DIR's driver file and the menu's
# settings (sound on, level 5, no best score yet).
game_folder() {
    printf '[Dzwiek]\r\nTak\r\n[Poziom]\r\n5\r\n[Odliczanie]\r\n3\r\n[Najlepszy]\r\n\r\n0\r\n' \
        >"$1/pelzak.ini"
    cp "$2/EGAVGA.BGI" "$1/"
}

# start_window DIR TITLE PROGRAM [ARGS...]: starts PROGRAM in DIR and waits for its window titled
# TITLE; its pid in game_pid, the window's place and size in X, Y, WIDTH and HEIGHT.
start_window() {
    local dir=$1 title=$2
    shift 2
    (cd "$dir" && exec "$@" >/dev/null 2>&1) &
    game_pid=$!
    local window
    window=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$game_pid" \
        --name "^$title\$" | head -n 1)
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# stop_window: ends what start_window started.
stop_window() {
    kill "$game_pid"
    wait "$game_pid" 2>/dev/null || true
    game_pid=
}

# pointer_over DRIVER_DIR PROGRAM TITLE: starts PROGRAM in a game folder with DRIVER_DIR's driver
# file and its menu's settings, then moves the X pointer over its window (titled TITLE) for 10 s
# by this build's present_figures, which prints the program's and the X server's CPU. The
# pointer starts to move settle_seconds (1 unless set) after the window is there.
pointer_over() {
    local dir="$work/game"
    rm -rf "$dir" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    mkdir "$dir"
    game_folder "$dir" "$1"
    # The game folder is named as the game's own; the floor programs take no folder.
    local folder=()
    [[ $2 == */pelzak ]] && folder=(--data-dir "$dir")
    start_window "$dir" "$3" "$2" "${folder[@]}"
    sleep "${settle_seconds:-1}"
    "$build/bench/present_figures" --move-over "$X" "$Y" "$WIDTH" "$HEIGHT" "$game_pid" "$xvfb_pid"
    stop_window
}
