#!/bin/bash
# The graph wizard of the real desktop program beside gretl's time-series plot dialog, both on
# a workspace of 10^4 series, under one private X server in one run, timed from outside with
# xdotool:
#  - open: the menu keys until the dialog is mapped with the 10^4 series listed (zota: Data >
#    Graph...; gretl: View > Graph specified vars > Time-series plots...);
#  - draw: the first series added, then OK until the graph window is mapped (zota: the GRAPH
#    text written and run, "Graph.01"; gretl: its gnuplot window "gretl: graph").
# Optional: GRAPH_RUNS (default 3). Needs Xvfb, xdotool, imagemagick, gretl (gretl_x11 and
# gretlcli). Builds in Release first; not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
. bench/support/gretl_gui.bash
zota_build zotapro zota_gui
zotapro="$PWD/build-rel/bin/zotapro"
runs="${GRAPH_RUNS:-3}"
zota_need Xvfb xdotool import gretl_x11 gretlcli
work=$(mktemp -d)
chmod 755 "$work"
xvfb=""
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
gretl_prepare
mkdir -p "$work/zota/config/zota" "$work/zota/runtime"
chmod 700 "$work/zota/runtime"
printf 'NEWWIND=0\n' >"$work/zota/config/zota/zotapro.conf"

# 10^4 quarterly series of 44 entries each, for both programs.
/usr/bin/python3 - "$work" <<'PY'
import sys
w = sys.argv[1]
with open(w + "/B.zpf", "w") as f:
    f.write("CALENDAR(Q) 1990:1\nALLOCATE 2000:4\n")
    for i in range(1, 10001):
        f.write("SET X%d = %%RAN(1.0)\n" % i)
    f.write("OPEN COPY %s/zready.txt\nDISPLAY(UNIT=COPY) \"ready\"\nCLOSE COPY\n" % w)
with open(w + "/mk.inp", "w") as g:
    g.write("nulldata 44 --preserve\nsetobs 4 1990:1 --time-series\n")
    g.write("loop i=1..10000 --quiet\n  series x$i = normal()\nendloop\n")
    g.write('store "%s/big.gdt"\n' % w)
PY
gretlcli -b "$work/mk.inp" >/dev/null
chmod 644 "$work"/*.zpf "$work"/big.gdt

ms_since() { echo $(( ($(date +%s%N) - $1) / 1000000 )); }
# until_window PATTERN: waits for a visible window whose name matches; sets found.
until_window() {
  found=""
  until [ -n "$found" ]; do
    found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
    [ -n "$found" ] || sleep 0.002
  done
}

# One zota run: the program making the series is run, then "open draw" in ms.
zota_graph() {
  local start window dialog open
  rm -f "$work/zready.txt"
  env HOME="$work/zota" XDG_CONFIG_HOME="$work/zota/config" XDG_RUNTIME_DIR="$work/zota/runtime" \
    "$zotapro" "$work/B.zpf" >"$work/zotapro.log" 2>&1 &
  app=$!
  until_window 'B\.zpf'
  window=$found
  sleep 1
  xdotool windowfocus "$window" key ctrl+a
  sleep 0.3
  xdotool key Return
  until [ -s "$work/zready.txt" ]; do sleep 0.01; done
  sleep 1
  start=$(date +%s%N)
  xdotool key alt+d
  xdotool key g
  until_window '^Graph$'
  dialog=$found
  open=$(ms_since "$start")
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$dialog")"
  xdotool mousemove --window "$dialog" $((WIDTH * 250 / 520)) 45 click 1
  sleep 0.3
  xdotool key alt+a
  sleep 0.3
  start=$(date +%s%N)
  xdotool key Return
  until_window '^Graph\.01'
  echo "$open $(ms_since "$start")"
  kill -KILL $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  app=""
}

# One gretl run on the same number of series: "open draw" in ms.
gretl_graph() {
  local start dialog open
  gretl_start "$work/big.gdt"
  until_window '^gretl$'
  sleep 2
  start=$(date +%s%N)
  xdotool key alt+v
  xdotool key g
  xdotool key t
  until_window 'define graph'
  dialog=$found
  open=$(ms_since "$start")
  sleep 0.5
  # x1 (under "index"), the arrow that adds it, then OK.
  xdotool mousemove --window "$dialog" 23 60 click 1
  sleep 0.3
  xdotool mousemove --window "$dialog" 196 131 click 1
  sleep 0.3
  start=$(date +%s%N)
  xdotool mousemove --window "$dialog" 344 333 click 1
  until_window 'gretl: graph'
  echo "$open $(ms_since "$start")"
  gretl_stop
}

echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "series: 10000 of 44 quarterly entries in each program"
for k in $(seq 1 "$runs"); do
  read -r zo zd <<<"$(zota_graph)"
  read -r go gd <<<"$(gretl_graph)"
  echo "run $k: open the dialog: zota $zo ms, gretl $go ms; OK to the graph window: zota $zd ms, gretl $gd ms"
done
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
