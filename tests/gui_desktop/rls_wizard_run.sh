#!/bin/bash
# The recursive least squares wizard under a private X server, by keys: gretl's quarterly
# macro data read in batch form, Statistics > Recursive Least Squares... on REALCONS with
# CONSTANT REALDPI, its text run. The report's fit is the full-sample least squares fit
# (the hand computation: R-squared 0.99645, mean 2999.43578, RSS 1536321.88), as LINREG's in
# the same window, while Durbin-Watson is on the recursive residuals (0.08386 by hand); the
# same text run by zotapro RUN prints the same figures.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh rls_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/menu_dialog.sh"
DATA="$(cd "$(dirname "$0")/../data/datafiles" && pwd)"
cp "$DATA/gretl_quarterly_labels.csv" "$WORK/macro.csv"
start_zotapro

READ=$'CALENDAR(Q) 1950:1\nALLOCATE 2000:4\nOPEN DATA "'"$WORK"$'/macro.csv"\nDATA(FORMAT=CSV,ORG=COL) / REALCONS REALDPI\nLINREG(NOPRINT) REALCONS\n# CONSTANT REALDPI\nDISPLAY "LINREG" %RSQUARED %MEAN %RSS'
run_lines $'\n'"$READ" 7
TEXT=$(wait_for_text '^LINREG +0\.99645 +2999\.43578 +1536321\.88') || fail "LINREG did not give the hand figures: '$TEXT'"

menu_dialog s r '^Recursive Least Squares$' "Recursive Least Squares dialog"
import -window root "$WORK/dialog.png"
# It opens on the last regression's model: accepted as it stands.
xdotool key Return
TEXT=$(wait_for_text '^# Constant REALDPI$') || fail "no RLS text written: '$TEXT'"
printf '%s\n' "$TEXT" > "$WORK/wizard.txt"
grep -qx 'RLS REALCONS' "$WORK/wizard.txt" || fail "no RLS REALCONS written by the wizard: '$TEXT'"
grep -q '^##' "$WORK/wizard.txt" && fail "the wizard's text gave an error: '$TEXT'"
import -window root "$WORK/report.png"
SHOW=$'\nDISPLAY "RLS" %RSQUARED %MEAN %RSS %NOBS %DURBIN'
run_lines "$SHOW" 0
TEXT=$(wait_for_text '^RLS +0\.99645 +2999\.43578 +1536321\.88[0-9]* +204 +0\.08386$') ||
  fail "the wizard's RLS does not report the full-sample fit: '$TEXT'"
stop_zotapro

# The same text in batch.
{ printf '%s\n' "$READ"; sed -n '/^RLS REALCONS$/,/^# Constant REALDPI$/p' "$WORK/wizard.txt"; printf '%s\n' "$SHOW"; } |
  batch_check '^RLS +0\.99645 +2999\.43578 +1536321\.88[0-9]* +204 +0\.08386$' "the wizard's RLS"
echo "RLS wizard run: the report's fit is least squares' on the full sample, in the window and in batch"
