#!/usr/bin/env bash
# Builds glintrove and converts the sample icons of samples/ to PNG in /tmp/glintrove-samples/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/build.sh"
build=${GLINTROVE_BUILD_DIR:-$root/build}
# Relative folders are taken from the working folder, but one beginning with ".." is refused:
# pass it absolute, so any folder the caller names works.
out=$(realpath -m "${1:-/tmp/glintrove-samples}")
mkdir -p "$out"
# A private lock folder, so a desktop instance of the same user does not silence this run.
export XDG_RUNTIME_DIR=$(mktemp -d)
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
"$build/glintrove" -i "$root/samples/" -o "$out/" -c png
ls -l "$out"
