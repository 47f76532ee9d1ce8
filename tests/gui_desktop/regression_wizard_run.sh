#!/bin/bash
# The linear regression wizard end to end under a private X server, by keys only: a pasted
# program runs LINREG X # CONSTANT D; Statistics > Linear Regressions... opens on that
# model and Return writes it again and runs it, so the window holds a second report on X.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh regression_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
start_zotapro


run_lines $'\nCALENDAR(A) 1900\nALLOCATE 20\nSET D = T\nSET X = 1+2*D+SIN(T)\nLINREG X\n# CONSTANT D' 5 0
TEXT=$(wait_for_text '^Dependent Variable X' 20)
printf '%s\n' "$TEXT" > "$WORK/first.txt"
[ "$(grep -c '^Dependent Variable X' "$WORK/first.txt")" = 1 ] || fail "the pasted LINREG did not report: '$TEXT'"
import -window root "$WORK/first_run.png"

# The dialog opens once the workspace copy and the last regression have come back.
xdotool key ctrl+End
xdotool key alt+s
xdotool key l
DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name '^Linear Regressions$' | head -1)
[ -n "$DIALOG" ] || fail "no Linear Regressions dialog within 5 s"
wait_for_focus "$DIALOG" || fail "the Linear Regressions dialog never took the keyboard"
import -window root "$WORK/dialog.png"
xdotool key Return
TEXT=$(wait_for_text '^Dependent Variable X' 20 2)
printf '%s\n' "$TEXT" > "$WORK/second.txt"
import -window root "$WORK/second_run.png"
grep -qx 'LINREG X' "$WORK/second.txt" || fail "no LINREG X written by the wizard: '$TEXT'"
# The constant's name as the workspace spells it.
grep -qix '# CONSTANT D' "$WORK/second.txt" || fail "no # CONSTANT D written by the wizard: '$TEXT'"
[ "$(grep -c '^Dependent Variable X' "$WORK/second.txt")" = 2 ] || fail "no second report on X: '$TEXT'"
stop_zotapro
echo "regression wizard run: opened on LINREG X # Constant D after the pasted run, wrote and ran it again"
