#!/bin/bash
# The X11, smoothing, forecast and filter wizards and the preferences' graph fonts under a
# private X server, by keys only: a pasted program makes a monthly series X, fits a VAR and
# runs X11 with graduation limits; each wizard then opens from its menu row (the X11 one on
# the last run's limits) and is cancelled with Escape; the preferences dialog shows its graph
# fonts. Screenshots go to the work folder.
# Usage: with_xvfb.sh ts_wizards_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
start_zotapro

PROGRAM=$'\nCALENDAR(M) 1990:1\nALLOCATE 2005:12\nSEED 5\nSET X = 100+10*SIN(T*0.5236)+0.1*T+%RAN(1.0)\nSET Y = 50+0.05*T+%RAN(1.0)\nSYSTEM(MODEL=VM)\nVARIABLES X Y\nLAGS 1 TO 2\nDETERM CONSTANT\nEND(SYSTEM)\nZEZOROTE(NOPRINT) 1991:1 1999:12\nX11(PRINT=NONE,GRADUATE,LOWER=1.2,UPPER=2.8) X'
LINES=$(printf '%s' "$PROGRAM" | grep -c '')
run_lines "$PROGRAM" $((LINES - 1)) 2.5
import -window root "$WORK/program_run.png"
TEXT=$(window_text)
printf '%s\n' "$TEXT" > "$WORK/program.txt"
grep -q '^##' "$WORK/program.txt" && fail "the program gave an error: '$TEXT'"
xdotool key ctrl+End

# menu letter, row letter, dialog title, screenshot name
open_wizard() {
  xdotool key "alt+$1"
  xdotool key "$2"
  DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name "^$3\$" | head -1)
  [ -n "$DIALOG" ] || fail "no $3 dialog within 5 s"
  sleep 0.6
  import -window root "$WORK/$4.png"
  xdotool key Escape
  for _ in $(seq 30); do xdotool search --onlyvisible --name "^$3\$" >/dev/null 2>&1 || break; sleep 0.1; done
  xdotool search --onlyvisible --name "^$3\$" >/dev/null 2>&1 && fail "$3 still open after Escape"
  sleep 0.3
}
open_wizard d x 'X11' x11
open_wizard t e 'Exponential Smoothing' esmooth
open_wizard t f 'VAR Forecast' var_forecast
open_wizard t o 'Single-Equation Forecasts' uforecast
open_wizard d l 'Filter/Smooth' filter

# The preferences dialog, its graphics page (the last) in front.
xdotool key alt+e
xdotool key s
DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name '^Preferences$' | head -1)
[ -n "$DIALOG" ] || fail "no Preferences dialog within 5 s"
sleep 0.6
import -window root "$WORK/preferences.png"
# The "Graphics" tab, fourth of five along the top.
xdotool mousemove --window "$DIALOG" 277 64 click 1
sleep 0.6
import -window root "$WORK/preferences_graphics.png"
xdotool key Escape
sleep 0.5

# Nothing the wizards did was written into the window or run.
TEXT=$(window_text)
[ "$TEXT" = "$(cat "$WORK/program.txt")" ] || fail "the window changed while the wizards were cancelled"
stop_zotapro
echo "time-series wizards run: X11, smoothing, both forecasts, filter and the preferences' graph fonts opened and cancelled"
