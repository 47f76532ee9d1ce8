#!/bin/bash
# The interactive program end to end under a private X server, by keys only: the first window
# is "noname01.txt{io}" and has the keyboard; a typed line and Return show its output below
# it; a three-line selection runs once; a line writing to a scratch window's unit puts its
# output into that window; a user menu's item chosen from the menu bar resumes the program
# waiting on it, whose window shows it suspended meanwhile with Stop at hand; an item disabled
# by USERMENU(ACT=MOD,ENABLE=NO) cannot be chosen, and Stop ends a wait on a menu with no item
# to choose; Stop ends a long loop within a
# second; COLORIZEIN=1
# colours a comment green, and without it nothing is green. Screenshots go to the work folder.
# Usage: with_xvfb.sh shell_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
ZOTAPRO=$PROBE
mkdir -p "$XDG_CONFIG_HOME/zota"

start() {
  printf '%s' "$2" > "$XDG_CONFIG_HOME/zota/zotapro.conf"
  chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
  "$ZOTAPRO" >"$WORK/zotapro_$1.log" 2>&1 &
  APP=$!
  WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^noname01\.txt\{io\}' | head -1)
  [ -n "$WINDOW" ] || fail "no noname01.txt{io} within 10 s ($1)"
  wait_for_focus "$WINDOW" || fail "noname01.txt{io} never took the keyboard ($1)"
}

stop() {
  kill $APP 2>/dev/null
  wait_ended $APP 5
  kill -9 $APP 2>/dev/null
  wait $APP 2>/dev/null
  APP=
}

# Pixels near pure green (the blended comment colour) in a screenshot of the window, below
# its menu and toolbar (whose icons have green in them).
green_pixels() {
  convert "$1" -crop +0+60 +repage -fx '(g>0.5 && r<0.45 && b<0.45) ? 1 : 0' -format '%[fx:mean*w*h]' info:
}

start run 'COLORIZEIN=1
'
xdotool type --delay 30 'DISPLAY "HELLO" 6*7'
xdotool key Return
TEXT=$(wait_for_text '^HELLO' 10)
xdotool key ctrl+End
import -window root "$WORK/hello.png"
printf '%s\n' "$TEXT" > "$WORK/hello.txt"
grep -q '^HELLO *42' "$WORK/hello.txt" || fail "no HELLO 42 below the line: '$TEXT'"

# Three lines selected and Return: each runs once, in order.
# Return runs, so the lines come from the clipboard.
xdotool key ctrl+End
printf 'DISPLAY "A1"\nDISPLAY "A2"\nDISPLAY "A3"' | put_clipboard
xdotool key ctrl+v
xdotool key shift+Up shift+Up shift+Home
xdotool key Return
TEXT=$(wait_for_text '^A3' 10)
printf '%s\n' "$TEXT" > "$WORK/selection.txt"
[ "$(grep -c '^A1' "$WORK/selection.txt")" -eq 1 ] || fail "A1 not printed once: '$TEXT'"
[ "$(grep -c '^A3' "$WORK/selection.txt")" -eq 1 ] || fail "A3 not printed once: '$TEXT'"

# A scratch window (Ctrl+Shift+N; the second untitled window, "scratch.02") and its unit: a
# line of the input window that writes to the unit puts its output there, not below the line.
xdotool key ctrl+shift+n
SCRATCH=$(timeout 10 xdotool search --sync --onlyvisible --name '^scratch\.02' | head -1)
[ -n "$SCRATCH" ] || fail "no scratch.02 after Ctrl+Shift+N"
xdotool windowfocus --sync "$WINDOW"
xdotool key ctrl+End
printf '\nDISPLAY(UNIT=scratch.02) "TOUNIT" 2*3' | put_clipboard
xdotool key ctrl+v
xdotool key Return
# The run is over once its output is in the scratch window; the input window is read then.
xdotool windowfocus --sync "$SCRATCH"
SCRATCH_TEXT=$(wait_for_text '^TOUNIT' 10)
printf '%s\n' "$SCRATCH_TEXT" > "$WORK/scratch.txt"
import -window root "$WORK/scratch_unit.png"
xdotool windowfocus --sync "$WINDOW"
TEXT=$(window_text)
printf '%s\n' "$TEXT" > "$WORK/scratch_io.txt"
grep -q '^TOUNIT *6' "$WORK/scratch.txt" || fail "the scratch window's unit did not write into it: '$SCRATCH_TEXT'"
grep -q '^TOUNIT' "$WORK/scratch_io.txt" && fail "the unit's output went below the run line: '$TEXT'"

