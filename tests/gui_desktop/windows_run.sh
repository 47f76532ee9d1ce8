#!/bin/bash
# Four document windows on an X server of their own, driven by keys only: Alt+W T tiles them
# side by side (geometry read back from the X server); Ctrl+Q closes the saved ones and asks
# about the unsaved one, Ctrl+C copies the question; Escape cancels the quit and keeps it;
# Ctrl+Q then Alt+N ends the program with 0. The test never focuses a window itself.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh windows_run.sh PROBE WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"

"$PROBE" >"$WORK/probe.log" 2>&1 &
APP=$!
for n in 1 2 3 4; do
  W=$(timeout 10 xdotool search --sync --onlyvisible --name "^Window $n" | head -1)
  [ -n "$W" ] || fail "no Window $n within 10 s"
  eval "WIN$n=$W"
done
wait_drawn root
import -window root "$WORK/windows.png"

# The frame's top-left corner and size, as the X server has it.
geometry() {
  xdotool getwindowgeometry "$1" | awk '/Position/ {split($2, p, ","); x = p[1]; y = p[2]}
    /Geometry/ {split($2, g, "x"); print x, y, g[1], g[2]}'
}

MENUS=$(visible_windows)
xdotool key --delay 100 alt+w
wait_until 5 '[ "$(visible_windows)" -gt "$MENUS" ]' || fail "Alt+W opened no menu"
wait_drawn root
import -window root "$WORK/window_menu.png"
xdotool key --delay 100 t
# Tiled once each window is its share of the screen (checked one by one below).
tiled() {
  local n w
  for n in 1 2 3 4; do
    eval "w=\$WIN$n"
    read -r _ _ w _ < <(geometry "$w")
    [ "$w" -ge 500 ] && [ "$w" -le 513 ] || return 1
  done
}
wait_until 5 tiled
wait_drawn root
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
# ALERT: a visible window of the program's that was not on the screen before (SHOWN), once
# one is, for up to 10 s.
shown_windows() { xdotool search --onlyvisible --all --pid "$APP" --name '' 2>/dev/null | sort; }
new_window() { ALERT=$(comm -13 <(printf '%s\n' "$SHOWN") <(shown_windows) | head -1); [ -n "$ALERT" ]; }
alert_window() { ALERT=; wait_until 10 new_window; }
SHOWN=$(shown_windows)
xdotool key ctrl+q
alert_window
[ -n "$ALERT" ] || fail "Ctrl+Q asked nothing"
wait_drawn "$ALERT"
import -window root "$WORK/alert.png"
put_clipboard none
xdotool key ctrl+c
wait_until 5 '[ "$(clipboard_text)" != none ]'
COPIED=$(clipboard_text)
echo "$COPIED" >"$WORK/copied.txt"
grep -q "Save Changes Before Close?" "$WORK/copied.txt" || fail "Ctrl+C copied '$COPIED'"
grep -q "Window 4" "$WORK/copied.txt" || fail "the copied text does not name the window: '$COPIED'"

# Escape cancels: the quit stops at the unsaved window, which stays (those closed before it,
# with nothing to save, stay closed).
xdotool key Escape
wait_closed "$ALERT" || fail "Escape left the question open"
wait_drawn root
import -window root "$WORK/after_escape.png"
kill -0 $APP 2>/dev/null || fail "Escape ended the program"
[ "$(xdotool search --onlyvisible --name '^Window 4' | wc -l)" -eq 1 ] || fail "the unsaved window went on Escape"

# The keyboard came back to a window by itself: Ctrl+Q reaches the program again.
SHOWN=$(shown_windows)
xdotool key ctrl+q
alert_window
[ -n "$ALERT" ] || fail "the second Ctrl+Q asked nothing"
wait_drawn "$ALERT"
import -window root "$WORK/alert_again.png"
xdotool key alt+n
wait_ended $APP 5 || fail "still running after Ctrl+Q, Alt+N"
wait $APP
STATUS=$?
APP=
[ "$STATUS" -eq 0 ] || fail "ended with $STATUS"
echo "windows: four shown, tiled side by side, quit asked and copied, Escape kept the unsaved one, Alt+N ended with 0"
