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
. "$(dirname "$0")/waits.sh"
start_zotapro

PROGRAM=$'\nCALENDAR(M) 1990:1\nALLOCATE 2005:12\nSEED 5\nSET X = 100+10*SIN(T*0.5236)+0.1*T+%RAN(1.0)\nSET Y = 50+0.05*T+%RAN(1.0)\nSYSTEM(MODEL=VM)\nVARIABLES X Y\nLAGS 1 TO 2\nDETERM CONSTANT\nEND(SYSTEM)\nZEZOROTE(NOPRINT) 1991:1 1999:12\nX11(PRINT=NONE,GRADUATE,LOWER=1.2,UPPER=2.8) X\nDISPLAY "RAN"'
LINES=$(printf '%s' "$PROGRAM" | grep -c '')
run_lines "$PROGRAM" $((LINES - 1)) 0
# The last line's output tells the run is over, read with the line itself: a copy taken while
# the output went in, between Ctrl+A and Ctrl+C, held the output alone.
TEXT=$(wait_for_text '^(DISPLAY "RAN"|RAN)' 20 2)
import -window root "$WORK/program_run.png"
printf '%s\n' "$TEXT" > "$WORK/program.txt"
grep -q '^##' "$WORK/program.txt" && fail "the program gave an error: '$TEXT'"
xdotool key ctrl+End

# menu letter, row letter, dialog title, screenshot name
open_wizard() {
  xdotool key "alt+$1"
  xdotool key "$2"
  DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name "^$3\$" | head -1)
  [ -n "$DIALOG" ] || fail "no $3 dialog within 5 s"
  wait_for_focus "$DIALOG" || fail "the $3 dialog never took the keyboard"
  wait_drawn "$DIALOG"
  import -window root "$WORK/$4.png"
  xdotool key Escape
  wait_none "^$3\$" 3 || fail "$3 still open after Escape"
  wait_for_focus "$WINDOW" || fail "the program window did not take the keyboard back from $3"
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
wait_for_focus "$DIALOG" || fail "the Preferences dialog never took the keyboard"
wait_drawn "$DIALOG"
import -window root "$WORK/preferences.png"
# The "Graphics" tab, fourth of five along the top.
xdotool mousemove --window "$DIALOG" 277 64 click 1
wait_drawn "$DIALOG"
import -window root "$WORK/preferences_graphics.png"
xdotool key Escape
wait_closed "$DIALOG" 5 || fail "Escape left the Preferences dialog open"
wait_for_focus "$WINDOW" || fail "the program window did not take the keyboard back"

# Nothing the wizards did was written into the window or run.
TEXT=$(window_text)
[ "$TEXT" = "$(cat "$WORK/program.txt")" ] || fail "the window changed while the wizards were cancelled"
stop_zotapro
echo "time-series wizards run: X11, smoothing, both forecasts, filter and the preferences' graph fonts opened and cancelled"
