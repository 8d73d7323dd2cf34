#!/usr/bin/env bash
# The maker's host and mail address given to CMake reach the program's constants, and values that
# are no plain host or address are refused when the build is configured.
# Arguments: the cmake program, the source folder.
set -euo pipefail
cmake=$1 source=$2
work=$(mktemp -d /tmp/glintrove_settings_XXXXXX)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cmake" -S "$source" -B "$work/ok" -DGLINTROVE_TESTS=OFF \
  -DGLINTROVE_MAKER_HOST=127.0.0.1:8080 -DGLINTROVE_MAKER_MAIL=me@test.example >/dev/null
header=$work/ok/generated/glintrove_build_settings.h
grep -qx 'inline constexpr const char\* kMakerWebHost = "127.0.0.1:8080";' "$header" || fail "host: $(cat "$header")"
grep -qx 'inline constexpr const char\* kMakerMailAddress = "me@test.example";' "$header" || fail "mail: $(cat "$header")"

for bad in 'GLINTROVE_MAKER_HOST=a b' 'GLINTROVE_MAKER_HOST=x";' 'GLINTROVE_MAKER_HOST=host:0' \
           'GLINTROVE_MAKER_HOST=host:65536' 'GLINTROVE_MAKER_HOST=' 'GLINTROVE_MAKER_MAIL=no-at-sign' \
           'GLINTROVE_MAKER_MAIL=a@b"c'; do
  if "$cmake" -S "$source" -B "$work/bad" -DGLINTROVE_TESTS=OFF "-D$bad" >/dev/null 2>&1; then
    fail "configured with $bad"
  fi
  rm -rf "$work/bad"
done
echo "build settings reach the constants; bad values are refused"
