#!/bin/bash
# Data > Import Data... under a private X server, as a newcomer brings a CSV in: the file typed
# into the panel (which opens on its first row), the import dialog accepted as it opens, each
# series' name accepted, each file in a fresh (undated) workspace. The files carry their dates
# in their first column, as gretl exports them (1949M01, 1950Q1) and as R writes ISO days
# (1950-01-01): the text written reads them as CSV on
# the file's calendar, skips the date column, and its run gives the dated values.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh import_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/menu_dialog.sh"
DATA="$(cd "$(dirname "$0")/../data/datafiles" && pwd)"
start_zotapro

# import_file FILE NAME: the wizard run on the file, the screenshots named NAME.
import_file() {
  cp "$DATA/$1" "$WORK/$1"
  menu_dialog d i '^Select Data File$' "Select Data File panel"
  import -window root "$WORK/${2}_panel.png"
  xdotool type --delay 20 "$WORK/$1"
  # Return accepts the panel; one that only closed the name's completion list is given again.
  local try
  for try in 1 2 3; do
    xdotool key Return
    DIALOG=$(wait_for_window '^Import Data$' 4)
    [ -n "$DIALOG" ] && break
  done
  [ -n "$DIALOG" ] || { import -window root "$WORK/${2}_no_dialog.png"; fail "no Import Data dialog for $1 within 12 s"; }
  xdotool windowfocus --sync "$DIALOG"
  import -window root "$WORK/${2}_import.png"
  xdotool key Return
  # One naming dialog a series, each accepted as proposed, until no new one comes (one that
  # was answered may still be listed while it goes away).
  local named=0 answered=" " w
  while :; do
    NAME=
    wait_until 3 'for w in $(xdotool search --onlyvisible --name "^Series Name\$" 2>/dev/null); do
        case "$answered" in *" $w "*) ;; *) NAME=$w; break ;; esac
      done; [ -n "$NAME" ]' || break
    [ "$named" -eq 0 ] && import -window root "$WORK/${2}_name.png"
    xdotool windowfocus --sync "$NAME" key Return
    answered="$answered$NAME "
    named=$((named + 1))
    [ "$named" -lt 40 ] || fail "more naming dialogs than series in $1"
  done
  [ "$named" -gt 0 ] || fail "no series was named for $1"
  xdotool windowfocus --sync "$WINDOW"
}

import_file gretl_monthly_labels.csv monthly
TEXT=$(wait_for_text '^DATA\(FORMAT=CSV,ORG=COLUMNS\) 1949:01 1960:12 G LG$') ||
  fail "no dated CSV DATA line for the monthly labels: '$TEXT'"
printf '%s\n' "$TEXT" > "$WORK/monthly.txt"
grep -qx 'CALENDAR(M) 1949:1' "$WORK/monthly.txt" || fail "no CALENDAR(M) 1949:1 before DATA: '$TEXT'"
grep -q '^##' "$WORK/monthly.txt" && fail "the wizard's text gave an error: '$TEXT'"
run_lines $'\nDISPLAY "MONTHLY" G(1949:2) G(1960:12) %DATELABEL(%ALLOCEND())' 0
TEXT=$(wait_for_text '^MONTHLY +118\.00000 +432\.00000 +1960:12') ||
  fail "the monthly values are not at their dates: '$TEXT'"

# quarterly FILE NAME: in a fresh workspace, undated again, the quarterly file read on its
# calendar with its date column skipped.
quarterly() {
  stop_zotapro
  start_zotapro
  import_file "$1" "$2"
  TEXT=$(wait_for_text '^DATA\(FORMAT=CSV,ORG=COLUMNS\) 1950:01 2000:04 REALGDP') ||
    fail "no dated CSV DATA line for $1: '$TEXT'"
  printf '%s\n' "$TEXT" > "$WORK/$2.txt"
  grep -qx 'CALENDAR(Q) 1950:1' "$WORK/$2.txt" || fail "no CALENDAR(Q) 1950:1 before DATA for $1: '$TEXT'"
  grep -qi 'obs' <(grep -A2 '^DATA(FORMAT=CSV' "$WORK/$2.txt") && fail "the date column of $1 was read as a series: '$TEXT'"
  run_lines $'\nDISPLAY "QUARTERLY" REALGDP(1951:1) UNEMP(2000:4) %DATELABEL(%ALLOCEND())' 0
  TEXT=$(wait_for_text '^QUARTERLY +1773\.50000 +4\.00000 +2000:04') ||
    fail "the values of $1 are not at their dates: '$TEXT'"
  grep -q '^##' <(printf '%s\n' "$TEXT") && fail "an error in the run of $1: '$TEXT'"
  import -window root "$WORK/${2}_end.png"
}
quarterly gretl_quarterly_labels.csv quarter_labels
quarterly r_quarterly_iso_dates.csv iso_days
stop_zotapro
echo "import wizard run: month and quarter labels and ISO days read as CSV on the file's calendar, values at their dates"
