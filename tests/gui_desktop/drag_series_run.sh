#!/bin/bash
# A series dragged with the mouse from one native data-file window onto a second: the second
# lists it, File > Save writes it, and a batch run reads it from that file with the series
# the file held before. Screenshots go to the work folder.
# Usage: with_xvfb.sh drag_series_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
ZOTAPRO=$PROBE
mkdir -p "$XDG_CONFIG_HOME/zota"
printf 'NEWWIND=0\n' > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
cd "$WORK"
rm -f from.zot onto.zot

printf 'CALENDAR(A) 2001\nALLOCATE 2004:1\nSET SALES = T * 10 + 0.5\nOPEN COPY from.zot\nCOPY(FORMAT=ZOTA) / SALES\nCLOSE COPY\nSET KEPT = 100 - T\nOPEN COPY onto.zot\nCOPY(FORMAT=ZOTA) / KEPT\nCLOSE COPY\n' > make.zpf
"$ZOTAPRO" RUN make.zpf >/dev/null 2>&1 || fail "the batch run made no data files"

"$ZOTAPRO" "$WORK/from.zot" "$WORK/onto.zot" >"$WORK/zotapro.log" 2>&1 &
APP=$!
FROM=$(window_named 'from\.zot')
ONTO=$(window_named 'onto\.zot')
[ -n "$FROM" ] && [ -n "$ONTO" ] || fail "the two data files did not open in windows"
# Side by side, each 470 wide.
xdotool windowsize "$FROM" 470 300 windowmove "$FROM" 20 60
xdotool windowsize "$ONTO" 470 300 windowmove "$ONTO" 530 60
wait_drawn root
# The first row of the source window selected, then dragged across with the button held.
xdotool windowactivate --sync "$FROM" 2>/dev/null || xdotool windowfocus --sync "$FROM"
eval "$(xdotool getwindowgeometry --shell "$FROM")"
FX=$X FY=$Y
eval "$(xdotool getwindowgeometry --shell "$ONTO")"
OX=$X OY=$Y
ROWY=$((FY + 85))
# drag X0 Y0 X1 Y1 SHOT [KEY]: the button pressed at the first point, moved there in steps, a screenshot, KEY pressed, released.
drag() {
  local k
  xdotool mousemove "$1" "$2" mousedown 1
  for k in 1 2 3 4 5 6 7 8 9 10 11 12; do
    xdotool mousemove $(( $1 + ($3 - $1) * k / 12 )) $(( $2 + ($4 - $2) * k / 12 ))
    # Between windows a drag moves only once the target has answered the last move: moves
    # sent faster are merged, and the drag never crosses.
    sleep 0.08
  done
  wait_drawn root
  import -window root "$WORK/$5.png"
  [ -n "${6:-}" ] && xdotool key "$6"
  xdotool mouseup 1
}
xdotool mousemove $((FX + 60)) $ROWY click 1
wait_drawn root
import -window root "$WORK/drag_selected.png"
# The drag's press apart from the click by more than the double-click interval (0.4 s): a
# double click would open the series' editor instead.
sleep 0.5
drag $((FX + 60)) $ROWY $((OX + 140)) $((OY + 130)) drag_over
wait_drawn root
import -window root "$WORK/drag_dropped.png"

# The target saved: a batch run reads both series from it.
xdotool windowactivate --sync "$ONTO" 2>/dev/null || xdotool windowfocus --sync "$ONTO"
touch saved_before
xdotool key ctrl+s
wait_written onto.zot saved_before || fail "Ctrl+S wrote no onto.zot"
import -window root "$WORK/drag_saved.png"
read_in_batch 'CALENDAR(A) 2001\nALLOCATE 2004:1\nOPEN DATA onto.zot\nDATA(FORMAT=ZOTA) 2001:1 2004:1 SALES KEPT\nPRINT SALES KEPT\n'
grep -q "2001:01 *10\.5 *99$" check.out && grep -q "2002:01 *20\.5 *98$" check.out ||
  fail "the target file reads back as: $(cat check.out)"
# View > List of Series, below the two: SALES dragged onto it is asked a workspace calendar
# (OK takes the series' own), stored, and printed by a program window.
xdotool windowactivate --sync "$FROM" 2>/dev/null || xdotool windowfocus --sync "$FROM"
xdotool key alt+v
xdotool key s
LIST=$(window_named '^List of Series')
[ -n "$LIST" ] || fail "View > List of Series opened no list"
xdotool windowsize "$LIST" 470 260 windowmove "$LIST" 20 420
wait_drawn root
eval "$(xdotool getwindowgeometry --shell "$LIST")"
xdotool windowactivate --sync "$FROM" 2>/dev/null || xdotool windowfocus --sync "$FROM"
xdotool mousemove $((FX + 60)) $ROWY click 1
sleep 0.5  # apart from the drag's press, as above
# Escape before the release cancels the drag: nothing dropped, so no calendar is asked.
drag $((FX + 60)) $ROWY $((X + 140)) $((Y + 120)) list_cancelling Escape
# A dialog that must not come: nothing to wait on but the time it would take to open.
sleep 1
[ -z "$(xdotool search --all --onlyvisible --pid "$APP" --name 'Date|Calendar|Workspace' 2>/dev/null)" ] ||
  fail "a drag cancelled with Escape still dropped onto the list"
drag $((FX + 60)) $ROWY $((X + 140)) $((Y + 120)) list_over
DATES=$(window_named 'Date|Calendar|Workspace')
[ -n "$DATES" ] || { import -window root "$WORK/list_calendar.png"; fail "the drop onto an undated workspace asked for no calendar"; }
wait_drawn "$DATES"
import -window root "$WORK/list_calendar.png"
xdotool windowactivate --sync "$DATES" 2>/dev/null
xdotool key Return
wait_closed "$DATES" || fail "Return left the calendar question open"
import -window root "$WORK/list_dropped.png"
paste_in_new_program_window 'PRINT 2001:1 2004:1 SALES'
xdotool key shift+Home Return
wait_for_text '^ *2002:01 +20\.5' 20 > "$WORK/program.txt" ||
  { import -window root "$WORK/list_printed.png"; fail "the workspace holds no SALES dropped on its list: $(cat "$WORK/program.txt")"; }
import -window root "$WORK/list_printed.png"
echo "PASS"
