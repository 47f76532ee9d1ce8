#!/bin/bash
# The program window of the real desktop program beside gretl's script window, both under one
# private X server in one run, timed from outside with xdotool:
#  - open a 10^5-line program given on the command line, to its window mapped and coloured
#    where it shows, less the same start with a one-line program (the start-up itself);
#  - 10^5 output lines: the program selected and run with Return (gretl: Ctrl+R) until the
#    file it writes after its last line exists;
#  - Stop: Escape during an endless loop until the Run tool is back (gretl's script window
#    has no such key, so this row is ours alone).
# Optional: PROGRAM_RUNS (default 3). Needs Xvfb, xdotool, imagemagick and gretl (gretl_x11).
# Builds in Release first; not part of the tests.
set -e
cd "$(dirname "$0")/../.."
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
. bench/support/gretl_gui.bash
zota_build zotapro zota_gui
zotapro="$PWD/build-rel/bin/zotapro"
runs="${PROGRAM_RUNS:-3}"
zota_need Xvfb xdotool import gretl_x11
work=$(mktemp -d)
chmod 755 "$work"
xvfb=""
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
gretl_prepare
mkdir -p "$work/zota/config/zota" "$work/zota/runtime"
chmod 700 "$work/zota/runtime"
printf 'COLORIZEIN=1\nNEWWIND=0\n' >"$work/zota/config/zota/zotapro.conf"

/usr/bin/python3 - "$work" <<'PY'
import sys
w = sys.argv[1]
with open(w + "/P.zpf", "w") as f, open(w + "/P.inp", "w") as g:
    for i in range(100000):
        k = i % 5
        f.write(["* note %d with some words\n" % i, "SET X%d = LOG(Y) + %d*0.5\n" % (i % 50, i),
                 'DISPLAY "value" %d\n' % i, "LINREG(NOPRINT) Y\n# CONSTANT X%d\n" % (i % 50),
                 "COMPUTE S = %d\n" % i][k])
        g.write(["# note %d with some words\n" % i, "series x%d = log(y) + %d * 0.5\n" % (i % 50, i),
                 'printf "value %%g\\n", %d\n' % i, "ols y const x%d --quiet\n" % (i % 50),
                 "scalar s = %d\n" % i][k])
PY
echo 'COMPUTE S = 1' >"$work/one.zpf"
echo 'scalar s = 1' >"$work/one.inp"
cat >"$work/O.zpf" <<ZPF
DO I=1,100000
  DISPLAY "output line" I
END DO
OPEN COPY $work/zdone.txt
DISPLAY(UNIT=COPY) "done"
CLOSE COPY
ZPF
cat >"$work/O.inp" <<INP
loop i=1..100000 --quiet
  printf "output line %d\n", i
endloop
outfile --write "$work/gdone.txt"
print "done"
end outfile
INP
printf 'DO I=1,1000000000\n  COMPUTE X = I\nEND DO\n' >"$work/L.zpf"
chmod 644 "$work"/*.zpf "$work"/*.inp

# zota_start FILE: the desktop program with FILE; sets window to its program window.
zota_start() {
  env HOME="$work/zota" XDG_CONFIG_HOME="$work/zota/config" XDG_RUNTIME_DIR="$work/zota/runtime" \
    "$zotapro" "$1" >"$work/zotapro.log" 2>&1 &
  app=$!
  local name
  name=$(basename "$1" | sed 's/\./\\./g')
  window=""
  until [ -n "$window" ]; do
    kill -0 $app 2>/dev/null || { echo "zotapro ended before its window showed:" >&2; cat "$work/zotapro.log" >&2; exit 1; }
    window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -1 || true)
    [ -n "$window" ] || sleep 0.002
  done
}
# A window with output in it asks before it closes: after a second the program is killed.
zota_end() {
  kill -TERM $app 2>/dev/null || true
  for _ in $(seq 10); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  kill -KILL $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  app=""
  while xdotool search --onlyvisible --name '\{io\}' >/dev/null 2>&1; do sleep 0.02; done
}
# ms from the start to the program window mapped with FILE.
zota_open() {
  local start
  start=$(date +%s%N)
  zota_start "$1"
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  zota_end
}
# ms from Return on the whole of O.zpf to the file it writes after its last output line.
zota_output() {
  local start
  rm -f "$work/zdone.txt"
  zota_start "$work/O.zpf"
  sleep 1
  xdotool windowfocus "$window" key ctrl+a
  sleep 0.3
  start=$(date +%s%N)
  xdotool key Return
  until [ -s "$work/zdone.txt" ]; do sleep 0.005; done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  zota_end
}
# The Run tool's image (the 14th tool): red while it is Stop.
run_tool() { import -window "$window" -crop 1x1+341+34 -format '%[fx:r>0.6 && g<0.3 ? 1 : 0]' info: 2>/dev/null; }
# ms from Escape during the endless loop to the Run tool back.
zota_stop() {
  local start
  zota_start "$work/L.zpf"
  sleep 1
  xdotool windowfocus "$window" key ctrl+a
  sleep 0.3
  xdotool key Return
  sleep 1
  [ "$(run_tool)" = 1 ] || { echo "the loop is not running" >&2; exit 1; }
  start=$(date +%s%N)
  xdotool key Escape
  until [ "$(run_tool)" = 0 ]; do sleep 0.005; done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  zota_end
}

echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "program: $(wc -l <"$work/P.zpf") lines, $(wc -c <"$work/P.zpf") bytes (gretl's: $(wc -c <"$work/P.inp"))"
zota_open "$work/one.zpf" >/dev/null  # libraries into the page cache
gretl_open "$work/one.inp" >/dev/null
for k in $(seq 1 "$runs"); do
  zw=$(zota_open "$work/P.zpf")
  zb=$(zota_open "$work/one.zpf")
  gw=$(gretl_open "$work/P.inp")
  gb=$(gretl_open "$work/one.inp")
  echo "open run $k: zota $((zw - zb)) ms (${zw} with the file, ${zb} with one line); gretl $((gw - gb)) ms (${gw}, ${gb})"
done
for k in $(seq 1 "$runs"); do
  echo "output run $k: zota $(zota_output) ms; gretl $(gretl_output "$work/O.inp" "$work/gdone.txt") ms"
done
for k in $(seq 1 "$runs"); do
  echo "stop run $k: zota $(zota_stop) ms"
done
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
