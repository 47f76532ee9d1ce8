#!/bin/bash
# The Data menu's calendar and import under a private X server, each menu opened by the mouse
# and the rest done by keys and clicks in the dialogs:
# - in a quarterly workspace, Data > Calendar... opens on the workspace's calendar, and OK as
#   it opens keeps the series on their dates;
# - Data > Import Data... of a workbook another program wrote shows its cells and dates in the
#   import dialog, and the text written reads its series on their dates;
# - Data > Import Data... of gretl's undated Grunfeld CSV, given an annual panel of 20 a firm
#   from 1935 with Set Target..., writes that calendar before DATA, and the run reads the
#   panel on its dates.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh import_calendars_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
DATA="$(cd "$(dirname "$0")/../data/datafiles" && pwd)"
EXAMPLES="$(cd "$(dirname "$0")/../../examples/data" && pwd)"
start_zotapro

# data_menu KEY: the program window's Data menu opened by a click on its title, its item KEY.
data_menu() {
  to_front "$WINDOW"
  xdotool key ctrl+End
  xdotool mousemove --window "$WINDOW" 196 10 click 1
  xdotool key "$1"
}

# Data > Calendar... in a quarterly workspace of two series.
run_lines $'CALENDAR(Q) 2000:1\nALLOCATE 2001:4\nSET Y = T\nSET Z = 2*T\nDISPLAY "MADE"' 4
wait_for_text '^MADE' 20 >/dev/null || fail "the workspace's program did not run"
data_menu c
CALENDAR=$(wait_for_window '^Calendar$' 10)
[ -n "$CALENDAR" ] || { import -window root "$WORK/no_calendar.png"; fail "Data > Calendar... opened no dialog"; }
wait_drawn "$CALENDAR"
import -window root "$WORK/calendar_opened.png"
to_front "$CALENDAR"
xdotool key Return
wait_closed "$CALENDAR" || fail "OK left the calendar dialog open"
to_front "$WINDOW"
TEXT=$(wait_for_text '^CALENDAR\(Q\) 2000:1$' 10 2) ||
  fail "OK on the calendar as it opened wrote no CALENDAR(Q) 2000:1: '$TEXT'"
run_lines $'\nPRINT / Y' 0
TEXT=$(wait_for_text '^ *2001:04 +8' 10) || fail "Y is no longer on its quarters: '$TEXT'"
printf '%s\n' "$TEXT" > "$WORK/calendar.txt"
grep -Eq '^ *2000:01 +1' "$WORK/calendar.txt" || fail "Y does not start at 2000:01: '$TEXT'"
import -window root "$WORK/calendar_kept.png"

# import_dialog FILE: Data > Import Data... of FILE (in the work folder) up to its import
# dialog, whose id is in DIALOG, drawn.
import_dialog() {
  data_menu i
  local panel try
  panel=$(wait_for_window '^Select Data File$' 10)
  [ -n "$panel" ] || { import -window root "$WORK/no_panel.png"; fail "Data > Import Data... opened no panel"; }
  to_front "$panel"
  xdotool type --delay 20 "$WORK/$1"
  # Return accepts the panel; one that only closed the name's completion list is given again.
  for try in 1 2 3; do
    xdotool key Return
    DIALOG=$(wait_for_window '^Import Data$' 4)
    [ -n "$DIALOG" ] && break
  done
  [ -n "$DIALOG" ] || { import -window root "$WORK/no_dialog.png"; fail "no Import Data dialog for $1"; }
  wait_drawn "$DIALOG"
}

# accept_names: every naming dialog accepted as proposed, until no new one comes.
accept_names() {
  local named=0 answered=" " w
  while :; do
    NAME=
    wait_until 3 'for w in $(xdotool search --onlyvisible --name "^Series Name\$" 2>/dev/null); do
        case "$answered" in *" $w "*) ;; *) NAME=$w; break ;; esac
      done; [ -n "$NAME" ]' || break
    xdotool windowfocus --sync "$NAME" key Return
    answered="$answered$NAME "
    named=$((named + 1))
    [ "$named" -lt 40 ] || fail "more naming dialogs than series"
  done
  [ "$named" -gt 0 ] || fail "no series was named"
  to_front "$WINDOW"
}

