#!/bin/bash
# A report window's table exported as a user does it, under a private X server: a report shown
# with a window title opens that window; File > Export... shows the "Export Report" panel, a
# name typed into it with its first row (comma-separated) writes the file, whose lines hold
# the report's cells; each other type chosen from the panel's pop-up writes a file that
# another program's reader reads back with the same cells. Screenshots go to the work folder.
# Usage: with_xvfb.sh export_run.sh ZOTAPRO WORK
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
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

# Each other type of the panel's pop-up, chosen by its row (the pop-up 310,362 into the
# panel, its rows in the export's order), written and read back by another program.
export_as() {
  local panel
  xdotool windowfocus --sync "$REPORT"
  choose alt+f e
  panel=$(wait_for_window '^Export Report$')
  [ -n "$panel" ] || fail "no Export Report panel"
  xdotool windowfocus --sync "$panel"
  local before
  before=$(visible_windows)
  xdotool mousemove --window "$panel" 310 362 click 1
  wait_for_popup "$before" || fail "the panel's type pop-up did not open"
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key Return
  wait_for_popup_gone "$before" || fail "the panel's type pop-up stayed open"
  xdotool mousemove --window "$panel" 310 332 click 1
  panel_takes 'Export Report' "$2"
}
FILES=(report.csv)
while read -r -u 3 row file; do
  export_as "$row" "$WORK/$file"
  for _ in $(seq 100); do [ -s "$file" ] && break; sleep 0.1; done
  [ -s "$file" ] || fail "the export wrote no $file"
  FILES+=("$file")
done 3<<'TYPES'
1 report.tsv
2 report.html
3 report.xls
4 report.xlsx
5 report.wks
6 report.xml
7 report.tex
8 report.dbf
9 report.dif
10 report.rtf
TYPES
/usr/bin/python3 "$HERE/read_tables.py" "${FILES[@]}" > read_back.txt 2>&1 ||
  fail "the exports did not read back: $(tail -3 read_back.txt)"
for file in "${FILES[@]}"; do
  grep -qx "$file alpha 0.125 2 ; beta 7.5 3" read_back.txt ||
    fail "$file reads back as: $(grep "^$file" read_back.txt)"
done
stop_zotapro
echo "PASS: report exported by File > Export... to each offered type, read back"
