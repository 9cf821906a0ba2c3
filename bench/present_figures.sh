#!/usr/bin/env bash
# The window's frame costs under a private Xvfb (bench/present_figures.cpp): the whole window
# against a game turn's and a pointer step's frame, the CPU of 60 frames a second of a moving
# pointer with changed areas and with whole frames, a frame in each scale mode (whole, fill) in
# two window sizes, then the real pelzak's and the X server's CPU while the X pointer moves over
# its menu.
#
#   bench/present_figures.sh [BUILD_DIR]   (default: build; needs the targets pelzak, present_figures)
set -euo pipefail
build=$(readlink -f "${1:-build}")
. "$(dirname "$0")/private_xvfb.sh"
"$build/bench/present_figures" "$xvfb_pid"
pointer_over "$build" "$build/src/programs/window/pelzak" Pelzak
