#!/bin/bash
# The desktop program end to end under a private X server: the window comes within 10 s,
# Alt+F opens File with the recent files, Ctrl+Q ends it with 0 and nothing left running, and
# a termination signal ends it with 1. Screenshots go to the work folder.
# Usage: desktop_run.sh ZOTAPRO WORK
set -u
ZOTAPRO=$1
WORK=$2
rm -rf "$WORK"
mkdir -p "$WORK/config/zota" "$WORK/home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
touch "$WORK/first.zpf" "$WORK/second.zpf"
printf 'MRU1=3,%s\nMRU2=3,%s\nNEWWIND=0\n' "$WORK/second.zpf" "$WORK/first.zpf" > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"

fail() { echo "FAIL: $*"; exit 1; }
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
. "$(dirname "$0")/xserver.sh"

trap '[ -n "${APP:-}" ] && kill -9 $APP 2>/dev/null; stop_xserver' EXIT
start_xserver "$WORK/xvfb.log" || fail "no X server"

# Starts the program and waits for its window (10 s at most).
start() {
  "$ZOTAPRO" >"$WORK/zotapro_$1.log" 2>&1 &
  APP=$!
  WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^zotapro$' | head -1)
  [ -n "$WINDOW" ] || fail "no window within 10 s ($1)"
}

# Waits for the program to end (5 s at most) and gives its status.
finish() {
  wait_ended $APP 5 || fail "still running after $1"
  wait $APP
  STATUS=$?
  APP=
}

start keys
import -window root "$WORK/window.png"
BEFORE=$(visible_windows)
xdotool key --delay 100 alt+f
# Down to "Open Recent" (after New and Open), then Right opens the submenu.
xdotool key --delay 150 Down Down Right
wait_until 5 '[ "$(visible_windows)" -ge $((BEFORE + 2)) ]'
import -window root "$WORK/recent_files.png"
AFTER=$(visible_windows)
[ "$AFTER" -ge $((BEFORE + 2)) ] || fail "File and its recent submenu did not open ($BEFORE -> $AFTER windows)"
xdotool key --delay 100 Escape Escape Escape
xdotool key ctrl+q
finish "Ctrl+Q"
[ "$STATUS" -eq 0 ] || fail "Ctrl+Q ended with $STATUS"
# A process of the program left behind: one of this run's (its home is the run's own), not
# one of another desktop test running at the same time.
left_behind() {
  local pid
  for pid in $(pgrep -f "^$ZOTAPRO"); do
    tr '\0' '\n' < "/proc/$pid/environ" 2>/dev/null | grep -qxF "HOME=$WORK/home" && return 0
  done
  return 1
}
left_behind && fail "a process is left"
grep -q "^MRU1=3,$WORK/second.zpf$" "$XDG_CONFIG_HOME/zota/zotapro.conf" || fail "recent files not kept"

start signal
kill -TERM $APP
finish "SIGTERM"
[ "$STATUS" -eq 1 ] || fail "SIGTERM ended with $STATUS"
echo "desktop run: window, recent submenu, Ctrl+Q 0, SIGTERM 1"
