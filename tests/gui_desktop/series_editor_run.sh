#!/bin/bash
# The workspace series editor as a user drives it, under a private X server: a program makes
# X = 1, 4, 9 ... 64 (annual, 2001-2008); a double click on X in View > List of Series opens
# "Series Edit: X", where
# - Ctrl+F finds 25 and the value typed there replaces it; a value the series lacks is "Not
#   found";
# - End, Right appends an entry and takes a typed 81;
# - a pasted "100 200" at Home is undone by one Ctrl+Z;
# - Ctrl+A, Ctrl+C puts the values on the clipboard as tab-separated rows, and as HTML and RTF
#   tables another program's reader reads;
# - View > Change Layout takes 4 entries per row; View > Basic Statistics, Time Series Graph,
#   Histogram and Correlations open their windows (the statistics read back through Copy);
# - File > Print goes through page setup and the print panel to a PDF file, read back;
# - Shift+Down from the first entry selects one row of entries (4 a row); the Find Maximum
#   tool goes to 250, which a typed 251 replaces;
# - Ctrl+S writes the values into the workspace, and Data > New Series saved under a typed
#   name makes a new series, saved again without a question: both printed by the program
#   window;
# - File > Clear Program leaves the statistics window to close, and the program to end, whole.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh series_editor_run.sh ZOTAPRO WORK
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
cd "$WORK"
start_zotapro
run_lines $'CALENDAR(A) 2001\nALLOCATE 2008:1\nSET X = T*T' 2

to_front() {
  xdotool windowraise "$1" 2>/dev/null
  xdotool windowfocus --sync "$1" 2>/dev/null
}
choose alt+v s
LIST=$(wait_for_window '^List of Series')
[ -n "$LIST" ] || fail "View > List of Series opened no window"
wait_for_focus "$LIST" || fail "the List of Series never took the keyboard"
xdotool mousemove --window "$LIST" 60 80 click --repeat 2 --delay 80 1
EDITOR=$(wait_for_window '^Series Edit: X')
[ -n "$EDITOR" ] || fail "a double click on X opened no series editor"
wait_for_focus "$EDITOR" || fail "the series editor never took the keyboard"
editor() { to_front "$EDITOR"; }

# ---- find, typing, appending, paste and undo ----
editor
xdotool key ctrl+f
answer 'Find Value' type 25 Return
gone 'Find Value' || fail "the value-find dialog stayed open"
editor
xdotool type --delay 30 250
xdotool key Return
xdotool key ctrl+f
answer 'Find Value' type 7 Return
alert_says zotapro 'Not found' not_found
editor
xdotool key End Right
xdotool type --delay 30 81
xdotool key Return
put_clipboard '100 200'
xdotool key Home ctrl+v
import -window root pasted.png
xdotool key ctrl+z
import -window root undone.png
put_clipboard none
xdotool key ctrl+a ctrl+c
wait_for_clipboard '^49	64	81' || fail "the copied values: $(clipboard)"
[ "$(clipboard | head -2 | tr -d '\r' | tr '\n' '|')" = "1	4	9|16	250	36|" ] || fail "the copy does not hold the found, typed and undone values: $(clipboard)"
xclip -o -selection clipboard -t TARGETS > copy_targets.txt
for target in text/plain text/html text/rtf; do
  grep -qx "$target" copy_targets.txt || fail "the copy offers no $target: $(tr '\n' ' ' < copy_targets.txt)"
done
xclip -o -selection clipboard -t text/html > copy.html
xclip -o -selection clipboard -t text/rtf > copy.rtf
/usr/bin/python3 "$HERE/read_tables.py" copy.html copy.rtf > copy_read.txt 2>&1 || fail "the copy's HTML and RTF did not read: $(cat copy_read.txt)"
for file in copy.html copy.rtf; do
  grep -qx "$file 1 4 9 ; 16 250 36 ; 49 64 81" copy_read.txt || fail "the copy's $file reads as: $(cat copy_read.txt)"
done

# ---- the layout dialog ----
editor
choose alt+v Return
answer 'Change Layout' type 4
import -window root layout.png
xdotool key Return
gone 'Change Layout' || fail "the layout dialog did not take 4 entries per row"
editor
put_clipboard none
xdotool key ctrl+a ctrl+c
wait_for_clipboard '^1	4	9	16.?$' || fail "4 entries per row copied as: $(clipboard)"
import -window root four_per_row.png

# ---- quick statistics and graphs from the View menu ----
for item in 't:^Statistics: X' 'g:^Graph: X' 'h:^Frequency Plot: X' 'r:^Autocorrelations of X'; do
  editor
  choose alt+v "${item%%:*}"
  QUICK=$(wait_for_window "${item#*:}")
  [ -n "$QUICK" ] || fail "View's ${item%%:*} opened no window ${item#*:}"
  wait_for_focus "$QUICK" || fail "${item#*:} never took the keyboard"
  import -window root "quick_${item%%:*}.png"
