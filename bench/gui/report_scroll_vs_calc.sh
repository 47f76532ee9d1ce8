#!/bin/bash
# A long report scrolled page by page: the report window (bench_report_scroll, each page
# repainted before the next) beside LibreOffice Calc on the same table as a CSV file, both
# on one private X server. Calc is sent the Page Down keys by xdotool at once and then a
# copy of the current cell; its time runs until that copy reaches the clipboard, so every
# key before it was handled (Calc may draw fewer pages than it is sent). Prints pages and
# rows per second for each, and the time each takes for the whole table (Calc's from its
# rows per second when its pages fall short of the end). The report window also opens its
# Reports item (to the first painted page). Optional: ROWS (default 100000), PAGES (default:
# the report window to the end, Calc as many pages). Not part of the tests.
set -e
cd "$(dirname "$0")/../.."
rows="${ROWS:-100000}"
pages="${PAGES:-}"
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
zota_need Xvfb xdotool xclip soffice
zota_build bench_report_scroll
bench="$PWD/build-rel/bench/bench_report_scroll"
work=$(mktemp -d)
calc="" xvfb=""
trap '[ -n "$calc" ] && kill $calc 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
# The bench's own table: a label and five numbers a row.
awk -v n="$rows" 'BEGIN { print "column 0,column 1,column 2,column 3,column 4,column 5";
  for (r = 0; r < n; r++) { printf "row %d", r; for (c = 1; c < 6; c++) printf ",%.2f", r * 1.25 + c; print "" } }' \
  >"$work/report.csv"
echo "load: $(uptime)"
QT_QPA_PLATFORM=xcb "$bench" "$rows" $pages 2>/dev/null | tee "$work/ours" | sed 's/^/report window: /'
# Calc gets as many Page Down keys as the report window took.
[ -n "$pages" ] || pages=$(awk '/pages/ { print $1; exit }' "$work/ours")

soffice -env:UserInstallation="file://$work/lo" --norestore --nologo --calc \
  --infilter="CSV:44,34,76,1" "$work/report.csv" >/dev/null 2>&1 &
calc=$!
window=""
for _ in $(seq 1 600); do
  window=$(xdotool search --onlyvisible --name "report.csv" 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "Calc showed no window"; exit 1; }
sleep 5  # the file is read and the first page drawn
xdotool windowsize "$window" 800 600 windowfocus --sync "$window" key --delay 0 ctrl+Home
sleep 1
echo -n "none" | xclip -selection clipboard
start=$(date +%s%N)
xdotool key --window "$window" --delay 0 --repeat "$pages" Next key --delay 0 ctrl+c
until [ "$(xclip -o -selection clipboard 2>/dev/null)" != "none" ]; do sleep 0.005; done
end=$(date +%s%N)
cell=$(xclip -o -selection clipboard 2>/dev/null | head -1)
xdotool getwindowgeometry "$window" | sed 's/^/calc /'
awk -v p="$pages" -v ns="$((end - start))" -v cell="$cell" -v n="$rows" 'BEGIN {
  split(cell, f, " "); s = ns / 1e9
  printf "calc: %d pages in %.3f s: %.0f pages/s, %.0f rows/s (at \"%s\"); the whole table at that rate: %.3f s\n",
    p, s, p / s, f[2] / s, cell, (f[2] > 0 ? n * s / f[2] : 0) }'
echo "load: $(uptime)"
