#!/bin/bash
# Lines typed in the program window while a run goes on, under a private X server: the run is
# a line that keeps the interpreter busy for a few seconds of processor time and then prints.
# - A line typed and Returned during it runs once it has ended, and the run's output goes on
#   a line of its own under the run line, above the typed line, which keeps its text.
# - A line typed during a run and not Returned keeps its text on its own line under the
#   output, the caret at its end; Return then runs it.
# - A second line Returned while one already waits is refused and keeps its text; Stop drops
#   the waiting line, which stays in the window.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh type_ahead_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
start_zotapro 'COLORIZEIN=0\n'

# The Run tool's image (the 14th tool): red while it is Stop.
run_tool() { timeout 3 import -window "$WINDOW" -crop 1x1+341+34 -format '%[fx:r>0.6 && g<0.3 ? 1 : 0]' info: 2>/dev/null; }
# wait_tool STATE [TIMEOUT]: until the Run tool is Stop (1) or Run (0), for up to TIMEOUT seconds (15).
wait_tool() {
  local tool_state=$1
  wait_until "${2:-15}" '[ "$(run_tool)" = "$tool_state" ]'
}
# A run of about SECONDS of the interpreter's time, then LABEL printed.
busy_line() { echo "COMPUTE T0=%CPUTIME();UNTIL %CPUTIME()>=T0+$1;COMPUTE K=1;END;DISPLAY \"$2\""; }
# The window's text as lines joined by "|" (without the empty last line).
joined() { window_text | tr '\n' '|'; }
# expect_lines WHAT LINE...: the window holds the lines so far (SHOWN) and these after them.
SHOWN=()
expect_lines() {
  local what=$1 want
  shift
  SHOWN+=("$@")
  want=$(printf '%s|' "${SHOWN[@]}")
  [ "$(joined)" = "${want%|}" ] || fail "$what: the window holds $(joined)"
}

# ---- a line Returned during the run: it runs after it, under the run's output ----
xdotool type --delay 10 "$(busy_line 6 RAN)"
xdotool key Return
wait_tool 1 || fail "the busy line does not run"
xdotool type --delay 10 'DISPLAY "STOPPED"'
xdotool key Return
# The processor time counts every thread's: slow key handling shortens the run.
[ "$(run_tool)" = 1 ] || fail "the run ended before the typed line was Returned: $(joined)"
import -window root "$WORK/typed_ahead.png"
DURING=$(joined)
[ "$DURING" = "$(busy_line 6 RAN)|DISPLAY \"STOPPED\"" ] || fail "while the run went on the window held: $DURING"
wait_for_text '^STOPPED$' 30 > "$WORK/after.txt" || fail "the line Returned during the run never ran: $(tr '\n' '|' < "$WORK/after.txt")"
wait_tool 0 || fail "the Run tool stayed Stop"
import -window root "$WORK/ran_after.png"
expect_lines "after both runs" "$(busy_line 6 RAN)" RAN 'DISPLAY "STOPPED"' STOPPED

# ---- a line typed and not Returned: the output goes above it ----
xdotool key ctrl+End
xdotool type --delay 10 "$(busy_line 3 FIRST)"
xdotool key Return
wait_tool 1 || fail "the second busy line does not run"
xdotool type --delay 10 'DISPLAY "LATER"'
wait_tool 0 || fail "the second busy line never ended"
# The caret stayed at the end of the typed line: typing goes on there.
xdotool type --delay 10 ' "ON"'
import -window root "$WORK/typed_not_run.png"
expect_lines "the output is not above the line being typed" "$(busy_line 3 FIRST)" FIRST 'DISPLAY "LATER" "ON"'
# Return there runs it (the copy of the text above selected it all).
xdotool key ctrl+End Return
wait_for_text '^LATER ON$' > "$WORK/later.txt" || fail "the typed line did not run: $(tr '\n' '|' < "$WORK/later.txt")"
expect_lines "after the typed line ran" 'LATER ON'

# ---- one line waits at a time; Stop drops it ----
xdotool key ctrl+End
xdotool type --delay 10 "$(busy_line 30 NEVER)"
xdotool key Return
wait_tool 1 || fail "the long busy line does not run"
xdotool type --delay 10 'DISPLAY "WAITED"'
xdotool key Return
xdotool type --delay 10 'DISPLAY "REFUSED"'
xdotool key Return
import -window root "$WORK/refused.png"
xdotool key Escape
wait_tool 0 || fail "Escape did not stop the long run"
import -window root "$WORK/stopped.png"
TEXT=$(window_text)
printf '%s\n' "$TEXT" > "$WORK/stopped.txt"
printf '%s\n' "$TEXT" | grep -q '^DISPLAY "WAITED"$' || fail "the waiting line's text is gone: $(joined)"
printf '%s\n' "$TEXT" | grep -q '^DISPLAY "REFUSED"$' || fail "the refused line's text is gone: $(joined)"
printf '%s\n' "$TEXT" | grep -Eq '^(WAITED|REFUSED|NEVER)$' && fail "a line ran after Stop: $(joined)"
# The refused line runs now (the copy of the text above selected it all).
xdotool key ctrl+End Return
wait_for_text '^REFUSED$' > "$WORK/again.txt" || fail "no line ran after the stop: $(tr '\n' '|' < "$WORK/again.txt")"
stop_zotapro
echo "PASS: lines typed during a run keep their text and place, one runs after it, Stop drops it"
