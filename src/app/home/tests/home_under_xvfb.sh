#!/usr/bin/env bash
# The real program on a virtual screen: a fresh demo administration, started straight on it
# ("/s"), the maintenance user logged on by the machine's first password, and the home screen
# seen on the screen itself. Xvfb writes its screen to a file (-fbdir); the home screen's panel
# titles have a colour no other window of the start uses, so their pixels tell that it shows.
# Whatever happens, the run ends within its limit and the program is stopped.
# Then, for a person to look at, pictures of the home screen and of three list windows (the
# data manager by its short-cut, the external users and the departments through the module
# bar's chevron and the settings menu) go into the pictures folder; and the program, asked to
# stop (SIGTERM), must end by itself with exit code 0 within 5 seconds.
#
# Usage: home_under_xvfb.sh <tamberlode> <tamberlode-demo> <g11n folder> [seconds] [pictures folder]
set -uo pipefail

program="$1"
demo="$2"
g11n="$3"
limit="${4:-150}"
pictures="${5:-$PWD/screens}"

command -v xvfb-run >/dev/null || { echo "FAILED: xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
for tool in xdotool xwdtopnm pnmtopng; do
  command -v "$tool" >/dev/null || { echo "FAILED: $tool is missing (scripts/install-deps installs it)" >&2; exit 1; }
done
mkdir -p "$pictures"
rm -f "$pictures"/*.png

scratch="$(mktemp -d)"
cleanup() { rm -rf "$scratch"; }
trap cleanup EXIT

# Everything the program keeps goes into this run's folder: data files, registry, settings.
export HOME="$scratch/home"
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
export TL_REGISTRY_MACHINE="$scratch/registry-machine.reg" TL_REGISTRY_USER="$scratch/registry-user.reg"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$scratch/fb"
chmod 700 "$XDG_RUNTIME_DIR"
TL_DBA_PASSWORD="$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 16)"
export TL_DBA_PASSWORD
unset QT_QPA_PLATFORM

"$demo" >"$scratch/demo.log" 2>&1 || { echo "FAILED: the demo administration was not made" >&2; cat "$scratch/demo.log" >&2; exit 1; }
data="$XDG_DATA_HOME/tamberlode"
database="$data/Demo2024.fdb"
[ -f "$database" ] || data="$(dirname "$(find "$scratch" -name Demo2024.fdb | head -1)")"
database="$data/Demo2024.fdb"
[ -f "$database" ] || { echo "FAILED: no demo administration found" >&2; exit 1; }
mkdir -p "$data/g11n"
cp "$g11n"/* "$data/g11n/"

# The part that runs on the virtual screen: start the program, watch, stop it.
cat >"$scratch/inside.sh" <<'EOF'
#!/usr/bin/env bash
set -uo pipefail
program="$1"; database="$2"; fb="$3/Xvfb_screen0"; limit="$4"; out="$5"; pictures="$6"
"$program" /s Demo "$database" >"$out" 2>&1 &
pid=$!
stop() { kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
trap stop EXIT

# The screen as it is now, as a PNG file.
picture() { xwdtopnm "$fb" 2>/dev/null | pnmtopng >"$pictures/$1.png" 2>/dev/null && echo "picture $pictures/$1.png"; }

# A list window opened through the module bar's chevron (at the right end of the 1024 pixels
# wide main window), its "Instellingen" entry, "Systeembeheer", and the entry at x, y.
open_from_settings() {
  xdotool key Escape Escape Escape
  xdotool mousemove 1014 20 click 1; sleep 1
  xdotool mousemove 1060 178 click 1; sleep 1
  xdotool mousemove 815 218 click 1; sleep 1
  xdotool mousemove "$1" "$2" click 1; sleep 3
}

# After the home screen: the pictures, then the request to stop.
finish() {
  sleep 2
  picture 1-home-screen
  local main
  main=$(xdotool search --name "TAMBERLODE SYSDBA" 2>/dev/null | head -1)
  xdotool mousemove 500 500
  [ -n "$main" ] && xdotool key --window "$main" shift+ctrl+F8
  sleep 3
  picture 2-list-data-manager
  open_from_settings 528 351
  picture 3-list-external-users
  open_from_settings 509 389
  picture 4-list-departments
  xdotool key Escape Escape Escape
  kill -0 "$pid" 2>/dev/null || { echo "FAILED: the program ended while its windows were opened" >&2; exit 1; }
  local asked rc
  asked=$(date +%s%N)
  kill -TERM "$pid"
  for ((t = 0; t < 50; t++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "FAILED: the program did not end within 5 seconds of SIGTERM" >&2
    exit 1
  fi
  wait "$pid"
  rc=$?
  echo "ended $(( ($(date +%s%N) - asked) / 1000000 )) ms after SIGTERM with exit code $rc"
  [ "$rc" -eq 0 ] || { echo "FAILED: exit code $rc after SIGTERM" >&2; exit 1; }
  exit 0
}

# Pixels of the given colour (blue, green, red bytes as the 32-bit screen holds them).
count_colour() {
  [ -s "$fb" ] || { echo 0; return; }
  local header colours
  header=$(od -An -tu4 --endian=big -N4 "$fb" | tr -d ' ')
  colours=$(od -An -tu4 --endian=big -j76 -N4 "$fb" | tr -d ' ')
  od -An -v -tx1 -w4 -j $((header + colours * 12)) "$fb" | grep -c "^ $1"
}

loggedon=0
for ((i = 0; i < limit; i++)); do
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    echo "FAILED: the program ended by itself" >&2
    exit 1
  fi
  # Logged on: the main window's title names the user.
  if [ "$loggedon" = 0 ] && xwininfo -root -tree 2>/dev/null | grep -q "TAMBERLODE SYSDBA"; then
    loggedon=1
    echo "logged on after ${i}s"
  fi
  # The home screen: the title bars of its panels (red 194, green 208, blue 218).
  if [ "$loggedon" = 1 ] && [ "$(count_colour 'da d0 c2')" -gt 3000 ]; then
    echo "home screen shown after ${i}s"
    finish
  fi
done
if [ "$loggedon" = 0 ]; then
  echo "FAILED: no log-on within ${limit}s" >&2
else
  echo "FAILED: logged on, but no home screen within ${limit}s" >&2
fi
exit 1
EOF
chmod +x "$scratch/inside.sh"

timeout -k 10 $((limit + 30)) xvfb-run -a -s "-screen 0 1280x1024x24 -fbdir $scratch/fb" \
  "$scratch/inside.sh" "$program" "$database" "$scratch/fb" "$limit" "$scratch/program.log" "$pictures"
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "program output:" >&2
  tail -40 "$scratch/program.log" >&2
  [ "$rc" -eq 124 ] && echo "FAILED: the run was stopped at its limit" >&2
  exit 1
fi
echo "ok"
