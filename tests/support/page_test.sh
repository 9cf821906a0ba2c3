#!/usr/bin/env bash
# The page test as a CTest test: the browser's page in headless Chromium and Firefox ESR against
# the simulator. Skipped (status 77) where the page has not been built (tools/build-web) or the
# test's npm packages are missing (npm ci --prefix tests/web).
#   page_test.sh NODE PAGE_DIR SIM_BUILD_DIR SOURCE_DIR [page_test.js's options and case files]
set -euo pipefail
node=$1 page=$2 sim_build=$3 source=$4
shift 4
if [ ! -f "$page/pelzak.js" ]; then
    echo "page test skipped: no page in $page (tools/build-web builds it)"
    exit 77
fi
if [ ! -d "$source/tests/web/node_modules" ]; then
    echo "page test skipped: npm ci --prefix tests/web installs what it needs"
    exit 77
fi
exec "$node" "$source/tests/web/page_test.js" --page "$page" --sim-build "$sim_build" "$@"
