#!/bin/bash
# The import wizard's scan of a CSV file of ROWS rows and 5 columns up to its import dialog
# (bench_import_wizard), beside LibreOffice Calc opening the same file up to its text-import
# dialog, both on one private X server. Each is timed from its start until its dialog's
# window is on the screen (found by xdotool); the wizard also prints its own time from the
# start of the scan. Optional: ROWS (default 1000000). Not part of the tests.
set -e
cd "$(dirname "$0")/../.."
rows="${ROWS:-1000000}"
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
zota_need Xvfb xdotool soffice
zota_build bench_import_wizard
bench="$PWD/build-rel/bench/bench_import_wizard"
work=$(mktemp -d)
calc="" xvfb="" wizard=""
trap '[ -n "$calc" ] && kill $calc 2>/dev/null; [ -n "$wizard" ] && kill $wizard 2>/dev/null;
  [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
# Monthly dates and five numbers a row.
awk -v n="$rows" 'BEGIN { print "date,a,b,c,d,e";
  for (r = 0; r < n; r++) { printf "%d-%02d", 1000 + int(r / 12), r % 12 + 1;
    for (c = 1; c < 6; c++) printf ",%.2f", r * 1.25 + c; print "" } }' >"$work/data.csv"
echo "file: $rows rows, $(du -h "$work/data.csv" | cut -f1)"
echo "load: $(uptime)"

# waits_for NAME: seconds until a visible window whose title holds NAME is found.
waits_for() {
  local start=$1 name=$2
  for _ in $(seq 1 3000); do
    if xdotool search --onlyvisible --name "$name" >/dev/null 2>&1; then
      awk -v ns="$(($(date +%s%N) - start))" 'BEGIN { printf "%.3f", ns / 1e9 }'
      return 0
    fi
    sleep 0.01
  done
  echo "none"
  return 1
}

start=$(date +%s%N)
HOLD_MS=3000 QT_QPA_PLATFORM=xcb "$bench" "$work/data.csv" >"$work/wizard.out" 2>/dev/null &
wizard=$!
seen=$(waits_for "$start" "Import Data") || true
wait $wizard || true
wizard=""
echo "import wizard: start to its import dialog: $seen s ($(cat "$work/wizard.out"))"

# Calc's profile is made before it is timed.
soffice -env:UserInstallation="file://$work/lo" --headless --terminate_after_init >/dev/null 2>&1 || true
start=$(date +%s%N)
soffice -env:UserInstallation="file://$work/lo" --norestore --nologo --calc "$work/data.csv" >/dev/null 2>&1 &
calc=$!
seen=$(waits_for "$start" "Text Import") || true
echo "calc: start to its text-import dialog: $seen s"
echo "load: $(uptime)"
