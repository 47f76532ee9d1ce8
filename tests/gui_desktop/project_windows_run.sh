#!/bin/bash
# Open windows made members of a project, under a private X server, menus opened by mouse and
# then the keys: Project > Add Window(s)... on the program window, a report window and the
# List of Series names the list as a window the project cannot keep and adds the other two,
# which Save As writes. Then the project opened from its file in a new session: the report
# member viewed comes back titled by its report, and Window > Reports > 1 opens it again;
# Project > New Program... adds a program, Save writes it, and Ctrl+Q right after quits
# without asking to save the project, the program still in its file. Screenshots go to the
# work folder.
# Usage: with_xvfb.sh project_windows_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
cd "$WORK"

# The menu titles along a window's menu bar, from its left edge.
MENU_VIEW=97 MENU_PROJECT=146 MENU_WINDOW=402
# menu_by_mouse WINDOW X KEY...: the menu whose title lies at X in WINDOW's menu bar opened
# by a click and shown, then the keys.
menu_by_mouse() {
  local window=$1 x=$2 before
  shift 2
  to_front "$window"
  before=$(visible_windows)
  xdotool mousemove --window "$window" "$x" 10 click 1
  wait_for_popup "$before" || fail "a click at $x in the menu bar opened no menu"
  [ $# -eq 0 ] || xdotool key "$@"
}
# entries FILE: the project file's entry names, comma-separated.
entries() { unzip -Z1 "$1" 2>/dev/null | tr '\n' ','; }

# --- The first session: three windows, one of which the project cannot keep.
start_zotapro
run_lines $'REPORT(ACT=DEF,TITLE="Random Effects")\nREPORT(ATC=1) "alpha" 0.125 2\nREPORT(ACT=SHOW,WINDOW="Random Effects")' 2 0
REPORT=$(wait_for_window '^Random Effects$' 15)
[ -n "$REPORT" ] || fail "REPORT(ACT=SHOW) opened no Random Effects window"
menu_by_mouse "$WINDOW" $MENU_VIEW s
[ -n "$(wait_for_window '^List of Series$')" ] || fail "View > List of Series opened no window"
menu_by_mouse "$WINDOW" $MENU_PROJECT n
answer 'Project Properties' type Audit Return
front '^Audit' "Project > New Project... made no project window titled Audit"
PROJECT=$FRONT
menu_by_mouse "$PROJECT" $MENU_PROJECT w
ADD=$(wait_for_window '^Add Windows$')
[ -n "$ADD" ] || fail "Project > Add Window(s)... showed no dialog"
to_front "$ADD"
wait_drawn "$ADD"
# Its list: noname01.txt{io}, Random Effects and List of Series, a row each 18 pixels down.
xdotool mousemove --window "$ADD" 60 39 click 1
xdotool keydown shift
xdotool mousemove --window "$ADD" 60 75 click 1
xdotool keyup shift
wait_drawn "$ADD"
import -window root "$WORK/add_windows.png"
xdotool key Return
alert_says zotapro 'List of Series cannot be kept in a project' window_refused
to_front "$PROJECT"
wait_drawn "$PROJECT"
import -window root "$WORK/project_members.png"
xdotool key ctrl+shift+s
panel_takes 'Save Project' "$WORK/audit.zprj"
wait_until 10 '[ -s "$WORK/audit.zprj" ]' || fail "Save As wrote no audit.zprj"
[ "$(entries "$WORK/audit.zprj")" = "ZPFZDirectory,noname01.txt,Random Effects," ] ||
  fail "the project file holds $(entries "$WORK/audit.zprj")"
LISTED=$(unzip -p "$WORK/audit.zprj" ZPFZDirectory | jq -r '[.content[].filename] | join(",")')
[ "$LISTED" = "noname01.txt,Random Effects" ] || fail "the project file lists $LISTED"
stop_zotapro

# --- The second session: the project from its file.
"$PROBE" "$WORK/audit.zprj" >"$WORK/zotapro2.log" 2>&1 &
APP=$!
front '^Audit' "the project file opened no window titled Audit"
PROJECT=$FRONT
wait_drawn "$PROJECT"
# The report member, the second row, viewed by a double click.
xdotool mousemove --window "$PROJECT" 30 87 click --repeat 2 --delay 80 1
REOPENED=$(wait_for_window '^Random Effects$')
[ -n "$REOPENED" ] || { import -window root "$WORK/reopened.png"; fail "the report member came back titled $(xdotool getactivewindow getwindowname 2>/dev/null)"; }
wait_drawn "$REOPENED"
menu_by_mouse "$REOPENED" $MENU_WINDOW
wait_drawn root
import -window root "$WORK/window_menu.png"
# Reports, then its first entry: a second window over the report.
BEFORE=$(visible_windows)
xdotool key r
wait_for_popup "$BEFORE" || { import -window root "$WORK/reports.png"; fail "Window > Reports opened no list (grey?)"; }
xdotool key 1
wait_until 10 '[ "$(xdotool search --onlyvisible --name "^Random Effects\$" 2>/dev/null | wc -l)" -ge 2 ]' ||
  { import -window root "$WORK/reports.png"; fail "Window > Reports > 1 opened no second Random Effects window"; }

# A new program of the project, then Save, then Ctrl+Q at once.
menu_by_mouse "$PROJECT" $MENU_PROJECT p
answer 'New Program' type fresh Return
CALENDAR=$(wait_for_window '^Calendar$' 15)
[ -n "$CALENDAR" ] || fail "no calendar wizard for a program needing no data"
to_front "$CALENDAR"
xdotool key Escape
[ -n "$(wait_for_window '^fresh\.zpf')" ] || fail "Project > New Program... opened no fresh.zpf window"
to_front "$PROJECT"
xdotool key ctrl+s
wait_until 10 'entries "$WORK/audit.zprj" | grep -q ",fresh\.zpf,"' || fail "Save did not write fresh.zpf: $(entries "$WORK/audit.zprj")"
to_front "$PROJECT"
xdotool key ctrl+q
# Quitting asks nothing: the program ends. A question would hold it until answered, so a
# program still there after a minute is the failure, with the question it shows (a window
# seen only for a moment while the windows close is no question).
wait_until 60 '! kill -0 $APP 2>/dev/null'
if kill -0 $APP 2>/dev/null; then
  ASKED=$(wait_for_window '^zotapro$' 1)
  if [ -n "$ASKED" ]; then
    import -window root "$WORK/quit_asked.png"
    to_front "$ASKED"
    put_clipboard none
    xdotool key ctrl+c
    wait_until 3 '[ "$(clipboard_text)" != none ]' || true
  fi
  fail "Ctrl+Q right after Save asked: $(clipboard)"
fi
APP=
entries "$WORK/audit.zprj" | grep -q ",fresh\.zpf," || fail "fresh.zpf left the project file: $(entries "$WORK/audit.zprj")"
echo "PASS: a window the project cannot keep is refused aloud; a reopened report is titled and listed; a saved project quits without asking"
