#!/bin/bash
# Reports in the interactive program, by keys only: a report shown with a window title opens
# a window of that title whose copied cells hold the table; one shown without prints into the
# output window; Window > Reports > 1 opens the newest queued report again.
# Usage: with_xvfb.sh report_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
ZOTAPRO=$PROBE
mkdir -p "$XDG_CONFIG_HOME/zota"
printf 'COLORIZEIN=0\n' > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"

"$ZOTAPRO" >"$WORK/zotapro.log" 2>&1 &
APP=$!
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^noname01\.txt\{io\}' | head -1)
[ -n "$WINDOW" ] || fail "no noname01.txt{io} within 10 s"
wait_for_focus "$WINDOW" || fail "noname01.txt{io} never took the keyboard"

# There is no window manager: a window takes the keyboard by being raised and focused.
focus() {
  xdotool windowraise "$1" windowfocus --sync "$1" 2>/dev/null
  wait_for_focus "$1"
}

clip_of() {
  focus "$1"
  copy_window_text
}

printf 'REPORT(ACT=DEF)\nREPORT(ATC=1) "alpha" 0.125 2\nREPORT(ATC=1) "beta" 7.5 3' | put_clipboard
xdotool key ctrl+v
xdotool key shift+Up shift+Up shift+Home Return
xdotool key ctrl+End
xdotool type --delay 20 'REPORT(ACT=SHOW,WINDOW="Bar Report")'
xdotool key Return
BAR=$(timeout 10 xdotool search --sync --onlyvisible --name '^Bar Report' | head -1)
[ -n "$BAR" ] || fail "no window titled Bar Report within 10 s"
wait_until 10 'clip_of "$BAR" > "$WORK/bar_report.txt"; grep -q beta "$WORK/bar_report.txt"'
import -window root "$WORK/bar_report.png"
grep -q 'alpha' "$WORK/bar_report.txt" || fail "the Bar Report cells lack alpha: $(cat "$WORK/bar_report.txt")"
grep -q '0.125' "$WORK/bar_report.txt" || fail "the Bar Report cells lack 0.125: $(cat "$WORK/bar_report.txt")"
grep -q 'beta' "$WORK/bar_report.txt" || fail "the Bar Report cells lack beta"

# Without a window title the table is printed into the output window.
focus "$WINDOW"
xdotool key ctrl+End
xdotool type --delay 20 'REPORT(ACT=SHOW)'
xdotool key Return
# The printed table's last row, in the output window's own form (the program's line differs).
wait_for_text '^beta +7\.500 +3$' 10 > "$WORK/printed.txt"
grep -q '^REPORT(ACT=SHOW)$' "$WORK/printed.txt" || fail "not the program window: $(cat "$WORK/printed.txt")"
sed -n '/^REPORT(ACT=SHOW)$/,$p' "$WORK/printed.txt" | grep -q 'beta.*7.5' ||
  fail "REPORT(ACT=SHOW) printed no table: $(cat "$WORK/printed.txt")"

# Window > Reports > 1: a new window over the newest queued copy.
BEFORE=$(xdotool search --onlyvisible --name '^User Report' 2>/dev/null | wc -l)
MENUS=$(visible_windows)
xdotool key alt+w
xdotool key r
wait_until 5 '[ "$(visible_windows)" -ge $((MENUS + 2)) ]'
wait_drawn root
import -window root "$WORK/reports_menu.png"
xdotool key 1
wait_until 5 'AFTER=$(xdotool search --onlyvisible --name "^User Report" 2>/dev/null | wc -l); [ "$AFTER" -gt "$BEFORE" ]'
wait_drawn root
import -window root "$WORK/reports_item.png"
[ "$AFTER" -gt "$BEFORE" ] || fail "Window > Reports > 1 opened no window ($BEFORE -> $AFTER)"
kill $APP 2>/dev/null
wait_ended $APP 5
kill -9 $APP 2>/dev/null
wait $APP 2>/dev/null
APP=
echo "report run: Bar Report window with the table, the printed table, Window > Reports > 1"
