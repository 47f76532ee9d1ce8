#!/bin/bash
# The first window: from the start of the desktop program to its window mapped and viewable
# on a private X server, beside gretl's GTK program on the same server, started in turn.
# The time is taken by polling the server with xdotool every few milliseconds from the
# moment the program was started. Prints each program's median, min and max and the ratio of
# the medians. Optional: WINDOW_RUNS (default 15). Needs Xvfb, xdotool and gretl (gretl_x11).
# Not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
zota_build zotapro zota_gui
zotapro="$PWD/build-rel/bin/zotapro"
runs="${WINDOW_RUNS:-15}"
zota_need Xvfb xdotool gretl_x11
work=$(mktemp -d)
chmod 755 "$work"
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
mkdir -p "$work/zota/config" "$work/zota/runtime" "$work/gretl"
chmod 700 "$work/zota/runtime"
chmod 777 "$work/gretl"
# gretl asks first when it runs as root: it runs as nobody then, so its main window is the
# first it shows.
as_gretl_user=""
[ "$(id -u)" -eq 0 ] && as_gretl_user="runuser -u nobody --"

# first_window NAME COMMAND...: ms from the start to a visible window titled NAME; the
# program is ended by its process id afterwards.
first_window() {
  name=$1
  shift
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; do
    kill -0 $pid 2>/dev/null || { echo "$name ended before a window showed" >&2; return 1; }
    sleep 0.002
  done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  kill -TERM $pid 2>/dev/null
  wait $pid 2>/dev/null || true
  # Until its window is gone, the next program's window is not told apart from it.
  while xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1; do sleep 0.01; done
}

summary() {
  sort -n | awk -v c="$1" '{ a[NR] = $1 } END {
    printf "%-8s median %5d ms   min %5d   max %5d   (%d runs)\n", c, a[int((NR + 1) / 2)], a[1], a[NR], NR }'
}

echo "load: $(uptime)"
# One start of each first, not counted: the libraries come into the page cache.
first_window zotapro env HOME="$work/zota" XDG_CONFIG_HOME="$work/zota/config" \
  XDG_RUNTIME_DIR="$work/zota/runtime" "$zotapro" >/dev/null
first_window gretl $as_gretl_user env HOME="$work/gretl" gretl_x11 >/dev/null
: >"$work/zotapro.ms"
: >"$work/gretl.ms"
k=0
while [ "$k" -lt "$runs" ]; do
  first_window zotapro env HOME="$work/zota" XDG_CONFIG_HOME="$work/zota/config" \
    XDG_RUNTIME_DIR="$work/zota/runtime" "$zotapro" >>"$work/zotapro.ms"
  first_window gretl $as_gretl_user env HOME="$work/gretl" gretl_x11 >>"$work/gretl.ms"
  k=$((k + 1))
done
summary zotapro <"$work/zotapro.ms"
summary gretl <"$work/gretl.ms"
z=$(sort -n "$work/zotapro.ms" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
g=$(sort -n "$work/gretl.ms" | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }')
awk -v z="$z" -v g="$g" 'BEGIN { printf "zotapro / gretl: %.2f of gretl'"'"'s time\n", z / g }'
echo "load: $(uptime)"
