#!/usr/bin/env bash
# scripts/run on a machine without a screen stops at once with the hint for xvfb-run, before it
# configures or builds anything.
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
build="$scratch/build"

out="$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb TL_BUILD_DIR="$build" "$here/scripts/run" 2>&1)"
rc=$?
fail() {
  echo "FAILED: $*" >&2
  echo "output was: $out" >&2
  exit 1
}
[ "$rc" -eq 1 ] || fail "exit status $rc, expected 1"
grep -q "Er is geen beeldscherm (DISPLAY) beschikbaar." <<<"$out" || fail "no message about the missing screen"
grep -q "xvfb-run" <<<"$out" || fail "no xvfb-run hint"
[ ! -e "$build" ] || fail "the build folder was made before the screen was checked"
echo "ok"
