#!/usr/bin/env bash
# Builds glintrove with its tests and runs every suite through CTest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
cd "${GLINTROVE_BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"$(nproc)"
