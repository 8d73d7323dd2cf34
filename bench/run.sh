#!/usr/bin/env bash
# Times whole runs of glintrove over a generated corpus and runs the micro-benchmarks. Prints the
# numbers; asserts nothing.
#   bench/run.sh            500 icons
#   COUNT=2000 bench/run.sh
# Builds into build-bench/ (or $GLINTROVE_BENCH_BUILD_DIR) with -DGLINTROVE_BENCH=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLINTROVE_BENCH_BUILD_DIR:-$root/build-bench}
count=${COUNT:-500}

GLINTROVE_EXTRA_PACKAGES="time" "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLINTROVE_BENCH=ON \
  -DGLINTROVE_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A private home and runtime folder: no config.ini of the user, no instance lock of a running copy.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

corpus=$work/corpus
read -r _ files _ frames < <("$build/bench/make_bench_corpus" "$corpus/" "$count")
echo "corpus: $files icons, $frames frames, $(du -sh "$corpus" | cut -f1)"
echo

# measure <label> <frames> <command...>: runs the command once into a fresh $work/out and sets
# wall, cpu and rss (seconds, seconds, KiB).
measure() {
  local label=$1 n=$2
  shift 2
  rm -rf "$work/out" && mkdir -p "$work/out"
  /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$@" >"$work/log.txt" 2>&1 || {
    echo "$label: failed (exit $?), last lines:" >&2
    tail -5 "$work/log.txt" >&2
  }
  read -r wall user sys rss <"$work/time.txt"
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }')
  local written
  written=$(find "$work/out" -type f | wc -l)
  awk -v l="$label" -v w="$wall" -v c="$cpu" -v r="$rss" -v f="$files" -v n="$n" -v o="$written" \
    'BEGIN { if (w <= 0) w = 0.01;
             printf "%-34s %7.2f s wall %7.2f s cpu %8.1f files/s %8.1f frames/s %6.1f MiB peak, %d files written\n",
                    l, w, c, f / w, n / w, r / 1024, o }'
}

g=$build/glintrove
measure "-c png (every frame)" "$frames" "$g" -i "$corpus/" -o "$work/out/" -c png
png_wall=$wall png_rss=$rss
measure "-c bmp" "$frames" "$g" -i "$corpus/" -o "$work/out/" -c bmp
measure "-c jpg" "$frames" "$g" -i "$corpus/" -o "$work/out/" -c jpg
# The height is checked too, though the aspect ratio leaves it unused.
measure "-c png, width 64, watermark text" "$frames" "$g" -i "$corpus/" -o "$work/out/" -c png \
  --width=64 --height=64 --keep-aspect-ratio "--wm-text=Sample"
measure "bare library loop (png)" "$frames" "$build/bench/bench_library_loop" "$corpus" "$work/out"
awk -v a="$png_wall" -v b="$wall" 'BEGIN { if (b <= 0) b = 0.01;
  printf "ratio to the bare library loop:    %.2f\n", a / b }'
if command -v mogrify >/dev/null 2>&1; then
  # mogrify writes next to its input unless given -path.
  measure "mogrify -format png" "$frames" mogrify -path "$work/out" -format png "$corpus"/*.ico
  awk -v a="$png_wall" -v b="$wall" 'BEGIN { if (b <= 0) b = 0.01;
    printf "ratio to mogrify:                  %.2f\n", a / b }'
else
  echo "mogrify not installed: no comparison"
fi
echo

# Memory: the corpus twenty times over in one run (hard links in twenty folders) should peak
# close to one pass; a leak per file shows as growth. The queue itself holds twenty times the
# paths (a few hundred bytes each), which is part of the difference.
mkdir -p "$work/many"
for i in $(seq -w 1 20); do cp -al "$corpus" "$work/many/$i"; done
measure "-c png, corpus x 20" "$((frames * 20))" "$g" -i "$work/many/" -o "$work/out/" -c png
awk -v one="$png_rss" -v many="$rss" 'BEGIN {
  printf "peak RSS: one pass %.1f MiB, twenty passes %.1f MiB (%+.0f%%; aim: within 20%%, under 64 MiB)\n",
         one / 1024, many / 1024, (many - one) * 100 / one }'
echo

"$build/bench/glintrove_micro_benchmarks" ${BENCHMARK_ARGS:-}
