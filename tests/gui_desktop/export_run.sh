#!/bin/bash
# A report window's table exported as a user does it, under a private X server: a report shown
# with a window title opens that window; File > Export... shows the "Export Report" panel, a
# name typed into it with its first row (comma-separated) writes the file, whose lines hold
# the report's cells. Screenshots go to the work folder.
# Usage: with_xvfb.sh export_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
cd "$WORK"
start_zotapro
run_lines $'REPORT(ACT=DEF)\nREPORT(ATC=1) "alpha" 0.125 2\nREPORT(ATC=1) "beta" 7.5 3\nREPORT(ACT=SHOW,WINDOW="Bar Report")' 3
REPORT=$(wait_for_window '^Bar Report')
[ -n "$REPORT" ] || fail "no window titled Bar Report"
# export_to PATH: File > Export... on the report, PATH typed into the panel and taken.
export_to() {
  xdotool windowfocus --sync "$REPORT"
  choose alt+f e
  panel_takes 'Export Report' "$1"
}
# wait_for_file PATH PATTERN: PATH read again until a line matches PATTERN (10 s).
wait_for_file() {
  for _ in $(seq 100); do
    grep -Eq -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}
export_to "$WORK/report.csv"
wait_for_file report.csv '^"?alpha"?,0?\.125,2' || fail "report.csv lacks the alpha row: $(cat report.csv 2>/dev/null)"
grep -Eq '^"?beta"?,7\.5(00)?,3' report.csv || fail "report.csv lacks the beta row: $(cat report.csv)"
import -window root "$WORK/exported.png"
stop_zotapro
echo "PASS: report exported by File > Export..."
