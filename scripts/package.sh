#!/usr/bin/env bash
# Builds the Debian package glintrove_<version>-<release>_<arch>.deb in the build folder (build/,
# or $GLINTROVE_BUILD_DIR) and checks it: its dependencies, its files, and the program unpacked
# from it converting the sample icons.
# With --install-check it also installs the package with apt-get, runs glintrove from PATH and
# removes the package again, checking that none of its files stay behind (needs root, changes the
# system's /usr for that time; CI does it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLINTROVE_BUILD_DIR:-$root/build}
install_check=0
[ "${1:-}" = "--install-check" ] && install_check=1

"$root/scripts/build.sh" >/dev/null
rm -f "$build"/glintrove_*.deb
(cd "$build" && cpack -G DEB -B "$build/package" -D CPACK_STRIP_FILES=ON >/dev/null)
mv "$build"/package/glintrove_*.deb "$build/"
rm -rf "$build/package"
deb=$(ls "$build"/glintrove_*.deb)
echo "package: $deb"

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d /tmp/glintrove_package_XXXXXX)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/files"
needed=(libc6 libfreeimage libdevil)
grep -qx /usr/lib/glintrove/glintrove_desktop.so "$work/files" && needed+=(libqt6widgets6 qt6-qpa-plugins)
for lib in "${needed[@]}"; do
  [[ $depends == *"$lib"* ]] || fail "the package does not depend on $lib"
done
for path in /usr/lib/glintrove/glintrove /usr/bin/glintrove /usr/share/applications/glintrove.desktop; do
  grep -qx "$path" "$work/files" || fail "the package lacks $path"
done

# The unpacked tree runs as it is: the link finds the program, the program its own folder.
dpkg-deb -x "$deb" "$work/root"
mkdir -p "$work/out" "$work/run"
chmod 700 "$work/run"
HOME=$work XDG_RUNTIME_DIR=$work/run "$work/root/usr/bin/glintrove" \
  -i "$root/samples/" -o "$work/out/" -c png >/dev/null
[ -n "$(find "$work/out" -name '*.png' -size +0)" ] || fail "the unpacked program converted nothing"

if [ "$install_check" = 1 ]; then
  dpkg-query -W -f='${Status}' glintrove 2>/dev/null | grep -q "install ok installed" &&
    fail "glintrove is installed already; not touching it"
  export DEBIAN_FRONTEND=noninteractive
  remove() { apt-get purge -y glintrove >/dev/null 2>&1 || true; }
  trap 'remove; cleanup' EXIT
  # Another install may hold the package database for a while.
  for attempt in 1 2 3 4 5 6; do
    apt-get install -y "$deb" >"$work/apt.log" 2>&1 && break
    [ "$attempt" = 6 ] && { cat "$work/apt.log"; fail "apt-get install of the package"; }
    sleep 10
  done
  [ "$(cd / && env -i PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$work/run" glintrove -v)" = "2.6" ] ||
    fail "glintrove -v from PATH"
  dpkg -L glintrove > "$work/installed"
  apt-get remove -y glintrove >/dev/null 2>&1 || fail "apt-get remove glintrove"
  while read -r path; do
    # Shared folders (/usr, /usr/share/icons ...) stay as long as other packages use them.
    [ -d "$path" ] && [ ! -L "$path" ] && continue
    [ -e "$path" ] || [ -L "$path" ] && fail "$path is left after the removal"
  done < "$work/installed"
  [ -e /usr/lib/glintrove ] && fail "/usr/lib/glintrove is left after the removal"
  # The package database keeps a removed package's record (for its ldconfig script) until purged.
  dpkg --purge glintrove >/dev/null
  echo "installed with apt-get, ran from PATH and removed without a trace"
fi
