#!/bin/bash
# An N x N matrix (default 1000) in an editable matrix window (bench_medit_scroll: opened,
# painted, a jump to the last cell, then paged to the last row and the last column) beside
# LibreOffice Calc on the same numbers as a CSV file, both on one private X server. Calc's
# time runs from the start of the program until a copy of the last cell, taken after
# Ctrl+End, reaches the clipboard: it includes reading the file. Not part of the tests.
set -e
cd "$(dirname "$0")/../.."
n="${N:-1000}"
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
zota_need Xvfb xdotool xclip soffice
zota_build bench_medit_scroll
bench="$PWD/build-rel/bench/bench_medit_scroll"
work=$(mktemp -d)
calc="" xvfb=""
trap '[ -n "$calc" ] && kill $calc 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
# The bench's own numbers: cell (r, c) of the window holds (c * n + r) / 4.
awk -v n="$n" 'BEGIN { for (r = 0; r < n; r++) { line = ""
  for (c = 0; c < n; c++) line = line (c ? "," : "") (c * n + r) * 0.25; print line } }' >"$work/matrix.csv"
echo "load: $(uptime)"
QT_QPA_PLATFORM=xcb "$bench" "$n" 2>/dev/null | sed 's/^/matrix window: /'

echo -n "none" | xclip -selection clipboard
start=$(date +%s%N)
soffice -env:UserInstallation="file://$work/lo" --norestore --nologo --calc \
  --infilter="CSV:44,34,76,1" "$work/matrix.csv" >/dev/null 2>&1 &
calc=$!
window=""
for _ in $(seq 1 1200); do
  window=$(xdotool search --onlyvisible --name "matrix.csv" 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.05
done
[ -n "$window" ] || { echo "Calc showed no window"; exit 1; }
xdotool windowsize "$window" 800 600 windowfocus --sync "$window" key --delay 0 ctrl+End key --delay 0 ctrl+c
until [ "$(xclip -o -selection clipboard 2>/dev/null)" != "none" ]; do sleep 0.005; done
end=$(date +%s%N)
cell=$(xclip -o -selection clipboard 2>/dev/null | head -1)
awk -v ns="$((end - start))" -v cell="$cell" -v n="$n" 'BEGIN {
  printf "calc: %d x %d opened and at its last cell (%s) in %.1f ms\n", n, n, cell, ns / 1e6 }'
echo "load: $(uptime)"
