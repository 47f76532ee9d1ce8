#!/bin/bash
# Text windows beside gretl's, in one run on the same files:
#  - open a 10^5-line script and colour it: bench_text_open (offscreen, in process, every line
#    coloured) beside gretl's script editor (from its start to the editor window mapped with
#    the file, less the same with a one-line file: gretl's own start-up), polled by xdotool on
#    a private X server;
#  - 10^5 output lines: bench_text_open output (a worker writing into a buffering window, one
#    "Output" step) beside gretl running a loop of 10^5 printf lines from its editor (Ctrl+R
#    to the file the script writes after its last line).
# Optional: TEXT_RUNS (default 3). Needs Xvfb, xdotool and gretl (gretl_x11). Builds in
# Release first; not part of the tests.
set -e
cd "$(dirname "$0")/../.."
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
zota_build bench_text_open
bench="$PWD/build-rel/bench/bench_text_open"
runs="${TEXT_RUNS:-3}"
zota_need Xvfb xdotool gretl_x11
work=$(mktemp -d)
chmod 755 "$work"
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
mkdir -p "$work/gretl"
chmod 777 "$work" "$work/gretl"
# gretl asks first when it runs as root: it runs as nobody then.
as_gretl_user=""
[ "$(id -u)" -eq 0 ] && as_gretl_user="runuser -u nobody --"

/usr/bin/python3 - "$work/P.inp" <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(100000):
        k = i % 5
        if k == 0: f.write("# note %d with some words\n" % i)
        elif k == 1: f.write("series x%d = log(y) + %d * 0.5\n" % (i % 50, i))
        elif k == 2: f.write('printf "value %%g\\n", %d\n' % i)
        elif k == 3: f.write("ols y const x%d --quiet\n" % (i % 50))
        else: f.write("scalar s = %d\n" % i)
PY
echo 'scalar s = 1' >"$work/one.inp"
cat >"$work/O.inp" <<EOF
loop i=1..100000 --quiet
  printf "output line %d\n", i
endloop
outfile --write "$work/done.txt"
print "done"
end outfile
EOF
chmod 644 "$work"/*.inp

# Each start has a home of its own, and the program itself (not the runuser around it) is
# ended and waited for: a gretl still running makes the next one ask "Start a new gretl
# instance?".
starts=0
gretl_start() {
  starts=$((starts + 1))
  mkdir -p "$work/gretl/$starts"
  chmod 777 "$work/gretl/$starts"
  $as_gretl_user env DISPLAY="$DISPLAY" HOME="$work/gretl/$starts" gretl_x11 "$1" >/dev/null 2>&1 &
  pid=$!
}
gretl_stop() {
  local program
  program=$(pgrep -n -x gretl_x11 -P "$pid" 2>/dev/null || true)
  [ -z "$program" ] && program=$pid
  kill -TERM "$program" 2>/dev/null || true
  while kill -0 "$program" 2>/dev/null; do sleep 0.05; done
  wait $pid 2>/dev/null || true
  while xdotool search --onlyvisible --name "^gretl" >/dev/null 2>&1; do sleep 0.05; done
}
# ms from gretl's start to its script editor mapped with the file.
gretl_open() {
  local start
  start=$(date +%s%N)
  gretl_start "$1"
  until xdotool search --onlyvisible --name "script editor" >/dev/null 2>&1; do sleep 0.002; done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  gretl_stop
}
# ms from Ctrl+R in the editor to the file the script writes after its last output line.
gretl_output() {
  local id start
  rm -f "$work/done.txt"
  gretl_start "$work/O.inp"
  until id=$(xdotool search --onlyvisible --name "script editor" 2>/dev/null); do sleep 0.05; done
  sleep 1
  xdotool windowfocus "$id"
  sleep 0.3
  start=$(date +%s%N)
  xdotool key ctrl+r
  until [ -s "$work/done.txt" ]; do sleep 0.005; done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  gretl_stop
}

echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "file: $(wc -l <"$work/P.inp") lines, $(wc -c <"$work/P.inp") bytes"
gretl_open "$work/one.inp" >/dev/null  # libraries into the page cache
for k in $(seq 1 "$runs"); do
  ours=$("$bench" open "$work/P.inp")
  whole=$(gretl_open "$work/P.inp")
  base=$(gretl_open "$work/one.inp")
  echo "open run $k: zota ${ours}; gretl $((whole - base)) ms (${whole} with the file, ${base} with one line)"
done
for k in $(seq 1 "$runs"); do
  ours=$("$bench" output 100000)
  theirs=$(gretl_output)
  echo "output run $k: zota ${ours}; gretl ${theirs} ms"
done
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
