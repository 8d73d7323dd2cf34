#!/usr/bin/env bash
# Fuzzes one target for a while with libFuzzer (clang, AddressSanitizer, UBSan).
#   fuzz/run.sh <target> [seconds]    targets: icon_conversion file_signature preferences_file
#                                     input_list option_parser theme_archive; default 300 seconds
# Builds into build-fuzz/ (or $GLINTROVE_FUZZ_BUILD_DIR). New inputs collect in
# build-fuzz/corpus/<target>/, crashes and slow inputs in build-fuzz/findings/<target>/; copy
# a finding that was mended into tests/data/malformed/ so the ordinary tests replay it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLINTROVE_FUZZ_BUILD_DIR:-$root/build-fuzz}
target=${1:?usage: fuzz/run.sh <target> [seconds]}
seconds=${2:-300}
[ -d "$root/fuzz/corpus/$target" ] || { echo "no such target: $target" >&2; exit 2; }

GLINTROVE_EXTRA_PACKAGES="clang libclang-rt-dev" "$root/scripts/install-deps.sh"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLINTROVE_FUZZ=ON -DGLINTROVE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "fuzz_$target" >/dev/null

mkdir -p "$build/corpus/$target" "$build/findings/$target"
export HOME=$build/home XDG_RUNTIME_DIR=$build/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export LSAN_OPTIONS=suppressions=$root/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}
# The first folder receives what the fuzzer finds; the seeds and the malformed inputs stay as
# they are.
exec "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -malloc_limit_mb=1024 -artifact_prefix="$build/findings/$target/" \
  "$build/corpus/$target" "$root/fuzz/corpus/$target" "$root/tests/data/malformed"
