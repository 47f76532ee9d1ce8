#!/bin/bash
# A statistics wizard end to end under a private X server, by keys only: a pasted program
# makes one series X and runs with Return; Time Series > Autocorrelations..., Return writes
# "CORRELATE(METHOD=YULE) X" into the window and runs it, the autocorrelations of X coming
# out below. Screenshots go to the work folder.
# Usage: with_xvfb.sh stats_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
start_zotapro

run_lines $'\nCALENDAR(Q) 1990:1\nALLOCATE 2010:4\nSET X = SIN(0.9*T)+0.05*T' 2 0
import -window root "$WORK/program_run.png"

# The dialog opens once the workspace copy has come back from the interpreter, on X, the
# only series.
xdotool key ctrl+End
xdotool key alt+t
xdotool key a
DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name '^Autocorrelations$' | head -1)
[ -n "$DIALOG" ] || fail "no Autocorrelations dialog within 5 s"
wait_for_focus "$DIALOG" || fail "the Autocorrelations dialog never took the keyboard"
import -window root "$WORK/dialog.png"
xdotool key Return
TEXT=$(wait_for_text '^Autocorrelations' 20)
import -window root "$WORK/correlations.png"
printf '%s\n' "$TEXT" > "$WORK/window.txt"
grep -qx 'CORRELATE(METHOD=YULE) X' "$WORK/window.txt" || fail "no CORRELATE(METHOD=YULE) X in the window: '$TEXT'"
# The output below the instruction: the correlations of X over the whole range, no error.
sed -n '/^CORRELATE(METHOD=YULE) X$/,$p' "$WORK/window.txt" > "$WORK/output.txt"
grep -q '^Correlations of Series X' "$WORK/output.txt" || fail "no correlations of X: '$TEXT'"
grep -q '^Autocorrelations' "$WORK/output.txt" || fail "no autocorrelations: '$TEXT'"
grep -q '^##' "$WORK/output.txt" && fail "the run gave an error: '$TEXT'"
stop_zotapro
echo "stats wizard run: CORRELATE(METHOD=YULE) X written and run, the autocorrelations of X shown"
