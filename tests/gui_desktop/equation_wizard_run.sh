#!/bin/bash
# The equation wizard under a private X server, by keys: Statistics > Equation/FRML
# Definition... on a linear equation named EQ1 of Y on CONSTANT and X, typed into its fields;
# its EQUATION text runs, and LINREG(EQUATION=EQ1) on it gives least squares' coefficients as
# computed by hand (intercept 4/3, slope 61/33 on the ten points), in the window and in batch.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh equation_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/menu_dialog.sh"
start_zotapro

DATA=$'ALLOCATE 10\nSET X = T\nSET Y = 1+2*T-%IF(T>5,1,0)'
run_lines $'\n'"$DATA" 3
menu_dialog s e '^Equation' "equation dialog"
xdotool type --delay 20 EQ1
xdotool key Tab
xdotool type --delay 20 Y
xdotool key Tab Tab Tab
xdotool type --delay 20 "CONSTANT X"
import -window root "$WORK/dialog.png"
xdotool key Return
TEXT=$(wait_for_text '^EQUATION') || fail "the wizard wrote no EQUATION: '$TEXT'"
printf '%s\n' "$TEXT" > "$WORK/wizard.txt"
import -window root "$WORK/text.png"
grep -q '^##' "$WORK/wizard.txt" && fail "the wizard's text gave an error: '$TEXT'"
WIZARD=$(sed -n '/^EQUATION EQ1 Y$/,/^# Constant X$/p' "$WORK/wizard.txt")
[ "$(printf '%s\n' "$WIZARD" | wc -l)" = 2 ] || fail "the wizard did not write EQUATION EQ1 Y # Constant X: '$TEXT'"
FIT=$'\nLINREG(EQUATION=EQ1,NOPRINT)\nDISPLAY "EQ" %BETA(1) %BETA(2) %NOBS'
HAND='^EQ +1\.33333 +1\.84848 +10$'
run_lines "$FIT" 1
TEXT=$(wait_for_text "$HAND") || fail "the equation's fit is not least squares': '$TEXT'"
stop_zotapro

{ printf '%s\n' "$DATA" "$WIZARD"; printf '%s\n' "$FIT"; } | batch_check "$HAND" "the wizard's EQUATION"
echo "equation wizard run: EQUATION EQ1 written from its fields, its fit least squares', in the window and in batch"
