#!/bin/bash
# The workspace lists under a private X server, by keys only: a pasted program makes three
# quarterly series and a matrix; View > List of Series opens "List of Series" listing them,
# and a second View > List of Series brings the same window back; View > List of Variables
# opens "List of Global Variables". Screenshots go to the work folder.
# Usage: with_xvfb.sh lists_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
ZOTAPRO=$PROBE
mkdir -p "$XDG_CONFIG_HOME/zota"
: > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"

"$ZOTAPRO" >"$WORK/zotapro.log" 2>&1 &
APP=$!
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^noname01\.txt\{io\}' | head -1)
[ -n "$WINDOW" ] || fail "no noname01.txt{io} within 10 s"
sleep 0.7

# The program pasted at the end and run with Return, the selection over its lines.
printf 'CALENDAR(Q) 2000 1\nALLOCATE 2004:4\nSET GDP = 100+T\nSET RATE = SIN(T)\nSET LATE = T\nDECLARE SYMMETRIC[REAL] S(2,2)\nCOMPUTE S = ||1.0|0.5,2.0||' |
  xclip -selection clipboard
xdotool key ctrl+End
sleep 0.2
xdotool key ctrl+v
sleep 0.2
for _ in $(seq 6); do xdotool key shift+Up; done
xdotool key shift+Home Return
sleep 1.5

open_view_item() {
  xdotool key alt+v
  sleep 0.4
  xdotool key "$1"
}
open_view_item s
LIST=$(timeout 10 xdotool search --sync --onlyvisible --name '^List of Series' | head -1)
[ -n "$LIST" ] || fail "View > List of Series opened no window"
sleep 1
import -window root "$WORK/series_list.png"
open_view_item s
sleep 1
[ "$(xdotool search --onlyvisible --name '^List of Series' | wc -l)" = "1" ] || fail "a second series list opened"

open_view_item v
VARS=$(timeout 10 xdotool search --sync --onlyvisible --name '^List of Global Variables' | head -1)
[ -n "$VARS" ] || fail "View > List of Variables opened no window"
sleep 1
import -window root "$WORK/variable_list.png"
kill $APP 2>/dev/null
APP=
echo "PASS: lists"
