#!/usr/bin/env bash
# Start-up time of the console path ("glintrove -v") against an empty program that links the same
# image libraries (FreeImage, DevIL with ILU). The budget is 1.5 times the empty program's time.
# Uses hyperfine when it is installed, else a timed loop. RUNS sets the loop's count (default 200).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLINTROVE_BUILD_DIR:-$root/build}
runs=${RUNS:-200}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ -x "$build/glintrove" ] || "$root/scripts/build.sh"
binary=$build/glintrove

# --no-as-needed keeps both libraries in the program even though it calls nothing from them.
printf 'int main() { return 0; }\n' >"$work/empty.cpp"
c++ -O2 "$work/empty.cpp" -o "$work/empty" -Wl,--no-as-needed -lfreeimage -lIL -lILU -Wl,--as-needed

if ldd "$binary" | grep -qi 'libQt'; then
  echo "glintrove links Qt on the console path:" >&2
  ldd "$binary" | grep -i 'libQt' >&2
  exit 1
fi

# A private runtime folder, so the instance lock never meets a running copy.
export XDG_RUNTIME_DIR=$work/run HOME=$work/home
mkdir -p "$XDG_RUNTIME_DIR" "$HOME"
chmod 700 "$XDG_RUNTIME_DIR"

if command -v hyperfine >/dev/null 2>&1; then
  hyperfine -N --warmup 20 --export-json "$work/h.json" "$work/empty" "$binary -v"
  read -r empty_ns glintrove_ns < <(python3 -c 'import json,sys; r=json.load(open(sys.argv[1]))["results"]; print(int(r[0]["mean"]*1e9), int(r[1]["mean"]*1e9))' "$work/h.json")
else
  measure() {
    local i start end
    for ((i = 0; i < 20; i++)); do "$@" >/dev/null 2>&1; done
    start=$(date +%s%N)
    for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done
    end=$(date +%s%N)
    echo $(((end - start) / runs))
  }
  empty_ns=$(measure "$work/empty")
  glintrove_ns=$(measure "$binary" -v)
fi

ratio=$(awk -v a="$glintrove_ns" -v b="$empty_ns" 'BEGIN { printf "%.2f", a / b }')
printf 'empty program (FreeImage + DevIL): %8.2f ms\n' "$(awk -v n="$empty_ns" 'BEGIN { print n / 1e6 }')"
printf 'glintrove -v:                      %8.2f ms\n' "$(awk -v n="$glintrove_ns" 'BEGIN { print n / 1e6 }')"
echo "ratio: $ratio (budget 1.50)"
awk -v r="$ratio" 'BEGIN { exit !(r <= 1.5) }' || { echo "over budget" >&2; exit 1; }
