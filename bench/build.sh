#!/usr/bin/env bash
# Builds the benchmark tree into build-bench/ (or $GLINTROVE_BENCH_BUILD_DIR), installing what is
# missing first, and prints the build folder. Extra Debian packages a benchmark needs are its
# arguments.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLINTROVE_BENCH_BUILD_DIR:-$root/build-bench}
GLINTROVE_EXTRA_PACKAGES="$*" "$root/scripts/install-deps.sh" >&2
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLINTROVE_BENCH=ON \
  -DGLINTROVE_TESTS=OFF >/dev/null
# Everything, the theme archives in gfx/ included: a desktop start without them loads no theme.
cmake --build "$build" -j"$(nproc)" >/dev/null
echo "$build"
