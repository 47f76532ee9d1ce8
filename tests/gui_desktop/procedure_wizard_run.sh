#!/bin/bash
# The procedure wizards end to end under a private X server, by keys only: after a program
# makes one series, Time Series > Unit Root Tests..., Return writes and runs "@DFUNIT GDP"
# (the procedure's file found by the interpreter through the search folders), and
# Time Series > Cointegration Package (KOVA)..., "gdp", Return writes the SOURCE of the
# package's file, found the same way, before its call. Screenshots go to the work folder.
# Usage: with_xvfb.sh procedure_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
start_zotapro


# The dialog opens once the workspace copy has come back; OK waits for the file's search.
# TEXT: the window's text once a line matches the fourth argument, the run's output.
time_series_wizard() {
  xdotool key ctrl+End
  xdotool key alt+t
  xdotool key "$1"
  DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name "^$2\$" | head -1)
  [ -n "$DIALOG" ] || fail "no $2 dialog within 5 s"
  wait_for_focus "$DIALOG" || fail "the $2 dialog never took the keyboard"
  [ -n "$3" ] && xdotool type --delay 40 "$3"
  import -window root "$WORK/$1.png"
  xdotool key Return
  TEXT=$(wait_for_text "$4" 30)
}

run_lines $'\nCALENDAR(M) 1990:1\nALLOCATE 2020:12\nSET GDP = %RAN(1.0)\nACCUMULATE GDP' 3 0
time_series_wizard u 'Unit Root Tests' '' '^Dickey-Fuller Unit Root Test, Series GDP'
printf '%s\n' "$TEXT" > "$WORK/unit_root.txt"
grep -qx '@DFUNIT GDP' "$WORK/unit_root.txt" || fail "no @DFUNIT GDP in the window: '$TEXT'"
grep -q '^Dickey-Fuller Unit Root Test, Series GDP' "$WORK/unit_root.txt" || fail "the test did not run: '$TEXT'"
time_series_wizard p 'Cointegration Package' gdp '^   1 [0-9.]+ [0-9.]+$'
printf '%s\n' "$TEXT" > "$WORK/kova.txt"
grep -q "^SOURCE '.*/procedures/kova.src'\$" "$WORK/kova.txt" || fail "no SOURCE of kova.src: '$TEXT'"
grep -qx '@KOVA(LAGS=2,DETTREND=CIDRIFT)' "$WORK/kova.txt" || fail "no @KOVA call: '$TEXT'"
grep -q '^## ' "$WORK/kova.txt" && fail "an error line: '$TEXT'"
import -window root "$WORK/end.png"
stop_zotapro
echo "procedure wizards: @DFUNIT GDP written and run; SOURCE of kova.src and @KOVA written and run"
