#!/bin/bash
# The data windows (bench_data_window) beside LibreOffice Calc and gretl's program on the same
# numbers as CSV files, all on one private X server in one run:
#  - a series of N entries (default 10^6): ours from asking (Return on its row in the list of
#    its data file) to the editor's first page painted, then End to the last entry's page
#    painted; Calc from its start until a copy of the last cell, taken after Ctrl+End, reaches
#    the clipboard (reading the file included); gretl from its start to its series list
#    (the questions it asks about a CSV file answered at once), then Data > Edit values to
#    its spreadsheet window mapped;
#  - a file of K series (default 10^4, 20 entries each): ours from the Open to the list's
#    first page painted; Calc until a copy of its first cell reaches the clipboard; gretl
#    from its start to its series list;
#  - the desktop program itself on both files, timed from outside like the others: from its
#    start to the file's window mapped, and for the long series Down, Return to the editor's
#    window mapped.
# Optional: N, K. Needs Xvfb, xdotool, xclip, soffice, gretl_x11. Not part of the tests.
set -e
cd "$(dirname "$0")/../.."
n="${N:-1000000}"
k="${K:-10000}"
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
. bench/support/gretl_gui.bash
zota_need Xvfb xdotool xclip soffice gretl_x11
zota_build bench_data_window zotapro zota_gui
zotapro="$PWD/build-rel/bin/zotapro"
bench="$PWD/build-rel/bench/bench_data_window"
work=$(mktemp -d)
chmod 755 "$work"
calc="" xvfb="" pid="" app=""
trap '[ -n "$app" ] && kill $app 2>/dev/null; [ -n "$pid" ] && gretl_stop; [ -n "$calc" ] && kill $calc 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
gretl_prepare
mkdir -p "$work/zota/config/zota" "$work/zota/runtime"
chmod 700 "$work/zota/runtime"

# The bench's own numbers: X[t] = t / 4; Sj[t] = j + t / 2, t from 1.
"$bench" make "$work/long.zot" "$n" "$work/wide.zot" "$k" 2>/dev/null
awk -v n="$n" 'BEGIN { OFMT = "%.12g"; print "X"; for (t = 1; t <= n; t++) print t / 4 }' >"$work/long.csv"
awk -v k="$k" 'BEGIN { OFMT = "%.12g"; line = "S1"; for (j = 2; j <= k; j++) line = line ",S" j; print line
  for (t = 1; t <= 20; t++) { line = 1 + t / 2; for (j = 2; j <= k; j++) line = line "," (j + t / 2); print line } }' \
  >"$work/wide.csv"