# A workbook of inline strings (the project's example, written by another program's writer),
# in a fresh (undated) workspace.
stop_zotapro
start_zotapro
cp "$EXAMPLES/usmacro.xlsx" "$WORK/"
import_dialog usmacro.xlsx
import -window root "$WORK/workbook_import.png"
to_front "$DIALOG"
xdotool key Return
accept_names
TEXT=$(wait_for_text '^DATA\(FORMAT=XLSX,ORG=COLUMNS\) 1959:01 2009:03 REALGDP REALCONS' 10) ||
  fail "no dated DATA line for the workbook: '$TEXT'"
printf '%s\n' "$TEXT" > "$WORK/workbook.txt"
grep -qx 'CALENDAR(Q) 1959:1' "$WORK/workbook.txt" || fail "no CALENDAR(Q) 1959:1 for the workbook: '$TEXT'"
grep -q 'NOLABELS\|DATEFORM' "$WORK/workbook.txt" && fail "the workbook's labels or dates were lost: '$TEXT'"
run_lines $'\nDISPLAY "WORKBOOK" REALGDP(1959:1) UNEMP(2009:3) %DATELABEL(%ALLOCEND())' 0
TEXT=$(wait_for_text '^WORKBOOK +2710\.34900 +9\.60000 +2009:03') || fail "the workbook's values are not at their dates: '$TEXT'"
grep -q '^##' <(printf '%s\n' "$TEXT") && fail "the workbook's read gave an error: '$TEXT'"

# An undated CSV given an annual panel with Set Target..., in a fresh (undated) workspace.
stop_zotapro
start_zotapro
cp "$DATA/gretl_grunfeld.csv" "$WORK/"
import_dialog gretl_grunfeld.csv
# Set Target..., then in the calendar dialog Annual, the year, Panel and the entries, where
# the dialogs lay them out.
xdotool mousemove --window "$DIALOG" 552 179 click 1
CALENDAR=$(wait_for_window '^Calendar$' 10)
[ -n "$CALENDAR" ] || { import -window root "$WORK/no_target_calendar.png"; fail "Set Target... opened no calendar dialog"; }
wait_drawn "$CALENDAR"
xdotool mousemove --window "$CALENDAR" 273 60 click 1
wait_drawn "$CALENDAR"
xdotool key ctrl+a
xdotool type --delay 30 1935
xdotool mousemove --window "$CALENDAR" 145 240 click 1
wait_drawn "$CALENDAR"
xdotool key ctrl+a
xdotool type --delay 30 20
import -window root "$WORK/panel_target.png"
xdotool key Return
wait_closed "$CALENDAR" || fail "OK left the target's calendar dialog open"
wait_drawn "$DIALOG"
import -window root "$WORK/panel_import.png"
to_front "$DIALOG"
xdotool key Return
accept_names
TEXT=$(wait_for_text '^DATA\(FORMAT=CSV,ORG=COLUMNS\) 1//1935:01 10//1954:01 FIRM YEAR INVEST VALUE KSTOCK$' 10) ||
  fail "no panel-dated DATA line: '$TEXT'"
printf '%s\n' "$TEXT" > "$WORK/panel.txt"
grep -B1 '^DATA(FORMAT=CSV' "$WORK/panel.txt" | grep -qx 'CALENDAR(PANELOBS=20,A) 1935:1' ||
  fail "no CALENDAR(PANELOBS=20,A) 1935:1 just before DATA: '$TEXT'"
run_lines $'\nDISPLAY "PANEL" INVEST(1//1935:1) INVEST(10//1954:1) %DATELABEL(%ALLOCEND())' 0
TEXT=$(wait_for_text '^PANEL +317\.60001 +5\.12000 +10//1954:01') || fail "the panel's values are not at their dates: '$TEXT'"
grep -q '^##' <(printf '%s\n' "$TEXT") && fail "the panel's read gave an error: '$TEXT'"
import -window root "$WORK/panel_end.png"
stop_zotapro
echo "PASS: the calendar dialog on the workspace's calendar; a workbook and an undated panel read on their dates"
