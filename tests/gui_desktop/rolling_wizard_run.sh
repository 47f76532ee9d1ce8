#!/bin/bash
# The rolling analysis wizard under a private X server: Time Series > Rolling Analysis...,
# fixed start and moving end, entries 10 to 50 and a span of 20 typed into its fields (by
# their places on the form: the fonts of the private server are fixed). Its loop runs in the
# window without an error; in batch, with a LINREG over RSTART to TIME in the loop's body, the
# slopes at 30 and 50 and the last intercept are least squares' over 10-30 and 10-50 as
# computed by hand (2.00463, 2.00014, 0.94562).
# Screenshots go to the work folder.
# Usage: with_xvfb.sh rolling_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/menu_dialog.sh"
start_zotapro

DATA=$'ALLOCATE 50\nSET X = T\nSET Y = 1+2*T+SIN(T)'
run_lines $'\n'"$DATA" 2
menu_dialog t r '^Rolling Analysis$' "Rolling Analysis dialog"
xdotool mousemove --window "$DIALOG" 210 104 click 1
xdotool type 10
xdotool mousemove --window "$DIALOG" 471 104 click 1
xdotool type 50
xdotool mousemove --window "$DIALOG" 482 76 click 1
xdotool key ctrl+a
xdotool type 20
import -window root "$WORK/dialog.png"
xdotool key Return
TEXT=$(wait_for_text '^END DO TIME$') || fail "the wizard wrote no loop: '$TEXT'"
printf '%s\n' "$TEXT" > "$WORK/wizard.txt"
import -window root "$WORK/text.png"
grep -q '^##' "$WORK/wizard.txt" && fail "the wizard's text gave an error: '$TEXT'"
for line in 'COMPUTE SPAN=20' 'COMPUTE RSTART=10' 'COMPUTE REND=50' 'DO TIME=REND-SPAN,REND'; do
  grep -qx "$line" "$WORK/wizard.txt" || fail "no '$line' in the wizard's text: '$TEXT'"
done
stop_zotapro

BODY=$'LINREG(NOPRINT) Y RSTART TIME\n# CONSTANT X\nCOMPUTE SLOPE(TIME)=%BETA(2)'
{ printf '%s\nSET SLOPE = %%NA\n' "$DATA"
  sed -n '/^COMPUTE SPAN=20$/,/^END DO TIME$/p' "$WORK/wizard.txt" |
    awk -v body="$BODY" '{ print } /Do calculation over range/ { print body }'
  printf 'DISPLAY "ROLL" SLOPE(30) SLOPE(50) %%BETA(1) %%VALID(SLOPE(29))\n'
} | batch_check '^ROLL +2\.00463 +2\.00014 +0\.94562 +0\.00000$' "the wizard's loop"
echo "rolling wizard run: the loop over a fixed start and a moving end, its fits least squares'"
