#!/usr/bin/env bash
# The real program on a virtual screen: a fresh demo administration, started straight on it
# ("/s"), the maintenance user logged on by the machine's first password, and the home screen
# seen on the screen itself. Xvfb writes its screen to a file (-fbdir); the home screen's panel
# titles have a colour no other window of the start uses, so their pixels tell that it shows.
# Whatever happens, the run ends within its limit and the program is stopped.
#
# Usage: home_under_xvfb.sh <tamberlode> <tamberlode-demo> <g11n folder> [seconds]
set -uo pipefail

program="$1"
demo="$2"
g11n="$3"
limit="${4:-150}"

command -v xvfb-run >/dev/null || { echo "FAILED: xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }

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
program="$1"; database="$2"; fb="$3/Xvfb_screen0"; limit="$4"; out="$5"
"$program" /s Demo "$database" >"$out" 2>&1 &
pid=$!
stop() { kill "$pid" 2>/dev/null; sleep 1; kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; }
trap stop EXIT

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
    exit 0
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
  "$scratch/inside.sh" "$program" "$database" "$scratch/fb" "$limit" "$scratch/program.log"
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "program output:" >&2
  tail -40 "$scratch/program.log" >&2
  [ "$rc" -eq 124 ] && echo "FAILED: the run was stopped at its limit" >&2
  exit 1
fi
echo "ok"
