#!/usr/bin/env bash
# The window's pad beside its keyboard in one run (bench/pad_figures.cpp), in a private Xvfb.
#
#   bench/pad_figures.sh [BUILD_DIR]   (default: build; needs the target pad_figures)
set -euo pipefail
build=$(readlink -f "${1:-build}")
. "$(dirname "$0")/private_xvfb.sh"
game_folder "$work" "$build"
cd "$work"
"$build/bench/pad_figures"
