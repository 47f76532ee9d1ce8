#!/bin/bash
# The panel data regression wizard under a private X server, by keys: after a pasted fixed
# effects PREG on three individuals of four periods, Statistics > Panel Data Regressions...
# opens on that model and Return writes and runs it again. Its coefficient and sum of squares
# are the within estimator's as computed by hand (2.0503691, 4.8536758, standard error
# 0.0937602), in the window and when the wizard's text runs in batch.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh panel_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/menu_dialog.sh"
start_zotapro

DATA=$'CALENDAR(PANELOBS=4)\nALLOCATE 3//4\nSET X = T*T/7.0+SIN(T)\nSET Y = %INDIV(T)*3+2*X+COS(3*T)'
run_lines $'\n'"$DATA"$'\nPREG(METHOD=FIXED,NOPRINT) Y\n# X' 6
SHOW=$'\nDISPLAY "PANEL" %BETA(1) %RSS %NOBS %STDERRS(1)'
HAND='^PANEL +2\.05037 +4\.85368 +12 +0\.09376$'
run_lines "$SHOW" 0
TEXT=$(wait_for_text "$HAND") || fail "the pasted PREG is not the within estimator: '$TEXT'"

menu_dialog s p '^Panel Data Regressions$' "Panel Data Regressions dialog"
import -window root "$WORK/dialog.png"
xdotool key Return
TEXT=$(wait_for_text '^1\. X +2\.050369') || fail "the wizard's PREG did not report: '$TEXT'"
printf '%s\n' "$TEXT" > "$WORK/wizard.txt"
import -window root "$WORK/report.png"
grep -q '^##' "$WORK/wizard.txt" && fail "the wizard's text gave an error: '$TEXT'"
# The wizard's lines: from its PREG to the first line after the pasted DISPLAY.
WIZARD=$(awk '/^DISPLAY "PANEL"/ { shown = 1; next } shown && /^PREG/ { take = 1 } take && /^(Fixed|Random|Panel|Dependent)/ { exit } take' "$WORK/wizard.txt")
case "$WIZARD" in *"METHOD=FIXED"*) ;; *) fail "the wizard wrote no fixed effects PREG: '$WIZARD'" ;; esac
stop_zotapro

{ printf '%s\n' "$DATA" "$WIZARD"; printf '%s\n' "$SHOW"; } | batch_check "$HAND" "the wizard's PREG"
echo "panel wizard run: the within estimator, in the window and in batch"
