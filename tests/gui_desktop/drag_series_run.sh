#!/bin/bash
# A series dragged with the mouse from one native data-file window onto a second: the second
# lists it, File > Save writes it, and a batch run reads it from that file with the series
# the file held before. Screenshots go to the work folder.
# Usage: with_xvfb.sh drag_series_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
ZOTAPRO=$PROBE
mkdir -p "$XDG_CONFIG_HOME/zota"
printf 'NEWWIND=0\n' > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
cd "$WORK"
rm -f from.zot onto.zot

printf 'CALENDAR(A) 2001\nALLOCATE 2004:1\nSET SALES = T * 10 + 0.5\nOPEN COPY from.zot\nCOPY(FORMAT=ZOTA) / SALES\nCLOSE COPY\nSET KEPT = 100 - T\nOPEN COPY onto.zot\nCOPY(FORMAT=ZOTA) / KEPT\nCLOSE COPY\n' > make.zpf
"$ZOTAPRO" RUN make.zpf >/dev/null 2>&1 || fail "the batch run made no data files"

window_named() {
  local found
  for _ in $(seq 40); do
    found=$(xdotool search --all --onlyvisible --pid "$APP" --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.25
  done
}

"$ZOTAPRO" "$WORK/from.zot" "$WORK/onto.zot" >"$WORK/zotapro.log" 2>&1 &
APP=$!
FROM=$(window_named 'from\.zot')
ONTO=$(window_named 'onto\.zot')
[ -n "$FROM" ] && [ -n "$ONTO" ] || fail "the two data files did not open in windows"
# Side by side, each 560 wide.
xdotool windowsize "$FROM" 560 300 windowmove "$FROM" 20 60
xdotool windowsize "$ONTO" 560 300 windowmove "$ONTO" 640 60
sleep 0.7
# The first row of the source window selected, then dragged across with the button held.
xdotool windowactivate --sync "$FROM" 2>/dev/null || xdotool windowfocus --sync "$FROM"
eval "$(xdotool getwindowgeometry --shell "$FROM")"
FX=$X FY=$Y
eval "$(xdotool getwindowgeometry --shell "$ONTO")"
OX=$X OY=$Y
ROWY=$((FY + 85))
xdotool mousemove $((FX + 60)) $ROWY click 1
sleep 0.4
import -window root "$WORK/drag_selected.png"
xdotool mousedown 1
for step in 10 20 40 80 160 240 320 400 480 560 620; do
  xdotool mousemove $((FX + 60 + step)) $ROWY
  sleep 0.1
done
xdotool mousemove $((OX + 120)) $((OY + 120))
sleep 0.3
xdotool mousemove $((OX + 140)) $((OY + 130))
sleep 0.3
import -window root "$WORK/drag_over.png"
xdotool mouseup 1
sleep 1
import -window root "$WORK/drag_dropped.png"

# The target saved: a batch run reads both series from it.
xdotool windowactivate --sync "$ONTO" 2>/dev/null || xdotool windowfocus --sync "$ONTO"
sleep 0.3
xdotool key ctrl+s
sleep 1
import -window root "$WORK/drag_saved.png"
printf 'CALENDAR(A) 2001\nALLOCATE 2004:1\nOPEN DATA onto.zot\nDATA(FORMAT=ZOTA) 2001:1 2004:1 SALES KEPT\nPRINT SALES KEPT\n' > check.zpf
"$ZOTAPRO" RUN check.zpf > check.out 2>&1
cat check.lst >> check.out 2>/dev/null
grep -q "2001:01 *10\.5 *99$" check.out && grep -q "2004:01 *40\.5 *96$" check.out ||
  fail "the target file reads back as: $(cat check.out)"
echo "PASS"
