#!/usr/bin/env bash
# Builds the Debian package glintrove_<version>-<release>_<arch>.deb into the build folder (build/,
# or $GLINTROVE_BUILD_DIR) and checks it: lintian, its control fields and files, its AppStream
# metadata, and the program unpacked from it converting the sample icons.
# The package's binaries are built apart from the ordinary build, in <build folder>-deb/, with the
# flags Debian builds its packages with (dpkg-buildflags, all hardening on).
# With --install-check it also installs the package with apt-get, runs glintrove from PATH and
# removes the package again, checking that none of its files stay behind (needs root, changes the
# system's /usr for that time; CI does it).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GLINTROVE_BUILD_DIR:-$root/build}
package_build=$build-deb
install_check=0
[ "${1:-}" = "--install-check" ] && install_check=1

fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d /tmp/glintrove_package_XXXXXX)
cleanup() { rm -rf "$work"; }
trap cleanup EXIT

# CMake takes no CPPFLAGS, so they go with the compiler flags.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
flag() { (cd "$root" && dpkg-buildflags --get "$1"); }
cppflags=$(flag CPPFLAGS)
ldflags=$(flag LDFLAGS)
GLINTROVE_BUILD_DIR=$package_build "$root/scripts/build.sh" -DGLINTROVE_TESTS=OFF \
  -DCMAKE_C_FLAGS="$(flag CFLAGS) $cppflags" -DCMAKE_CXX_FLAGS="$(flag CXXFLAGS) $cppflags" \
  -DCMAKE_EXE_LINKER_FLAGS="$ldflags" -DCMAKE_SHARED_LINKER_FLAGS="$ldflags" \
  -DCMAKE_MODULE_LINKER_FLAGS="$ldflags" >/dev/null
mkdir -p "$build"
rm -f "$build"/glintrove_*.deb
(cd "$package_build" && cpack -G DEB -B "$package_build/package") >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack"; }
mv "$package_build"/package/glintrove_*.deb "$build/"
rm -rf "$package_build/package"
deb=$(ls "$build"/glintrove_*.deb)
echo "package: $deb"

# Lintian's errors and warnings, and of its notes those about hardening and stripping.
lintian -I --fail-on none "$deb" >"$work/lintian" 2>"$work/lintian.err" ||
  { cat "$work/lintian.err"; fail "lintian did not run"; }
grep -v "running with root privileges" "$work/lintian.err" >&2 || true
if grep -E '^[EW]: |hardening-no-|binary-has-unneeded-section|unstripped-binary' "$work/lintian"; then
  fail "lintian"
fi
echo "lintian: no errors or warnings, $(grep -c . "$work/lintian" || true) notes"

depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "depends: $depends"
echo "recommends: $recommends"
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$work/files"
needed=(libc6 libfreeimage libdevil fonts-liberation2 fonts-dejavu-core)
wanted=(xdg-utils)
if grep -qx /usr/lib/glintrove/glintrove_desktop.so "$work/files"; then
  needed+=(libqt6widgets6 qt6-qpa-plugins)
  wanted+=(qt6-wayland)
fi
for package in "${needed[@]}"; do
  [[ ", $depends" == *", $package"* ]] || fail "the package does not depend on $package"
done
for package in "${wanted[@]}"; do
  [[ ", $recommends" == *", $package"* ]] || fail "the package does not recommend $package"
done
docs=/usr/share/doc/glintrove
for path in /usr/lib/glintrove/glintrove /usr/bin/glintrove /usr/share/applications/glintrove.desktop \
    $docs/copyright $docs/changelog.Debian.gz /usr/share/metainfo/example.pellucimorph.glintrove.metainfo.xml; do
  grep -qx "$path" "$work/files" || fail "the package lacks $path"
done
# The module is private to the program: no ldconfig, and no maintainer script that would keep a
# removed package's record until purge.
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -E '^(pre|post)(inst|rm)$' &&
  fail "the package has maintainer scripts"

dpkg-deb -x "$deb" "$work/root"
# The licence is the notice the About window shows.
notice=$(sed -n 's/.*kNotice = "\(.*\)";.*/\1/p' "$root/src/app/about_window.cpp")
[ -n "$notice" ] || fail "no notice found in the About window's source"
grep -qxF " $notice" "$work/root$docs/copyright" || fail "the copyright file does not hold \"$notice\""
zcat "$work/root$docs/changelog.Debian.gz" >"$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$(dpkg-deb -f "$deb" Version)" ] ||
  fail "the changelog's version is not the package's"
metainfo_release=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$work/root"/usr/share/metainfo/*.xml | head -1)
[ "$metainfo_release" = "$(dpkg-deb -f "$deb" Version | sed 's/-[^-]*$//')" ] ||
  fail "the AppStream metadata's latest release is $metainfo_release"
appstreamcli validate --no-net "$work/root"/usr/share/metainfo/*.xml >"$work/appstream" 2>&1 &&
  appstreamcli validate-tree --no-net "$work/root" >>"$work/appstream" 2>&1 ||
  { cat "$work/appstream"; fail "the AppStream metadata does not validate"; }

# The unpacked tree runs as it is: the link finds the program, the program its own folder.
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
  # The default text watermark finds its font (Arial's stand-in) among the package's dependencies.
  mkdir -p "$work/marked"
  (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work" XDG_RUNTIME_DIR="$work/run" \
    glintrove -i "$root/samples/" -o "$work/marked/" -c png --wm-text=Hello) >"$work/marked.log" 2>&1 ||
    { cat "$work/marked.log"; fail "a conversion with a text watermark from PATH"; }
  [ -n "$(find "$work/marked" -name '*.png' -size +0)" ] || fail "the watermarked conversion wrote nothing"
  dpkg -L glintrove > "$work/installed"
  apt-get remove -y glintrove >/dev/null 2>&1 || fail "apt-get remove glintrove"
  while read -r path; do
    # Shared folders (/usr, /usr/share/icons ...) stay as long as other packages use them.
    [ -d "$path" ] && [ ! -L "$path" ] && continue
    [ -e "$path" ] || [ -L "$path" ] && fail "$path is left after the removal"
  done < "$work/installed"
  [ -e /usr/lib/glintrove ] && fail "/usr/lib/glintrove is left after the removal"
  # With no conffiles and no postrm, removal leaves no record ("rc") waiting for a purge.
  status=$(dpkg-query -W -f='${db:Status-Abbrev}' glintrove 2>/dev/null || true)
  [ -z "$status" ] || [ "${status:0:2}" = "un" ] ||
    fail "after the removal the package database still holds glintrove as \"$status\""
  echo "installed with apt-get, ran from PATH and removed without a trace"
fi