# A user menu from the program: the run waits for a choice, made from the menu bar by keys
# (the program's menus come last: Alt, Left to the last one, Down opens it on its first item,
# Down again to the second); the choice's ID reaches %MENUCHOICE and the run goes on.
xdotool key ctrl+End
printf '\nUSERMENU(ACT=DEF,TIT="One",ID=1) 10>>"A"\nUSERMENU(ACT=DEF,TIT="Two",ID=2) 20>>"B" 30>>"C"\nUSERMENU\nDISPLAY "CHOSE" %%MENUCHOICE' | put_clipboard
xdotool key ctrl+v
xdotool key shift+Up shift+Up shift+Up shift+Home Return
# Suspended: the Run tool (the 14th) shows Stop, and Stop stays usable (red, not grey).
run_tool_red() { import -window "$WINDOW" -crop 1x1+341+34 -format '%[fx:r>0.6 && g<0.3 ? 1 : 0]' info: 2>/dev/null; }
wait_until 10 '[ "$(run_tool_red)" = 1 ]' || fail "the Run tool is not a usable Stop while the program waits on its menu"
import -window "$WINDOW" "$WORK/suspended.png"
MENUS=$(visible_windows)
xdotool key alt
xdotool key Left Down
wait_until 5 '[ "$(visible_windows)" -gt "$MENUS" ]' || fail "the user menu did not open"
wait_drawn root
import -window root "$WORK/user_menu.png"
xdotool key Down Return
TEXT=$(wait_for_text '^CHOSE' 10)
printf '%s\n' "$TEXT" > "$WORK/user_menu.txt"
grep -q '^CHOSE *30' "$WORK/user_menu.txt" || fail "the user menu's choice did not reach the program: '$TEXT'"

# An item changed by ENABLE=NO can no longer be chosen: the keys pass over it (Down from
# the first item comes back to it), and CHECK=YES ticks the other.
xdotool key ctrl+End
printf '
USERMENU(ACT=REM) 0
USERMENU(ACT=DEF,TIT="Three",ID=3) 12>>"D" 13>>"E"
USERMENU(ACT=MOD,ENABLE=NO) 13
USERMENU(ACT=MOD,CHECK=YES) 12
USERMENU
DISPLAY "PICKED" %%MENUCHOICE' | put_clipboard
xdotool key ctrl+v
xdotool key shift+Up shift+Up shift+Up shift+Up shift+Up shift+Home Return
wait_until 10 '[ "$(run_tool_red)" = 1 ]' || fail "no usable Stop while the program waits on its changed menu"
MENUS=$(visible_windows)
xdotool key alt
xdotool key Left Down
wait_until 5 '[ "$(visible_windows)" -gt "$MENUS" ]' || fail "the changed user menu did not open"
wait_drawn root
import -window root "$WORK/user_menu_disabled.png"
xdotool key Down Return
TEXT=$(wait_for_text '^PICKED' 10)
printf '%s
' "$TEXT" > "$WORK/user_menu_disabled.txt"
grep -q '^PICKED *12' "$WORK/user_menu_disabled.txt" || fail "the disabled item was chosen, or the choice was lost: '$TEXT'"

# A menu whose only item is disabled: nothing can be chosen, and the Stop tool, clicked,
# ends the wait; the next line then runs.
xdotool key ctrl+End
printf '
USERMENU(ACT=REM) 0
USERMENU(ACT=DEF,TIT="Four",ID=4) 14>>"F"
USERMENU(ACT=MOD,ENABLE=NO) 14
USERMENU
DISPLAY "NEVER" %%MENUCHOICE' | put_clipboard
xdotool key ctrl+v
xdotool key shift+Up shift+Up shift+Up shift+Up shift+Home Return
wait_until 10 '[ "$(run_tool_red)" = 1 ]' || fail "no usable Stop while the program waits on a menu it cannot leave"
import -window "$WINDOW" "$WORK/user_menu_stuck.png"
xdotool mousemove --window "$WINDOW" 341 34 click 1
wait_until 5 '[ "$(run_tool_red)" = 0 ]' || fail "the Stop tool did not end the wait on a menu with no item to choose"
xdotool type --delay 10 'DISPLAY "RESUMED"'
xdotool key Return
wait_until 5 'TEXT=$(window_text); printf "%s\n" "$TEXT" | grep -q "^RESUMED" || { xdotool key ctrl+End; false; }' ||
  fail "the window did not run again after Stop ended the menu's wait"
