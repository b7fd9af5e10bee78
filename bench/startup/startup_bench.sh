#!/usr/bin/env bash
# The program's start on a virtual screen against its floors, in one run: the main window
# (after the automatic log-on on a fresh demo administration) against a bare window, and the
# home screen against a bare browser page. Each is the median of a few starts, from the process's
# start to the moment it shows on the screen (a window by its title, a page and the home screen
# by the home screen's panel colour filling enough of the screen), as processor seconds of the
# process and its helper processes (the figure a loaded machine does not stretch) and as
# wall-clock seconds.
# Aims: the main window within 2x the bare window, the home screen within 2x the bare page.
#
#   bench/startup/startup_bench.sh [build folder] [starts]   (default build/release, 3 starts)
set -uo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$here/build/release}"
runs="${2:-3}"
program="$build/src/app/tamberlode"
demo="$build/src/app/tamberlode-demo"
floor="$build/bench/startup/startup_floor"
for f in "$program" "$demo" "$floor"; do
  [ -x "$f" ] || { echo "startup_bench: $f is missing; build it first (scripts/build)" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "startup_bench: xvfb-run is missing (Debian package xvfb)" >&2; exit 2; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
export XDG_DATA_HOME="$scratch/data" XDG_CONFIG_HOME="$scratch/config" XDG_CACHE_HOME="$scratch/cache"
export XDG_RUNTIME_DIR="$scratch/runtime"
export TL_REGISTRY_MACHINE="$scratch/registry-machine.reg" TL_REGISTRY_USER="$scratch/registry-user.reg"
mkdir -p "$HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR" "$scratch/fb"
chmod 700 "$XDG_RUNTIME_DIR"
TL_DBA_PASSWORD="$(LC_ALL=C tr -dc 'A-Za-z0-9' </dev/urandom | head -c 16)"
export TL_DBA_PASSWORD
unset QT_QPA_PLATFORM

"$demo" >"$scratch/demo.log" 2>&1 || { echo "startup_bench: the demo administration was not made" >&2; exit 1; }
database="$(find "$scratch" -name Demo2024.fdb | head -1)"
[ -f "$database" ] || { echo "startup_bench: no demo administration found" >&2; exit 1; }
mkdir -p "$(dirname "$database")/g11n"
cp "$here"/g11n/* "$(dirname "$database")/g11n/"

cat >"$scratch/inside.sh" <<'INSIDE'
#!/usr/bin/env bash
# On the virtual screen: start a program, time until it shows, stop it. Prints the seconds.
set -uo pipefail
fb="$1/Xvfb_screen0"; shift
what="$1"; shift # title:<text> or colour
count_colour() {
  [ -s "$fb" ] || { echo 0; return; }
  local header colours
  header=$(od -An -tu4 --endian=big -N4 "$fb" | tr -d ' ')
  colours=$(od -An -tu4 --endian=big -j76 -N4 "$fb" | tr -d ' ')
  od -An -v -tx1 -w4 -j $((header + colours * 12)) "$fb" | grep -c "^ da d0 c2"
}
# Processor seconds of a process and every process under it (the browser's helpers included).
cpu_of_tree() {
  local total=0 p ticks
  local todo=("$1")
  while [ ${#todo[@]} -gt 0 ]; do
    p="${todo[0]}"
    todo=("${todo[@]:1}")
    ticks=$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$p/stat" 2>/dev/null || echo 0)
    total=$((total + ticks))
    for c in $(cat /proc/"$p"/task/*/children 2>/dev/null); do todo+=("$c"); done
  done
  awk -v t="$total" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.3f", t / hz }'
}
start=$(date +%s.%N)
"$@" >/dev/null 2>&1 &
pid=$!
trap 'kill "$pid" 2>/dev/null; sleep 0.5; kill -9 "$pid" 2>/dev/null; wait "$pid" 2>/dev/null' EXIT
for ((i = 0; i < 6000; i++)); do
  if [ "${what#title:}" != "$what" ]; then
    xwininfo -root -tree 2>/dev/null | grep -q "${what#title:}" && break
  else
    [ "$(count_colour)" -gt 3000 ] && break
  fi
  kill -0 "$pid" 2>/dev/null || { echo "-1 -1"; exit 0; }
  sleep 0.01
done
now=$(date +%s.%N)
echo "$(awk -v a="$now" -v b="$start" 'BEGIN { printf "%.3f", a - b }') $(cpu_of_tree "$pid")"
INSIDE
chmod +x "$scratch/inside.sh"

# One start on a fresh virtual screen; prints its seconds.
one() {
  rm -f "$scratch/fb/Xvfb_screen0"
  xvfb-run -a -s "-screen 0 1280x1024x24 -fbdir $scratch/fb" "$scratch/inside.sh" "$scratch/fb" "$@" 2>/dev/null | tail -1
}
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A wall cpu
for ((r = 0; r < runs; r++)); do
  for k in window main page home; do
    case $k in
    window) res="$(one "title:TL bare window" "$floor" window)" ;;
    main) res="$(one "title:TAMBERLODE SYSDBA" "$program" /s Demo "$database")" ;;
    page) res="$(one colour "$floor" page)" ;;
    home) res="$(one colour "$program" /s Demo "$database")" ;;
    esac
    wall[$k]+="${res% *} "
    cpu[$k]+="${res#* } "
  done
done
declare -A mw mc
for k in window main page home; do
  mw[$k]=$(tr ' ' '\n' <<<"${wall[$k]}" | grep -v '^$' | median)
  mc[$k]=$(tr ' ' '\n' <<<"${cpu[$k]}" | grep -v '^$' | median)
done
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { r = b > 0 ? a / b : 0; printf "%5.2f", r }'; }
aim() { awk -v a="$1" -v b="$2" 'BEGIN { r = b > 0 ? a / b : 0; printf "%s", (r > 0 && r <= 2) ? "met" : "NOT met" }'; }
echo "start on a virtual screen (medians of $runs starts; processor seconds of the process and its helpers, wall-clock seconds)"
printf '  %-24s cpu %6.2f s  wall %6.2f s   bare window: cpu %6.2f s  wall %6.2f s   ratio cpu %s wall %s (<= 2 on cpu: %s)\n' \
  "main window, logged on" "${mc[main]}" "${mw[main]}" "${mc[window]}" "${mw[window]}" \
  "$(ratio "${mc[main]}" "${mc[window]}")" "$(ratio "${mw[main]}" "${mw[window]}")" "$(aim "${mc[main]}" "${mc[window]}")"
printf '  %-24s cpu %6.2f s  wall %6.2f s   bare page:   cpu %6.2f s  wall %6.2f s   ratio cpu %s wall %s (<= 2 on cpu: %s)\n' \
  "home screen" "${mc[home]}" "${mw[home]}" "${mc[page]}" "${mw[page]}" \
  "$(ratio "${mc[home]}" "${mc[page]}")" "$(ratio "${mw[home]}" "${mw[page]}")" "$(aim "${mc[home]}" "${mc[page]}")"
