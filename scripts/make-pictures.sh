#!/usr/bin/env bash
# Redraws the built-in pictures (src/resources/pictures/) and the theme archives (gfx/);
# with an argument, also writes a contact sheet of every picture to that PNG file.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLINTROVE_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" --target make_pictures -j8 >/dev/null
mkdir -p "$root/gfx"
"$build/src/make_pictures" "$root/src/resources/pictures" "$root/gfx" "$@"