printf '%s\n' "$TEXT" | grep -q '^NEVER' && fail "the program went on past the menu it was stopped on"

# A comment, green with COLORIZEIN=1.
xdotool key ctrl+End
xdotool type --delay 20 '* a comment line that is long enough to count'
wait_until 5 'import -window "$WINDOW" "$WORK/colour_on.png"; GREEN_ON=$(green_pixels "$WORK/colour_on.png"); [ "${GREEN_ON%.*}" -ge 50 ]'

# A long loop, stopped with Escape: the Run tool shows Stop while it runs and Run again
# within a second of the Escape; the next line then runs.
xdotool key ctrl+End
printf '\nDO I=1,1000000000\n  COMPUTE X = I\nEND\nDISPLAY "LOOPED"' | put_clipboard
xdotool key ctrl+v
xdotool key shift+Up shift+Up shift+Up shift+Home Return
# The Run tool's image (the 14th tool) in the window's toolbar: red while it is Stop.
run_tool() { import -window "$WINDOW" -crop 1x1+341+34 -format '%[fx:r>0.6 && g<0.3 ? 1 : 0]' info: 2>/dev/null; }
wait_until 10 '[ "$(run_tool)" = 1 ]' || fail "the Run tool does not show Stop during the run"
import -window "$WINDOW" "$WORK/running.png"
T0=$(date +%s.%N)
xdotool key Escape
wait_until 2 '[ "$(run_tool)" = 0 ]'
T1=$(date +%s.%N)
xdotool type --delay 10 'DISPLAY "AFTER"'
xdotool key Return
wait_until 2 'TEXT=$(window_text); printf "%s\n" "$TEXT" | grep -q "^AFTER" || { xdotool key ctrl+End; false; }'
import -window root "$WORK/stopped.png"
printf '%s\n' "$TEXT" > "$WORK/stopped.txt"
grep -q '^AFTER' "$WORK/stopped.txt" || fail "the stopped loop did not end: '$TEXT'"
grep -q '^LOOPED' "$WORK/stopped.txt" && fail "the loop ran to its end"
STOP_TIME=$(awk -v a="$T0" -v b="$T1" 'BEGIN { printf "%.2f", b - a }')
echo "stop took $STOP_TIME s" >"$WORK/stop_time.txt"
awk -v t="$STOP_TIME" 'BEGIN { exit !(t < 1) }' || fail "Stop took $STOP_TIME s"

# Quit while the loop runs: the unsaved window asks, No, and the program ends with 0.
xdotool key ctrl+End
printf '\nDO I=1,1000000000\n  COMPUTE X = I\nEND' | put_clipboard
xdotool key ctrl+v
xdotool key shift+Up shift+Up shift+Home Return
wait_until 10 '[ "$(run_tool)" = 1 ]' || fail "the second loop did not start"
xdotool key ctrl+q
[ -n "$(wait_for_window '^zotapro$' 5)" ] || fail "Ctrl+Q mid-run asked nothing about the unsaved window"
import -window root "$WORK/quit_question.png"
xdotool key alt+n
wait_ended $APP 5 || fail "still running 5 s after a quit mid-run"
wait $APP
STATUS=$?
APP=
[ "$STATUS" -eq 0 ] || fail "the quit mid-run ended with $STATUS"

start plain 'COLORIZEIN=0
'
xdotool type --delay 20 '* a comment line that is long enough to count'
wait_drawn "$WINDOW"
import -window "$WINDOW" "$WORK/colour_off.png"
GREEN_OFF=$(green_pixels "$WORK/colour_off.png")
stop
echo "green on $GREEN_ON, off $GREEN_OFF" >"$WORK/green.txt"
[ "${GREEN_ON%.*}" -ge 50 ] || fail "few green pixels with COLORIZEIN=1: $GREEN_ON"
[ "${GREEN_OFF%.*}" -le 5 ] || fail "green pixels with COLORIZEIN=0: $GREEN_OFF"
echo "shell run: noname01.txt{io}, HELLO 42, a selection once, a user menu, Stop, colours"
