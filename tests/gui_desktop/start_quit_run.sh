#!/bin/bash
# The desktop program started and quit again and again on a loaded machine, under a private
# X server: each start shows its program window, Ctrl+Q ends it with 0 within 5 s, and
# nothing is written to its standard error (an abort's message is kept there). A failing
# start's stderr and a screenshot go to the work folder.
# Usage: with_xvfb.sh start_quit_run.sh ZOTAPRO WORK [STARTS (200)]
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_end.sh"
STARTS=${3:-200}
mkdir -p "$XDG_CONFIG_HOME/zota"

# The load: busy loops on every core the test may use, ended with the script.
LOAD=()
for _ in $(seq "$(nproc)"); do
  timeout 900 sh -c 'while :; do :; done' &
  LOAD+=($!)
done
trap '[ -n "${APP:-}" ] && kill -9 $APP 2>/dev/null; kill "${LOAD[@]}" 2>/dev/null' EXIT

for n in $(seq "$STARTS"); do
  : > "$XDG_CONFIG_HOME/zota/zotapro.conf"
  chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
  "$PROBE" >"$WORK/start.log" 2>"$WORK/start.err" &
  APP=$!
  WINDOW=$(timeout 20 xdotool search --sync --onlyvisible --pid $APP --name '^noname01\.txt\{io\}' 2>/dev/null | head -1)
  if [ -z "$WINDOW" ]; then
    import -window root "$WORK/start_$n.png"
    cp "$WORK/start.err" "$WORK/start_$n.err"
    fail "start $n: no program window within 20 s: $(tail -3 "$WORK/start.err")"
  fi
  xdotool windowfocus --sync "$WINDOW" 2>/dev/null
  xdotool key ctrl+q
  wait_for_end "quit_$n" || fail "start $n: still running 5 s after Ctrl+Q"
  if [ "$STATUS" -ne 0 ] || [ -s "$WORK/start.err" ]; then
    cp "$WORK/start.err" "$WORK/start_$n.err"
    fail "start $n ended with $STATUS: $(tail -5 "$WORK/start.err")"
  fi
done
echo "start and quit: $STARTS starts under load, each ended with 0 and nothing on stderr"
