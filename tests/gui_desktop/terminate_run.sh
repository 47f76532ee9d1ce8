#!/bin/bash
# Told to terminate, the program ends without waiting on a panel, under a private X server:
# SIGTERM with a modified program window ends it with status 1 within 5 s; so does SIGTERM
# while its "Save Changes Before Close?" panel is open (a Ctrl+Q asked it first) and while a
# modal matrix window holds a run. A file saved before stays whole. Screenshots go to the
# work folder.
# Usage: with_xvfb.sh terminate_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/program_end.sh"
ZOTAPRO=$PROBE

# SIGTERM, then the status the program ended with within 5 s (fails when it did not end).
terminated() {
  kill -TERM $APP
  wait_for_end "$1_hung" || fail "still running 5 s after SIGTERM ($1)"
  [ "$STATUS" -eq 1 ] || fail "SIGTERM ($1) ended with $STATUS"
}

# A modified window: typed text.
start_zotapro
xdotool type --delay 10 '* typed and never saved'
terminated modified

# The save question open: Ctrl+Q asked it; nobody answers.
start_zotapro
xdotool type --delay 10 '* typed and never saved'
xdotool key ctrl+q
BOX=$(wait_for_window '^zotapro$' 5)
[ -n "$BOX" ] || fail "Ctrl+Q asked nothing about the modified window"
import -window root "$WORK/question_open.png"
terminated question

# A run held by a modal matrix window, with a file written by the run before it.
start_zotapro
run_lines "$(printf 'DECLARE RECTANGULAR[REAL] M(2,2)\nCOMPUTE M = ||1,2|3,4||\nOPEN COPY %s/kept.txt\nWRITE(UNIT=COPY) M\nCLOSE COPY\nMEDIT(MOD) M' "$WORK")" 5 0
MATRIX=$(wait_for_window '^M$')
[ -n "$MATRIX" ] || fail "MEDIT(MOD) opened no window"
import -window root "$WORK/medit_open.png"
terminated medit
grep -q '4' "$WORK/kept.txt" || fail "the file written before the termination is: $(cat "$WORK/kept.txt")"
ls -a "$WORK" | grep -q '^\.kept' && fail "a temporary file was left beside kept.txt"
echo "terminate run: SIGTERM ended a modified program, an open question and a held run with 1"
