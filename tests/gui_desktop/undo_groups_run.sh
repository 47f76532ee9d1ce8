#!/bin/bash
# The roads of a run's output undo step, under a private X server, each followed by a line
# that must still run (the editing component aborts on an undo step ended twice): a running
# program's text deleted and the run stopped with Escape; a line typed and held while a
# modal matrix window holds the run, run when the window closes; an error mid-run after an
# edit; the program window closed mid-run. Screenshots go to the work folder.
# Usage: with_xvfb.sh undo_groups_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
start_zotapro 2>"$WORK/zotapro.err"

alive() { kill -0 $APP 2>/dev/null || fail "the program ended ($1): $(tail -3 "$WORK/zotapro.log")"; }
# The Run tool's image (the 14th tool): red while it is Stop.
run_tool() {
  alive "a run"
  timeout 3 import -window "$WINDOW" -crop 1x1+341+34 -format '%[fx:r>0.6 && g<0.3 ? 1 : 0]' info: 2>/dev/null
}
# Up to 15 s by the clock, however long each look takes on a loaded machine.
wait_running() {
  local deadline=$((SECONDS + 15))
  while [ "$SECONDS" -lt "$deadline" ]; do [ "$(run_tool)" = 1 ] && return; sleep 0.05; done
  fail "the loop does not run"
}
# A line typed at the end and run; its output waited for.
check_runs() {
  alive "$2"
  xdotool windowfocus --sync "$WINDOW"
  xdotool key ctrl+End Return
  xdotool type --delay 10 "DISPLAY \"$1\""
  xdotool key Return
  wait_for_text "^$1" > "$WORK/$1.txt" || fail "DISPLAY did not run after $2: $(tail -3 "$WORK/$1.txt")"
  alive "$2"
}

# Stop: the loop runs, a line above it is selected and deleted, Escape.
printf '* delete me\nDO I=1,1000000000\n  COMPUTE X = I\nEND' | put_clipboard
xdotool key ctrl+v
xdotool key shift+Up shift+Up shift+Home Return
wait_running
xdotool key ctrl+Home shift+End Delete
xdotool key Escape
for _ in $(seq 40); do [ "$(run_tool)" = 0 ] && break; sleep 0.05; done
import -window root "$WORK/stopped.png"
check_runs STOPPED "a deletion during a stopped run"
window_text | grep -q '^\* delete me' && fail "the deletion did not happen"

# Suspension: MEDIT(MOD) holds the run; a line typed and Return is held until it closes.
run_lines $'\nDECLARE RECTANGULAR[REAL] M(2,2)\nCOMPUTE M = ||1,2|3,4||\nMEDIT(MOD) M' 2
MATRIX=$(wait_for_window '^M$')
[ -n "$MATRIX" ] || fail "MEDIT(MOD) opened no window"
xdotool windowmove "$MATRIX" 520 420
xdotool windowfocus --sync "$WINDOW"
xdotool key ctrl+End Return
xdotool type --delay 10 'DISPLAY "HELD"'
xdotool key Return
import -window root "$WORK/held.png"
window_text | grep -q '^HELD' && fail "the line typed while MEDIT held the run ran at once"
xdotool windowraise "$MATRIX"
xdotool windowfocus --sync "$MATRIX"
xdotool key ctrl+w
for _ in $(seq 50); do xdotool search --onlyvisible --name '^M$' >/dev/null || break; sleep 0.1; done
# The held line run now: Return on it.
xdotool windowfocus --sync "$WINDOW"
xdotool key ctrl+End Up Return
wait_for_text '^HELD' > "$WORK/held.txt" || fail "the held line did not run after the matrix window closed"
alive "the held line's run"
check_runs SUSPENDED "the held line's run"

# An error mid-run after an edit: the run's step is closed by the edit, the error ends it.
printf '\nDO I=1,100000000\n  COMPUTE X = I\nEND\nCOMPUTE Y = NOSUCHFUNCTION(1)' | put_clipboard
xdotool key ctrl+End ctrl+v
xdotool key shift+Up shift+Up shift+Up shift+Home Return
wait_running
xdotool key ctrl+Home shift+End Delete
for _ in $(seq 200); do [ "$(run_tool)" = 0 ] && break; sleep 0.05; done
check_runs ERRORED "an error after an edit"

# The window closed mid-run, with a second window open: No to its question.
xdotool key ctrl+n
SECOND=$(wait_for_window '^noname02')
[ -n "$SECOND" ] || fail "Ctrl+N opened no window"
xdotool windowfocus --sync "$WINDOW"
run_lines $'\nDO I=1,1000000000\n  COMPUTE X = I\nEND' 2 0
wait_running
xdotool key ctrl+Home shift+End Delete ctrl+w
BOX=$(wait_for_window '^zotapro$' 5)
[ -n "$BOX" ] && xdotool key n
for _ in $(seq 50); do xdotool search --onlyvisible --name '^noname01' >/dev/null || break; sleep 0.1; done
import -window root "$WORK/closed.png"
alive "the program window closed mid-run"
# The next window opened is the program window.
xdotool windowfocus --sync "$SECOND"
xdotool key ctrl+n
WINDOW=$(wait_for_window '^noname03')
[ -n "$WINDOW" ] || fail "Ctrl+N opened no window after the close"
check_runs CLOSED "the program window closed mid-run"
grep -i 'assert' "$WORK/zotapro.log" "$WORK/zotapro.err" && fail "an assertion was reported"
echo "undo groups: stop, suspension, error and close mid-run each left a working program"
