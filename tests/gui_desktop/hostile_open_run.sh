#!/bin/bash
# Paths that are not regular files named on the desktop program's command line: a FIFO (it
# used to block before any window), a folder (an empty window named after it) and a
# character device made in the work folder (it used to fill the memory). Each gets an alert
# naming it and no window of its own; the program goes on to its first window. The alert's
# text is copied with Ctrl+C. The data program beside it makes the same check, and opens a
# small native data file under a limit on the address space (it used to read whole files and
# ran out of memory there). Screenshots go to the work folder.
# Usage: with_xvfb.sh hostile_open_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
mkdir -p "$XDG_CONFIG_HOME/zota"
: > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"

mkfifo "$WORK/pipe.prg" || fail "no FIFO"
mkdir "$WORK/folder.prg" || fail "no folder"
CASES="pipe.prg folder.prg"
# A device needs the right to make one; a null device stands in for any (it reads as empty).
if mknod "$WORK/device.prg" c 1 3 2>/dev/null; then CASES="$CASES device.prg"; fi

# refused PROGRAM NAME: PROGRAM started on the work folder's NAME shows an alert that names
# it as not a regular file; its screenshot and text stay in the work folder, Return closes it.
refused() {
  "$1" "$WORK/$2" >"$WORK/${1##*/}_$2.log" 2>&1 &
  APP=$!
  local alert copied
  alert=$(timeout 10 xdotool search --sync --onlyvisible --pid "$APP" --name '' 2>/dev/null | head -1)
  [ -n "$alert" ] || fail "${1##*/} showed no window at all for $2 within 10 s"
  wait_drawn "$alert"
  import -window root "$WORK/alert_${1##*/}_$2.png"
  # Copied again until the text comes (10 s at most): a loaded machine draws the alert late.
  local want="$WORK/$2 is not a regular file and cannot be read"
  put_clipboard none
  wait_until 10 'xdotool windowfocus --sync "$alert" 2>/dev/null; xdotool key ctrl+c; copied=$(clipboard_text); grep -qF -- "$want" <<<"$copied"'
  printf '%s\n' "$copied" >"$WORK/alert_${1##*/}_$2.txt"
  grep -qF -- "$want" "$WORK/alert_${1##*/}_$2.txt" || fail "${1##*/}'s alert for $2 reads '$copied'"
  xdotool key Return
}

for name in $CASES; do
  refused "$PROBE" "$name"
  WINDOW=$(wait_for_window '^noname01\.txt\{io\}')
  [ -n "$WINDOW" ] || fail "no first window after the alert for $name"
  import -window root "$WORK/after_$name.png"
  [ -z "$(xdotool search --onlyvisible --name "$name" 2>/dev/null)" ] || fail "a window named after $name"
  stop_zotapro
done

# The data program: the FIFO refused by name; a valid file of 2 series opened under ulimit -v.
ZOTADATA=$(dirname "$PROBE")/zotadata
refused "$ZOTADATA" pipe.prg
stop_zotapro

(cd "$WORK" && printf 'CALENDAR(M) 2010 1\nALLOCATE 40\nSET A = T\nSET B = 2*T\nOPEN COPY v.zot\nCOPY(FORMAT=ZOT) 1 40 A B\n' > mk.zpf &&
  "$PROBE" RUN mk.zpf >/dev/null 2>&1) || fail "no v.zot written"
# A sanitized build's shadow memory alone needs more address space than the limit.
if ldd "$ZOTADATA" | grep -q libasan; then
  echo "zotadata under ulimit -v: not run in a sanitized build"
else
  (ulimit -v 4000000; exec "$ZOTADATA" "$WORK/v.zot" >"$WORK/zotadata_limit.log" 2>&1) &
  APP=$!
  WINDOW=$(wait_for_window 'v\.zot' 15)
  [ -n "$WINDOW" ] || fail "zotadata opened no window for v.zot under ulimit -v: $(cat "$WORK/zotadata_limit.log")"
  wait_drawn "$WINDOW"
  import -window root "$WORK/zotadata_limit.png"
  stop_zotapro
fi
echo "PASS: hostile opens"
