#!/bin/bash
# The workspace lists under a private X server, by keys only: a pasted program makes three
# quarterly series and a matrix; View > List of Series opens "List of Series" listing them,
# and a second View > List of Series brings the same window back; View > List of Variables
# opens "List of Global Variables". Screenshots go to the work folder.
# Usage: with_xvfb.sh lists_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
start_zotapro

# The program pasted at the end and run with Return, the selection over its lines.
run_lines $'CALENDAR(Q) 2000 1\nALLOCATE 2004:4\nSET GDP = 100+T\nSET RATE = SIN(T)\nSET LATE = T\nDECLARE SYMMETRIC[REAL] S(2,2)\nCOMPUTE S = ||1.0|0.5,2.0||\nDISPLAY "MADE"' 7 0
# The last line's output tells the run is over.
wait_for_text '^MADE' 20 >/dev/null || fail "the program did not run"

open_view_item() {
  xdotool key alt+v
  xdotool key "$1"
}
open_view_item s
LIST=$(timeout 10 xdotool search --sync --onlyvisible --name '^List of Series' | head -1)
[ -n "$LIST" ] || fail "View > List of Series opened no window"
wait_drawn "$LIST"
import -window root "$WORK/series_list.png"
open_view_item s
# A second list that must not come: nothing to wait on but the time it would take to open.
sleep 1
[ "$(xdotool search --onlyvisible --name '^List of Series' | wc -l)" = "1" ] || fail "a second series list opened"

open_view_item v
VARS=$(timeout 10 xdotool search --sync --onlyvisible --name '^List of Global Variables' | head -1)
[ -n "$VARS" ] || fail "View > List of Variables opened no window"
wait_drawn "$VARS"
import -window root "$WORK/variable_list.png"
stop_zotapro
echo "PASS: lists"
