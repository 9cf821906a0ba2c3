#!/usr/bin/env bash
# Start to first frame of pelzak beside the floor program (bench/sdl_floor.cpp), and beside an
# earlier build where one is given, under a private Xvfb, by both methods in the same run: the
# X server's DAMAGE reports (bench/sdl_first_frame.cpp) and reading the window's pixels after
# its mapping (bench/sdl_first_pixels.cpp). Each method starts the programs in turns, STARTS
# times each, and prints their medians.
#
#   bench/first_frame_figures.sh [BUILD] [STARTS] [EARLIER_BUILD]   (default: build, 21)
set -euo pipefail
build=$(readlink -f "${1:-build}")
starts=${2:-21}
earlier=${3:+$(readlink -f "$3")}
. "$(dirname "$0")/private_xvfb.sh"

game_folder "$work" "$build"
export XDG_CONFIG_HOME=$work/config
programs=(floor "$build/bench/sdl_floor" -- pelzak "$build/src/programs/window/pelzak" --data-dir "$work")
# An earlier build keeps its program where its own layout put it.
earlier_program=$earlier/src/programs/window/pelzak
[ -x "$earlier_program" ] || earlier_program=$earlier/src/platform/sdl/pelzak
[ -n "$earlier" ] && programs+=(-- earlier "$earlier_program" --data-dir "$work")
cd "$work"
echo "DAMAGE reports (first drawing):"
"$build/bench/sdl_first_frame" "$starts" "${programs[@]}" | grep medians
echo "the window's pixels read after its mapping (first picture):"
"$build/bench/sdl_first_pixels" "$starts" "${programs[@]}" | grep medians
