#!/bin/bash
# Four document windows on an X server of their own, driven by keys only: Alt+W T tiles them
# side by side (geometry read back from the X server); Ctrl+Q closes the saved ones and asks
# about the unsaved one, Ctrl+C copies the question; Escape cancels the quit and keeps it;
# Ctrl+Q then Alt+N ends the program with 0. The test never focuses a window itself.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh windows_run.sh PROBE WORK
set -u
. "$(dirname "$0")/probe_env.sh"

"$PROBE" >"$WORK/probe.log" 2>&1 &
APP=$!
for n in 1 2 3 4; do
  W=$(timeout 10 xdotool search --sync --onlyvisible --name "^Window $n" | head -1)
  [ -n "$W" ] || fail "no Window $n within 10 s"
  eval "WIN$n=$W"
done
sleep 0.5
import -window root "$WORK/windows.png"

# The frame's top-left corner and size, as the X server has it.
geometry() {
  xdotool getwindowgeometry "$1" | awk '/Position/ {split($2, p, ","); x = p[1]; y = p[2]}
    /Geometry/ {split($2, g, "x"); print x, y, g[1], g[2]}'
}

xdotool key --delay 100 alt+w
sleep 0.4
import -window root "$WORK/window_menu.png"
xdotool key --delay 100 t
sleep 1
import -window root "$WORK/tiled.png"
# Side by side on the 1024 x 768 screen: two columns of two, each half the screen's width.
declare -A XS YS
for n in 1 2 3 4; do
  eval "W=\$WIN$n"
  read -r X Y WIDTH HEIGHT < <(geometry "$W")
  echo "Window $n: $X,$Y ${WIDTH}x$HEIGHT" >>"$WORK/geometry.txt"
  XS[$X]=1
  YS[$Y]=1
  [ "$WIDTH" -ge 500 ] && [ "$WIDTH" -le 513 ] || fail "Window $n is $WIDTH wide after tiling"
  [ "$HEIGHT" -ge 370 ] && [ "$HEIGHT" -le 385 ] || fail "Window $n is $HEIGHT high after tiling"
done
[ "${#XS[@]}" -eq 2 ] && [ "${#YS[@]}" -eq 2 ] || fail "not two columns of two: $(cat "$WORK/geometry.txt")"

# Quitting asks about the unsaved window; Ctrl+C copies the box's text.
xdotool key ctrl+q
ALERT=$(timeout 10 xdotool search --sync --onlyvisible --pid "$APP" --name '' | while read -r w; do
  case "$(xdotool getwindowname "$w")" in Window*) ;; *) echo "$w";; esac; done | head -1)
sleep 0.5
import -window root "$WORK/alert.png"
xdotool key ctrl+c
sleep 0.3
COPIED=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
echo "$COPIED" >"$WORK/copied.txt"
grep -q "Save Changes Before Close?" "$WORK/copied.txt" || fail "Ctrl+C copied '$COPIED'"
grep -q "Window 4" "$WORK/copied.txt" || fail "the copied text does not name the window: '$COPIED'"

# Escape cancels: the quit stops at the unsaved window, which stays (those closed before it,
# with nothing to save, stay closed).
xdotool key Escape
sleep 0.5
import -window root "$WORK/after_escape.png"
kill -0 $APP 2>/dev/null || fail "Escape ended the program"
[ "$(xdotool search --onlyvisible --name '^Window 4' | wc -l)" -eq 1 ] || fail "the unsaved window went on Escape"

# The keyboard came back to a window by itself: Ctrl+Q reaches the program again.
xdotool key ctrl+q
sleep 0.5
import -window root "$WORK/alert_again.png"
xdotool key alt+n
for _ in $(seq 50); do
  kill -0 $APP 2>/dev/null || break
  sleep 0.1
done
kill -0 $APP 2>/dev/null && fail "still running after Ctrl+Q, Alt+N"
wait $APP
STATUS=$?
APP=
[ "$STATUS" -eq 0 ] || fail "ended with $STATUS"
echo "windows: four shown, tiled side by side, quit asked and copied, Escape kept the unsaved one, Alt+N ended with 0"
