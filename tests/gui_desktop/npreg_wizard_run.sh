#!/bin/bash
# The nonparametric regression wizard under a private X server: Statistics > Nonparametric
# Regression... on Y and X, typed into its pop-ups, with the fitted values, the grid series and
# a bandwidth of 1 typed into their fields (the last three by their places on the form: the
# fonts of the private server are fixed). Its NPREG runs; the Nadaraya-Watson fit with the
# Epanechnikov kernel at the first three grid points is the one computed by hand
# (sum of 0.75(1-u^2) y over sum of the weights: 0.94621, 0.92012, 0.90119), in the window and
# in batch. Screenshots go to the work folder.
# Usage: with_xvfb.sh npreg_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/menu_dialog.sh"
start_zotapro

DATA=$'ALLOCATE 50\nSET X = T/5.0\nSET Y = X*X+SIN(7*T)'
run_lines $'\n'"$DATA" 2
menu_dialog s n '^Nonparametric Regression$' "Nonparametric Regression dialog"
xdotool type Y
xdotool key Tab
xdotool type X
xdotool mousemove --window "$DIALOG" 210 105 click 1
xdotool type FIT
xdotool mousemove --window "$DIALOG" 497 105 click 1
xdotool type GX
xdotool mousemove --window "$DIALOG" 506 217 click 1
xdotool type 1
import -window root "$WORK/dialog.png"
xdotool key Return
LINE='NPREG(BANDWIDTH=1,GRID=AUTOMATIC) Y X / GX FIT'
TEXT=$(wait_for_text "^${LINE//(/\\(}") || fail "the wizard wrote no $LINE: '$TEXT'"
grep -q '^##' <(printf '%s\n' "$TEXT") && fail "the wizard's text gave an error: '$TEXT'"
SHOW=$'\nDISPLAY "NW" FIT(1) FIT(2) FIT(3) GX(1) GX(100)'
HAND='^NW +0\.94621 +0\.92012 +0\.90119 +0\.20000 +10\.00000$'
run_lines "$SHOW" 0
TEXT=$(wait_for_text "$HAND") || fail "the fit is not Nadaraya-Watson's by hand: '$TEXT'"
import -window root "$WORK/text.png"
stop_zotapro

printf '%s\n' "$DATA" "$LINE" "$SHOW" | batch_check "$HAND" "the wizard's NPREG"
echo "nonparametric regression wizard run: the Nadaraya-Watson fit by hand, in the window and in batch"