done
STATS=$(wait_for_window '^Statistics: X')
to_front "$STATS"
put_clipboard none
xdotool key ctrl+a ctrl+c
wait_for_clipboard '^Observations	9' || fail "the statistics window holds: $(clipboard)"
clipboard | grep -Eq '^Sample Mean	 *56\.666' || fail "the mean of the edited values is not 56.67: $(clipboard)"
clipboard | grep -Eq '^Maximum	 *250\.0' || fail "the maximum is not the typed 250: $(clipboard)"

# ---- print to a PDF file ----
editor
xdotool key ctrl+p
print_to_pdf printed.txt
grep -q 'Annual Data From 2001:01 To 2009:01' printed.txt || fail "the printed series lacks its range: $(cat printed.txt)"
grep -Eq '2001:01 +1 +4 +9 +16 +250' printed.txt || fail "the printed values: $(cat printed.txt)"

# ---- Shift+Down from the first entry, and the toolbar's Find Maximum ----
editor
xdotool key Home shift+Down
put_clipboard none
xdotool key ctrl+c
wait_for_clipboard '^1	4	9' || fail "Shift+Down from the first entry copied: $(clipboard)"
[ "$(clipboard | tr -d '\r' | tr '\n' '|')" = "1	4	9	16|250			|" ] ||
  fail "Shift+Down did not select one row of entries on from the first: $(clipboard)"
import -window root shift_down.png
# The tools are 25 pixels apart from 16,34 in the window; Find Maximum is the eleventh.
xdotool mousemove --window "$EDITOR" 266 34 click 1
xdotool type --delay 30 251
xdotool key Return
import -window root found_maximum.png

# ---- saved into the workspace; a new series named at its first save ----
editor
xdotool key ctrl+s
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Series Edit: X.*\*$' >/dev/null || break; sleep 0.1; done
to_front "$WINDOW"
choose alt+d w
NEW=$(wait_for_window '^Series Edit: NewSeries00')
[ -n "$NEW" ] || fail "Data > New Series opened no NewSeries00"
to_front "$NEW"
xdotool type --delay 30 5
xdotool key Return Right
xdotool type --delay 30 6
xdotool key Return ctrl+s
answer 'Rename Series' type NEWY Return
wait_for_window '^Series Edit: NEWY' >/dev/null || fail "the saved new series' window is not titled NEWY"
# Saved again, it asks for no name: the title loses its modified mark with no question.
to_front "$NEW"
xdotool key End Right
xdotool type --delay 30 7
xdotool key Return
wait_until 5 'xdotool getwindowname "$NEW" | grep -q "\*$"' || fail "the typed 7 left NEWY unmodified"
xdotool key ctrl+s
wait_until 5 '! xdotool getwindowname "$NEW" | grep -q "\*$"' || fail "the second save of NEWY did not save"
xdotool search --onlyvisible --name '^Rename Series' >/dev/null && fail "the second save of NEWY asked for a name"
to_front "$WINDOW"
run_lines $'\nPRINT 2001:1 2009:1 X NEWY' 0
wait_for_text '^ *2009:01 +81 ' > printed_workspace.txt || fail "the workspace X lacks the appended 81: $(cat printed_workspace.txt)"
import -window root printed_workspace.png
grep -Eq '^ *2005:01 +251 ' printed_workspace.txt || fail "the workspace X lacks the 251 typed at its maximum: $(cat printed_workspace.txt)"
grep -Eq '^ *2001:01 +1 +5$' printed_workspace.txt || fail "NEWY does not start with 5: $(cat printed_workspace.txt)"
grep -Eq '^ *2002:01 +4 +6$' printed_workspace.txt || fail "NEWY's second value is not 6: $(cat printed_workspace.txt)"
grep -Eq '^ *2003:01 +9 +7$' printed_workspace.txt || fail "NEWY's second save did not write 7: $(cat printed_workspace.txt)"
# A reset of the program leaves the statistics window whole: it closes, and the program ends
# cleanly.
to_front "$WINDOW"
choose alt+f l
# A line run after the reset shows it has been done.
run_lines $'\nDISPLAY "RESET" 1' 0 0
wait_for_text '^RESET' > reset.txt || fail "no line ran after the reset: $(tail -3 reset.txt)"
to_front "$(wait_for_window '^Statistics: X')"
xdotool key ctrl+w
gone 'Statistics: X' || fail "Ctrl+W left the statistics window after a reset"
kill -0 "$APP" 2>/dev/null || fail "the program ended when the statistics window closed after a reset"
kill "$APP"
wait "$APP"
STATUS=$?
APP=
# Told to terminate, the program ends with status 1; a signal of its own would be above 128.
[ "$STATUS" -lt 128 ] || fail "the program ended with status $STATUS: $(tail -3 zotapro.log)"
grep -Eq 'free\(\)|corruption' zotapro.log && fail "the program's memory was corrupted: $(tail -3 zotapro.log)"
echo "PASS: the series editor's find, typing, paste, undo, copy, layout, statistics, graphs, print and saves"