chmod 644 "$work"/*.csv

echo "load: $(uptime)"
QT_QPA_PLATFORM=xcb "$bench" "$work/long.zot" "$work/wide.zot" 2>/dev/null

# zota_open FILE: ms (in ms) from the desktop program's start to FILE's window mapped (in
# window); the program stays up (app).
zota_open() {
  local start name
  name=$(echo "$1" | sed 's/\./\\./g')
  start=$(date +%s%N)
  env HOME="$work/zota" XDG_CONFIG_HOME="$work/zota/config" XDG_RUNTIME_DIR="$work/zota/runtime" \
    "$zotapro" "$work/$1" >"$work/zotapro.log" 2>&1 &
  app=$!
  until window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null); do
    kill -0 $app 2>/dev/null || { echo "zotapro ended before its window showed:"; cat "$work/zotapro.log"; exit 1; }
    sleep 0.002
  done
  ms=$((($(date +%s%N) - start) / 1000000))
}
# Nothing was changed in the windows, so the program ends without asking.
zota_end() {
  kill -TERM $app 2>/dev/null || true
  wait $app 2>/dev/null || true
  app=""
}
zota_open wide.zot
echo "desktop program: $k series, start to the file's window mapped in $ms ms"
zota_end
zota_open long.zot
sleep 0.5
xdotool windowfocus --sync "$window" key Down
sleep 0.3
start=$(date +%s%N)
xdotool key Return
until xdotool search --onlyvisible --name '^Series Edit: X' >/dev/null 2>&1; do sleep 0.002; done
echo "desktop program: $n entries, start to the file's window mapped in $ms ms; Return to the editor's window mapped in $((($(date +%s%N) - start) / 1000000)) ms"
zota_end

# calc_copy FILE KEYS...: ms (in ms) from Calc's start to the cell copied after KEYS reaching
# the clipboard; the cell's text in cell.
calc_copy() {
  local file=$1 start end window=""
  shift
  echo -n "none" | xclip -selection clipboard
  start=$(date +%s%N)
  soffice -env:UserInstallation="file://$work/lo" --norestore --nologo --calc \
    --infilter="CSV:44,34,76,1" "$work/$file" >/dev/null 2>&1 &
  calc=$!
  for _ in $(seq 1 2400); do
    window=$(xdotool search --onlyvisible --name "$file" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || { echo "Calc showed no window"; exit 1; }
  xdotool windowsize "$window" 800 600 windowfocus --sync "$window" key --delay 0 "$@" key --delay 0 ctrl+c
  until [ "$(xclip -o -selection clipboard 2>/dev/null)" != "none" ]; do sleep 0.005; done
  end=$(date +%s%N)
  cell=$(xclip -o -selection clipboard 2>/dev/null | head -1)
  kill $calc 2>/dev/null || true
  wait $calc 2>/dev/null || true
  calc=""
  ms=$(((end - start) / 1000000))
}
calc_copy long.csv ctrl+End
echo "calc: $n entries opened and at the last cell ($cell) in $ms ms"
calc_copy wide.csv ctrl+Home
echo "calc: $k columns opened, first cell copied ($cell) in $ms ms"

# gretl_list FILE: ms (in ms) from gretl's start to its series list of FILE; a lone column is
# taken as a series, not as dates, and the data are left undated. gretl stays up.
gretl_list() {
  local start question
  start=$(date +%s%N)
  gretl_start "$work/$1"
  until question=$(xdotool search --onlyvisible --name '^gretl: open data$' 2>/dev/null); do
    if [ "$(xdotool search --onlyvisible --name '^gretl$' 2>/dev/null | wc -l)" -ge 2 ]; then
      xdotool windowfocus --sync "$(xdotool search --onlyvisible --name '^gretl$' | tail -1)" key Return 2>/dev/null || true
    fi
    sleep 0.005
  done
  until xdotool windowfocus --sync "$question" key Escape 2>/dev/null; do sleep 0.005; done
  while xdotool search --onlyvisible --name '^gretl: open data$' >/dev/null 2>&1; do sleep 0.005; done
  ms=$((($(date +%s%N) - start) / 1000000))
}
gretl_list wide.csv
echo "gretl: $k series opened, series list shown in $ms ms"
gretl_stop
pid=""
gretl_list long.csv
main=$(xdotool search --onlyvisible --name '^gretl$' | head -1)
log=$(xdotool search --onlyvisible --name '^gretl: import CSV data$' 2>/dev/null || true)
[ -n "$log" ] && xdotool windowclose "$log" 2>/dev/null
xdotool windowfocus --sync "$main" key --delay 0 F10 Right Right
until [ "$(xdotool search --onlyvisible --name . 2>/dev/null | wc -l)" -gt 1 ]; do sleep 0.005; done
sleep 0.3
start=$(date +%s%N)
xdotool key Down Down Down Down Down Return
until sheet=$(xdotool search --onlyvisible --name '^gretl: edit data' 2>/dev/null); do sleep 0.005; done
edit=$((($(date +%s%N) - start) / 1000000))
echo "gretl: $n entries opened, series list shown in $ms ms; Edit values to its window mapped in $edit ms"
[ -z "$SHOT" ] || { sleep 1; import -window root "$SHOT"; }  # SHOT=FILE.png: the screen then
echo "gretl: its spreadsheet gives no copy of a cell to the clipboard, so Ctrl+End there is not timed"
gretl_stop
pid=""
echo "load: $(uptime)"
