#!/bin/bash
# A wizard end to end under a private X server, by keys only: a pasted program sets a
# quarterly calendar and runs with Return; Data > Create Series..., "D", Return writes
# "SET D = T" into the window and runs it (D then exists); with Window > Run Wizard Text off
# the next text is written, not run, and one Ctrl+Z takes it away. Screenshots go to the work
# folder. A transformation's formula is compiled by the interpreter before it is written.
# Usage: with_xvfb.sh wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
start_zotapro


# The dialog opens once the workspace copy has come back from the interpreter. TEXT: the
# window's text once the written instruction is there.
create_series() {
  xdotool key alt+d
  xdotool key r
  DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name '^Create Series$' | head -1)
  [ -n "$DIALOG" ] || fail "no Create Series dialog within 5 s"
  wait_for_focus "$DIALOG" || fail "dialog never took the keyboard"
  xdotool type --delay 40 "$1"
  import -window root "$WORK/create_$1.png"
  xdotool key Return
  TEXT=$(wait_for_text "^SET $1 = T\$" 10)
}

run_lines $'\nCALENDAR(Q) 1990:1\nALLOCATE 2000:4' 1 0
create_series D
printf '%s\n' "$TEXT" > "$WORK/created.txt"
grep -qx 'SET D = T' "$WORK/created.txt" || fail "no SET D = T in the window: '$TEXT'"
run_lines $'\nDISPLAY "DEFINED" %DEFINED(D) D(3)' 0 0
TEXT=$(wait_for_text '^DEFINED' 10)
printf '%s\n' "$TEXT" > "$WORK/defined.txt"
grep -q '^DEFINED *1 *3' "$WORK/defined.txt" || fail "D was not made: '$TEXT'"

# Run Wizard Text off: written and selected, not run; one Ctrl+Z removes it.
xdotool key alt+w
xdotool key u
xdotool key ctrl+End
create_series E
import -window root "$WORK/not_run.png"
printf '%s\n' "$TEXT" > "$WORK/written.txt"
grep -qx 'SET E = T' "$WORK/written.txt" || fail "no SET E = T in the window: '$TEXT'"
xdotool key ctrl+z
wait_until 5 'TEXT=$(window_text); ! printf "%s\n" "$TEXT" | grep -q "SET E"'
printf '%s\n' "$TEXT" > "$WORK/undone.txt"
grep -q 'SET E' "$WORK/undone.txt" && fail "Ctrl+Z left the text: '$TEXT'"
run_lines $'\nDISPLAY "EDEFINED" %DEFINED(E)' 0 0
TEXT=$(wait_for_text '^(## |EDEFINED)' 10)
printf '%s\n' "$TEXT" > "$WORK/e_defined.txt"
# A name never made is unknown to the expression.
grep -q '^## E is not defined' "$WORK/e_defined.txt" || fail "the text ran with the setting off: '$TEXT'"
# Data > Transformations...: a formula the interpreter cannot compile is refused with the
# parser's alert and nothing is written; once it compiles the instruction is written.
xdotool key alt+d
xdotool key t
DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name '^Transformations$' | head -1)
[ -n "$DIALOG" ] || fail "no Transformations dialog within 5 s"
wait_for_focus "$DIALOG" || fail "dialog never took the keyboard"
xdotool type --delay 40 Y
# The formula field, the dialog's last row.
xdotool mousemove --window "$DIALOG" 270 133 click 1
xdotool type --delay 40 'NOSUCH*2'
xdotool key Return
wait_focus_left "$DIALOG" || fail "the formula NOSUCH*2 brought no alert"
import -window root "$WORK/formula_refused.png"
xdotool key Return
wait_for_focus "$DIALOG" || fail "the dialog did not take the keyboard back from the alert"
xdotool mousemove --window "$DIALOG" 270 133 click 1
xdotool key ctrl+a
xdotool type --delay 40 'D*2'
xdotool key Return
TEXT=$(wait_for_text '^SET Y = ' 10)
printf '%s\n' "$TEXT" > "$WORK/formula.txt"
grep -q 'NOSUCH' "$WORK/formula.txt" && fail "the refused formula was written: '$TEXT'"
grep -qx 'SET Y = D\*2' "$WORK/formula.txt" || fail "no SET Y = D*2 in the window: '$TEXT'"
import -window root "$WORK/end.png"
stop_zotapro
echo "wizard run: SET D = T run, D made; with the setting off written, not run, undone; a bad formula refused"
