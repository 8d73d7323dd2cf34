#!/usr/bin/env bash
# Builds glintrove and its tests with AddressSanitizer and UBSan into build-asan/ (or
# $GLINTROVE_SANITIZE_BUILD_DIR) and runs every suite through CTest under them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLINTROVE_SANITIZE_BUILD_DIR:-$root/build-asan}
GLINTROVE_BUILD_DIR=$build "$root/scripts/build.sh" -DGLINTROVE_SANITIZE=ON
cd "$build"
ctest --output-on-failure -j"$(nproc)"
