#!/usr/bin/env bash
# The desktop start side by side with an empty Qt main window (a menu bar, a tool bar, a list and a
# status bar): from the start of each program to its main window mapped, on an Xvfb display with
# no window manager, the two started in turn. Prints the times and their ratio; asserts nothing.
#   bench/desktop_start.sh          40 pairs
#   RUNS=100 bench/desktop_start.sh
# Builds into build-bench/ (or $GLINTROVE_BENCH_BUILD_DIR) with -DGLINTROVE_BENCH=ON.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${RUNS:-40}

build=$("$root/bench/build.sh" libxcb1-dev)

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to the descriptor it is given.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(tr -d '\n' <"$work/display")
unset WAYLAND_DISPLAY QT_QPA_PLATFORM

# A private home and runtime folder: no config.ini of the user, no instance lock of a running copy.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

"$build/bench/bench_window_start" "$runs" "$build/glintrove" --vs "$build/bench/bench_empty_main_window"
