#!/bin/bash
# A program's own dialog and a modal matrix window hold the lines after them until they
# close: under a private X server, by keys; screenshots and texts go to the work folder.
# Usage: with_xvfb.sh dialogs_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
ZOTAPRO=$PROBE
mkdir -p "$XDG_CONFIG_HOME/zota"
${ZOTA_DEBUGGER:-} "$ZOTAPRO" >"$WORK/zotapro.log" 2>&1 &
APP=$!
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^noname01\.txt\{io\}' | head -1)
[ -n "$WINDOW" ] || fail "no noname01.txt{io} within 10 s"
wait_for_focus "$WINDOW" || fail "noname01.txt{io} never took the keyboard"

# The program window's whole text through the clipboard.
# (No window manager runs: a window is raised and given the keyboard by hand.)
to_front() {
  xdotool windowraise "$1" 2>/dev/null
  xdotool windowfocus --sync "$1" 2>/dev/null
}

window_text() {
  to_front "$WINDOW"
  copy_window_text
  xdotool key ctrl+End
}

# The Run tool's image (the 14th tool) in the window's toolbar: Stop while the program runs,
# red, or grey (disabled) while a window the program opened holds it (a modal window keeps
# the program window from taking keys).
running() {
  import -window "$WINDOW" -crop 1x1+341+34 \
    -format '%[fx:(r>0.6 && g<0.3) || (abs(r-g)<0.08 && abs(g-b)<0.08 && r<0.8) ? 1 : 0]' info: 2>/dev/null
}

# The visible window whose whole name is $1, within 10 s.
find_window() {
  local id
  id=$(timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" | head -1)
  [ -n "$id" ] || { echo "FAIL: no window $1 within 10 s" >&2; exit 1; }
  echo "$id"
}

# Waits up to 6 s for a line starting with $2 in the program window; its text goes to
# $1.txt, a screenshot to $1.png.
wait_for_line() {
  local line_file="$WORK/$1.txt" line_start=$2
  wait_until 6 'window_text >"$line_file"; grep -q "^$line_start" "$line_file"'
  import -window root "$WORK/$1.png"
}

# Pastes the lines at the end of the program window, selects them and runs them.
run_lines() {
  to_front "$WINDOW"
  xdotool key ctrl+End
  put_clipboard "$1"
  xdotool key ctrl+v
  for _ in $(seq "$2"); do xdotool key shift+Up; done
  xdotool key shift+Home Return
}

# DBOX: the dialog is up and the line after it has not run; OK (Return) lets it run.
run_lines $'\nDECLARE INTEGER C\nCOMPUTE C = 0\nDBOX(CHE="Tick") C\nDBOX(ACT=RUN)\nDISPLAY "AFTERDBOX" C' 4
DIALOG=$(find_window 'User Dialog') || exit 1
wait_until 10 '[ "$(running)" = 1 ]' || fail "the program does not run on while its dialog is open"
import -window root "$WORK/dbox_open.png"
to_front "$DIALOG"
xdotool key Tab Tab space  # from OK through Cancel to the check box, ticked
wait_drawn "$DIALOG"
import -window root "$WORK/dbox_ticked.png"
xdotool key Return
wait_for_line dbox_closed AFTERDBOX
grep -q '^AFTERDBOX *1' "$WORK/dbox_closed.txt" || fail "the line after DBOX did not run after OK, with C = 1"

# MEDIT(MOD): the window holds the next line until it closes.
run_lines $'\nDECLARE RECTANGULAR[REAL] M(2,2)\nCOMPUTE M = ||1,2|3,4||\nMEDIT(MOD) M\nDISPLAY "AFTERMEDIT"' 3
MATRIX=$(find_window M) || exit 1
xdotool windowmove "$MATRIX" 520 420
wait_until 5 '[ "$(xdotool getwindowgeometry "$MATRIX" | grep -o "Position: [0-9]*,[0-9]*")" = "Position: 520,420" ]'
wait_drawn "$MATRIX"
# The line after MEDIT, had it run, would have come in the time the moves and copies take.
window_text >"$WORK/medit_open.txt"
import -window root "$WORK/medit_open.png"
grep -q '^AFTERMEDIT' "$WORK/medit_open.txt" && fail "the line after MEDIT ran while its window was open"
[ "$(running)" = 1 ] || fail "the program does not run on while its matrix window is open"
to_front "$MATRIX"
xdotool key ctrl+w
wait_for_line medit_closed AFTERMEDIT
grep -q '^AFTERMEDIT' "$WORK/medit_closed.txt" || fail "the line after MEDIT did not run after the window closed"
# QUERY answered "1, 2", and SELECT's second row chosen by a double click, reach the output.
run_lines $'\nDECLARE INTEGER A B\nQUERY A B\nDISPLAY "QUERIED" A B' 2
QUERY=$(find_window 'User Query') || exit 1
to_front "$QUERY"
xdotool type --delay 30 '1, 2'
xdotool key Return
run_lines $'\nDECLARE INTEGER N\nDECLARE VECTOR[INTEGER] L(3)\nCOMPUTE L = ||10,20,30||\nSELECT(LIS=L) N\nDISPLAY "SELECTED" N' 4
SELECTION=$(find_window Selection) || exit 1
wait_drawn "$SELECTION"
import -window root "$WORK/selection_open.png"
to_front "$SELECTION"
# A double click on the second row (the list's rows start 50 points down the window).
xdotool mousemove --window "$SELECTION" 70 56 click --repeat 2 --delay 80 1
wait_for_line answers SELECTED
grep -q '^QUERIED *1 *2' "$WORK/answers.txt" || fail "QUERY's answer did not reach the output"
grep -q '^SELECTED *20' "$WORK/answers.txt" || fail "SELECT's second row did not reach the output"
# An end that must not come: nothing to wait on but the time it would take.
sleep 0.5
kill -0 "$APP" 2>/dev/null || fail "the program ended after the selection window closed"
# By keys: the list has them when the window opens; Down, Return picks the second row.
run_lines $'\nSELECT(LIS=L) N\nDISPLAY "KEYED" N' 2
SELECTION=$(find_window Selection) || exit 1
to_front "$SELECTION"
xdotool key Down Return
wait_for_line keyed KEYED
grep -q '^KEYED *20' "$WORK/keyed.txt" || fail "Down and Return in SELECT's list did not give its second row"
# Rows split by a tab show in two columns (looked at in selection_columns.png); Return picks
# the first.
run_lines $'\nDECLARE VECTOR[STRING] S(3)\nCOMPUTE S = ||"Alpha\t12","Beta\t3456","A name longer than sixteen letters"||\nSELECT(STR=S) N\nDISPLAY "COLUMNS" N' 4
SELECTION=$(find_window Selection) || exit 1
wait_drawn "$SELECTION"
import -window root "$WORK/selection_columns.png"
to_front "$SELECTION"
xdotool key Return
wait_for_line columns COLUMNS
grep -q '^COLUMNS *1' "$WORK/columns.txt" || fail "the two-column selection did not give its first row"
echo "dialogs run: DBOX and MEDIT(MOD) held the next line until they closed; QUERY and SELECT answered"
