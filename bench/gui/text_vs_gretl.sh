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
. bench/support/gretl_gui.bash
zota_build bench_text_open
bench="$PWD/build-rel/bench/bench_text_open"
runs="${TEXT_RUNS:-3}"
zota_need Xvfb xdotool gretl_x11
work=$(mktemp -d)
chmod 755 "$work"
xvfb=""
trap '[ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
gretl_prepare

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
  theirs=$(gretl_output "$work/O.inp" "$work/done.txt")
  echo "output run $k: zota ${ours}; gretl ${theirs} ms"
done
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
