#!/bin/bash
# Opening a big native data file in the data-file editor and copying the last entry of its
# first series' editor, beside LibreOffice Calc and gretl's desktop program opening the same data
# as CSV, all on one private X server. Two files: one series of 10^6 entries, and 1,000
# series of 1,000 entries. The editor's and Calc's times run from the start of the program
# until a copy of the last cell reaches the clipboard (so the file was read and the editor
# opened on the first series); gretl's until its main window shows. Optional:
# LONG (default 1000000), WIDE (series, default 1000). Not part of the tests.
set -e
cd "$(dirname "$0")/.."
long="${LONG:-1000000}"
wide="${WIDE:-1000}"
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
zota_need Xvfb xdotool xclip soffice gretl
zota_build zotadata zotapro
zotadata="$PWD/build-rel/bin/zotadata"
zotapro="$PWD/build-rel/bin/zotapro"
work=$(mktemp -d)
app="" xvfb=""
# Each program runs in a session of its own, so that its helpers (Calc's launcher starts
# another process) end with it.
stop_app() {
  if [ -n "$app" ]; then
    kill -9 -- "-$app" 2>/dev/null || true
    wait "$app" 2>/dev/null || true
  fi
  app=""
}
trap 'stop_app; [ -n "$xvfb" ] && { kill "$xvfb" 2>/dev/null || true; }; rm -rf "$work"' EXIT
cd "$work"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p config runtime && chmod 700 runtime

# The data: entry t of series j is t + j / 1000, as CSV for the peers and as native files
# written by a batch run from the same CSV.
awk -v n="$long" 'BEGIN { print "X"; for (t = 1; t <= n; t++) printf "%.3f\n", t }' > long.csv
awk -v n="$wide" 'BEGIN { for (j = 1; j <= n; j++) printf "%sS%04d", (j > 1 ? "," : ""), j; print "";
  for (t = 1; t <= 1000; t++) { for (j = 1; j <= n; j++) printf "%s%.3f", (j > 1 ? "," : ""), t + j / 1000; print "" } }' > wide.csv
for name in long wide; do
  printf 'ALLOCATE %d\nOPEN DATA %s.csv\nDATA(FORMAT=CSV,ORG=COL)\nOPEN COPY %s.zot\nCOPY(FORMAT=ZOTA)\nCLOSE COPY\n' \
    "$([ $name = long ] && echo "$long" || echo 1000)" "$name" "$name" > "make_$name.zpf"
  "$zotapro" RUN "make_$name.zpf" >/dev/null 2>&1 || { echo "the batch run made no $name.zot"; exit 1; }
done
zota_start_xvfb
echo "load: $(uptime)"

now() { date +%s%N; }
# Waits for a visible window of the name (of the process when given); prints its id.
window_named() {
  local found
  for _ in $(seq 1 1200); do
    if [ -n "${2:-}" ]; then
      found=$(xdotool search --all --onlyvisible --pid "$2" --name "$1" 2>/dev/null | head -1)
    else
      found=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    fi
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.05
  done
}
# Sends the keys, then waits until the clipboard holds something other than "none".
keys_until_copied() {
  echo -n "none" | xclip -selection clipboard
  xdotool key --delay 30 "$@"
  for _ in $(seq 1 2000); do
    [ "$(xclip -o -selection clipboard 2>/dev/null)" != "none" ] && return
    sleep 0.01
  done
}
report() { awk -v what="$1" -v ns="$2" -v got="$3" 'BEGIN { printf "%-34s %8.3f s  (copied \"%s\")\n", what, ns / 1e9, got }'; }

for name in long wide; do
  # The editor: the file's window, a click on the first series, Ctrl+E (its editor), then in
  # the editor End (the last entry) and Copy: that one cell, as Calc copies its last cell.
  # There is no window manager: each window is given the keyboard by hand.
  start=$(now)
  setsid "$zotadata" "$work/$name.zot" >/dev/null 2>&1 &
  app=$!
  w=$(window_named "$name\\.zot" $app)
  [ -n "$w" ] || { echo "zotadata showed no window for $name.zot"; exit 1; }
  xdotool windowfocus --sync "$w" mousemove --window "$w" 40 82 click 1 key ctrl+e
  e=$(window_named "^Series Edit" $app)
  [ -n "$e" ] || { echo "zotadata opened no editor for $name.zot"; exit 1; }
  xdotool windowfocus --sync "$e" sleep 0.1
  keys_until_copied End ctrl+c
  end=$(now)
  report "zotadata $name.zot" $((end - start)) "$(xclip -o -selection clipboard | tail -1 | tr '\t' ' ' | awk '{ print $NF }')"
  stop_app

  # Calc: the CSV, Ctrl+End (the last cell), Ctrl+C.
  start=$(now)
  setsid soffice -env:UserInstallation="file://$work/lo" --norestore --nologo --calc \
    --infilter="CSV:44,34,76,1" "$work/$name.csv" >/dev/null 2>&1 &
  app=$!
  w=$(window_named "$name.csv")
  [ -n "$w" ] || { echo "Calc showed no window for $name.csv"; exit 1; }
  xdotool windowfocus --sync "$w"
  keys_until_copied ctrl+End ctrl+c
  end=$(now)
  report "calc $name.csv" $((end - start)) "$(xclip -o -selection clipboard | tail -1)"
  stop_app
  sleep 1

  # gretl: the CSV opened from the command line, until its main window names the data set.
  start=$(now)
  setsid gretl "$work/$name.csv" >/dev/null 2>&1 &
  app=$!
  w=$(window_named "gretl" $app)
  end=$(now)
  [ -n "$w" ] && report "gretl $name.csv (main window)" $((end - start)) "-" || echo "gretl showed no window for $name.csv"
  stop_app
done
echo "load: $(uptime)"
