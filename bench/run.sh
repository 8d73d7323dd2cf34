#!/usr/bin/env bash
# Times whole runs of glintrove over a generated corpus and runs the micro-benchmarks. Prints the
# numbers; asserts nothing.
#   bench/run.sh            500 icons
#   COUNT=2000 bench/run.sh
# Builds into build-bench/ (or $GLINTROVE_BENCH_BUILD_DIR) with -DGLINTROVE_BENCH=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${COUNT:-500}

build=$("$root/bench/build.sh" time)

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
if command -v mogrify >/dev/null 2>&1; then
  # mogrify writes next to its input unless given -path.
  measure "mogrify -format png" "$frames" mogrify -path "$work/out" -format png "$corpus"/*.ico
  awk -v a="$png_wall" -v b="$wall" 'BEGIN { if (b <= 0) b = 0.01;
    printf "ratio to mogrify:                  %.2f\n", a / b }'
else
  echo "mogrify not installed: no comparison"
fi
echo

median() {
  printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
    print NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# side_by_side <label A> <function A> <label B> <function B>: runs A and B in turn, PAIRS times
# each (7 by default) after one unmeasured pair, each into a fresh $work/out, and prints the
# median wall time of each and the median of the pairs' ratios A/B. Taking the ratio pair by pair
# keeps it meaningful when the machine's speed drifts during the runs.
side_by_side() {
  local label_a=$1 run_a=$2 label_b=$3 run_b=$4 pairs=${PAIRS:-7} i start a b
  local times_a=() times_b=() ratios=()
  for ((i = 0; i <= pairs; i++)); do
    rm -rf "$work/out" && mkdir -p "$work/out"
    start=$EPOCHREALTIME
    "$run_a" >/dev/null 2>&1 || echo "$label_a: failed (exit $?)" >&2
    a=$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.6f", e - s }')
    rm -rf "$work/out" && mkdir -p "$work/out"
    start=$EPOCHREALTIME
    "$run_b" >/dev/null 2>&1 || echo "$label_b: failed (exit $?)" >&2
    b=$(awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.6f", e - s }')
    ((i == 0)) && continue
    times_a+=("$a") times_b+=("$b")
    ratios+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.6f", a / b }')")
  done
  echo "side by side (in turn, $pairs pairs):"
  printf '  %-32s %7.3f s wall (median)\n' "$label_a" "$(median "${times_a[@]}")"
  printf '  %-32s %7.3f s wall (median)\n' "$label_b" "$(median "${times_b[@]}")"
  printf '  ratio %-26s %7.2f (median of the pairs, min %.2f, max %.2f)\n' "" \
    "$(median "${ratios[@]}")" "$(printf '%s\n' "${ratios[@]}" | sort -g | head -1)" \
    "$(printf '%s\n' "${ratios[@]}" | sort -g | tail -1)"
}

default_png_run() { "$g" -i "$corpus/" -o "$work/out/" -c png; }
bare_library_loop() { "$build/bench/bench_library_loop" "$corpus" "$work/out"; }
side_by_side "-c png (every frame)" default_png_run "bare library loop (png)" bare_library_loop
echo "  (aim: the png run at most 0.60 of the bare library loop)"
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
