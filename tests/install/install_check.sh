#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed program from there.
# Arguments: the cmake program, the build folder, the source folder, then which optional parts
# this build has: "module", "icons", "manual-page", "html", "themes" (each present or not).
set -euo pipefail
cmake=$1 build=$2 source=$3
shift 3
parts=" $* "

work=$(mktemp -d /tmp/glintrove_install_XXXXXX)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" --install "$build" --prefix "$prefix" >/dev/null

program=$prefix/lib/glintrove/glintrove
[ -x "$program" ] || fail "no executable in lib/glintrove"
[ -L "$prefix/bin/glintrove" ] || fail "bin/glintrove is not a link"
[ "$(readlink -f "$prefix/bin/glintrove")" = "$(readlink -f "$program")" ] ||
  fail "bin/glintrove does not lead to lib/glintrove/glintrove"

desktop=$prefix/share/applications/glintrove.desktop
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop entry does not validate"

if [[ $parts == *" module "* ]]; then
  [ -f "$prefix/lib/glintrove/glintrove_desktop.so" ] || fail "no desktop module beside the executable"
fi
if [[ $parts == *" html "* ]]; then
  [ -f "$prefix/lib/glintrove/glintrove.html" ] || fail "no HTML manual"
fi
if [[ $parts == *" themes "* ]]; then
  for theme in "$build"/gfx/*.zip; do
    cmp -s "$theme" "$prefix/lib/glintrove/gfx/$(basename "$theme")" || fail "theme $(basename "$theme") not installed"
  done
fi
if [[ $parts == *" manual-page "* ]]; then
  gzip -t "$prefix/share/man/man1/glintrove.1.gz" || fail "no manual page"
fi
if [[ $parts == *" icons "* ]]; then
  for size in 16 22 24 32 48 64 128 256; do
    icon=$prefix/share/icons/hicolor/${size}x${size}/apps/glintrove.png
    [ -f "$icon" ] || fail "no ${size}px icon"
    # PNG signature, then the IHDR chunk's width and height as 32-bit big-endian numbers.
    read -r sig < <(od -An -tx1 -N8 "$icon" | tr -d ' \n'; echo)
    [ "$sig" = "89504e470d0a1a0a" ] || fail "${size}px icon is not a PNG"
    width=$(( 16#$(od -An -tx1 -j16 -N4 "$icon" | tr -d ' \n') ))
    height=$(( 16#$(od -An -tx1 -j20 -N4 "$icon" | tr -d ' \n') ))
    [ "$width" = "$size" ] && [ "$height" = "$size" ] || fail "${size}px icon is ${width}x${height}"
    # Drawn at its size, an outline's edge goes from inside to outside within a pixel or two; an
    # enlarged smaller picture spreads it over several, so no two neighbours differ much in alpha.
    step=$(convert "$icon" -alpha extract \( +clone -roll +1+0 \) -compose difference -composite \
      -format '%[fx:round(maxima*255)]' info:)
    [ "$step" -ge 192 ] || fail "${size}px icon has soft edges only (steepest alpha step $step): scaled up, not drawn"
  done
fi

# The installed program, started through the link on its own (no build folder, no source tree
# beside it), converts the sample icons.
export HOME=$work/home XDG_RUNTIME_DIR=$work/run XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" "$work/out"
chmod 700 "$XDG_RUNTIME_DIR"
cp -r "$source/samples" "$work/icons"
[ "$(env -i HOME="$HOME" XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" "$prefix/bin/glintrove" -v)" = "2.6" ] ||
  fail "glintrove -v"
(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$prefix/bin/glintrove" -i "$work/icons/" -o "$work/out/" -c png >"$work/run.log")
count=$(find "$work/out" -name '*.png' -size +0 | wc -l)
[ "$count" -ge "$(ls "$work/icons" | wc -l)" ] || { cat "$work/run.log"; fail "only $count files converted"; }
echo "installed program converted $count files"

if [[ $parts == *" module "* ]]; then
  # Without a display the module, once loaded from beside the real executable, reports the
  # missing display in one line on standard error and ends with code 0; a module it cannot find
  # gives a line of its own.
  status=0
  (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$prefix/bin/glintrove" -U \
    >"$work/u.out" 2>"$work/u.err") || status=$?
  line=$(cat "$work/u.err")
  [[ $line == *"cannot open the display"* ]] || fail "the installed desktop start: $line"
  [ "$status" = 0 ] && [ "$(wc -l <"$work/u.err")" = 1 ] && [ ! -s "$work/u.out" ] ||
    fail "-U without a display: code $status, standard error: $line, output: $(cat "$work/u.out")"
  # With a window system the installed desktop face runs: the screenshot mode draws the main
  # window with its pictures and themes and writes both pictures.
  mkdir -p "$work/shots"
  (cd "$work" && QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/glintrove" -T "$work/shots/") ||
    fail "the installed screenshot mode"
  [ -s "$work/shots/glintrove1.jpg" ] && [ -s "$work/shots/glintrove1x.jpg" ] ||
    fail "the installed screenshot mode wrote no pictures"
fi
