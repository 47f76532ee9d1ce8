#!/bin/bash
# The linear regression wizard opening after a LINREG on 500 regressors (1000 entries),
# beside gretl's OLS dialog on a data set of the same shape, both under one private X server
# in one run, timed from outside with xdotool: from the key that picks the menu entry (the
# menu already open) to the dialog mapped. The wizard's time includes the copy of the
# workspace and of the last regression taken from the interpreter.
# Optional: WIZARD_RUNS (default 5). Needs Xvfb, xdotool, gretl (gretl_x11, gretlcli).
# Builds in Release first; not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
. bench/support/gretl_gui.bash
zota_build zotapro zota_gui
zotapro="$PWD/build-rel/bin/zotapro"
runs="${WIZARD_RUNS:-5}"
zota_need Xvfb xdotool gretl_x11 gretlcli
work=$(mktemp -d)
chmod 755 "$work"
xvfb=""
app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
gretl_prepare
mkdir -p "$work/zota/config/zota" "$work/zota/runtime"
chmod 700 "$work/zota/runtime"
: >"$work/zota/config/zota/zotapro.conf"

# The same shape for both: y on a constant and x1..x500, 1000 observations.
/usr/bin/python3 - "$work" <<'PY'
import random, sys
w = sys.argv[1]
random.seed(1)
n, k = 1000, 500
with open(w + "/d.csv", "w") as f:
    f.write(",".join(["y"] + ["x%d" % i for i in range(1, k + 1)]) + "\n")
    for _ in range(n):
        xs = [random.gauss(0, 1) for _ in range(k)]
        f.write(",".join("%.6f" % v for v in [sum(xs[:5]) + random.gauss(0, 1)] + xs) + "\n")
with open(w + "/R.zpf", "w") as f:
    f.write("CALENDAR(I)\nALLOCATE %d\nSEED 1\n" % n)
    for i in range(1, k + 1):
        f.write("SET X%d = %%RAN(1.0)\n" % i)
    f.write("SET Y = X1+X2+X3+X4+X5+%RAN(1.0)\nLINREG(NOPRINT) Y\n# CONSTANT")
    for i in range(1, k + 1):
        f.write(" $\n X%d" % i if i % 20 == 1 else " X%d" % i)
    f.write("\nOPEN COPY %s/zdone.txt\nDISPLAY(UNIT=COPY) \"done\"\nCLOSE COPY\n" % w)
PY
printf 'open %s/d.csv --quiet\nstore %s/d.gdt\n' "$work" "$work" >"$work/s.inp"
gretlcli -b "$work/s.inp" >/dev/null
chmod 644 "$work"/*.zpf "$work"/*.csv "$work"/*.gdt "$work"/*.inp

# ms from "l" in the open Statistics menu to the wizard mapped, the program already run.
zota_wizard() {
  local window start ms=()
  env HOME="$work/zota" XDG_CONFIG_HOME="$work/zota/config" XDG_RUNTIME_DIR="$work/zota/runtime" \
    "$zotapro" "$work/R.zpf" >"$work/zotapro.log" 2>&1 &
  app=$!
  until window=$(xdotool search --onlyvisible --name 'R\.zpf' 2>/dev/null | head -1) && [ -n "$window" ]; do
    kill -0 $app 2>/dev/null || { echo "zotapro ended:" >&2; cat "$work/zotapro.log" >&2; exit 1; }
    sleep 0.02
  done
  sleep 1
  xdotool windowfocus "$window" key ctrl+a
  sleep 0.3
  xdotool key Return
  until [ -s "$work/zdone.txt" ]; do sleep 0.02; done
  sleep 1
  for _ in $(seq "$runs"); do
    xdotool key alt+s
    sleep 0.5
    start=$(date +%s%N)
    xdotool key l
    until xdotool search --onlyvisible --name '^Linear Regressions$' >/dev/null 2>&1; do sleep 0.002; done
    ms+=($(( ($(date +%s%N) - start) / 1000000 )))
    sleep 0.3
    xdotool key Escape
    while xdotool search --onlyvisible --name '^Linear Regressions$' >/dev/null 2>&1; do sleep 0.02; done
    sleep 0.3
  done
  echo "${ms[*]}"
  kill -TERM $app 2>/dev/null || true
  for _ in $(seq 10); do kill -0 $app 2>/dev/null || break; sleep 0.1; done
  kill -KILL $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  app=""
}

# ms from "o" in the open Model menu to gretl's OLS dialog mapped. Its dialog takes no
# Escape, so each run is a gretl of its own.
gretl_dialog() {
  local id start waited ms=()
  for _ in $(seq "$runs"); do
    gretl_start "$work/d.gdt"
    waited=0
    until id=$(xdotool search --onlyvisible --name '^gretl$' 2>/dev/null | head -1) && [ -n "$id" ]; do
      sleep 0.05
      waited=$((waited + 1))
      [ $waited -le 400 ] || { echo "no gretl window within 20 s" >&2; exit 1; }
    done
    sleep 2
    xdotool windowfocus "$id"
    sleep 0.3
    xdotool key alt+m
    sleep 0.5
    start=$(date +%s%N)
    xdotool key o
    until xdotool search --onlyvisible --name 'specify model' >/dev/null 2>&1; do sleep 0.002; done
    ms+=($(( ($(date +%s%N) - start) / 1000000 )))
    sleep 0.3
    gretl_stop
  done
  echo "${ms[*]}"
}

median() { tr ' ' '\n' | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
z=$(zota_wizard)
g=$(gretl_dialog)
echo "zota regression wizard after LINREG on 500 regressors: $z ms (median $(echo "$z" | median))"
echo "gretl OLS dialog on 500 regressors: $g ms (median $(echo "$g" | median))"
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
