#!/bin/bash
# A project named on the command line under a private X server: its window comes titled by
# the project's title and lists its members; Save As (Ctrl+Shift+S) writes a file that other
# tools read, with the directory entry first and the members, comments and an unknown key of
# the original; Run on the selected program reads its SOURCE file from the project, and the
# listing window shows the output; the member's contextual menu shows; Project > New
# Program... makes a program and its listing that Save writes into the project. Screenshots
# go to the work folder.
# Usage: with_xvfb.sh project_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
ZOTAPRO=$PROBE
mkdir -p "$XDG_CONFIG_HOME/zota"
printf 'NEWWIND=0\n' > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"

/usr/bin/python3 - "$WORK/wages.zprj" <<'PY'
import json, sys, zipfile
directory = {"title": "Wages Project", "custom": {"kept": 1}, "content": [
    {"filetype": 3, "filename": "model.zpf", "path": "", "comment": "the model"},
    {"filetype": 4, "filename": "sub.zpf", "path": "", "comment": ""}]}
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("ZPFZDirectory", json.dumps(directory))
    z.writestr("model.zpf", "SOURCE sub.zpf\n")
    z.writestr("sub.zpf", 'DISPLAY "FROM MEMBER" 6*7\n')
PY

cd "$WORK"
"$ZOTAPRO" "$WORK/wages.zprj" >"$WORK/zotapro.log" 2>&1 &
APP=$!
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^Wages Project' | head -1)
[ -n "$WINDOW" ] || fail "no window titled by the project within 10 s"
wait_drawn "$WINDOW"
import -window root "$WORK/project.png"

xdotool windowactivate --sync "$WINDOW" 2>/dev/null
xdotool key ctrl+shift+s
PANEL=$(timeout 10 xdotool search --sync --onlyvisible --name '^Save Project$' | head -1)
[ -n "$PANEL" ] || fail "Ctrl+Shift+S showed no Save Project panel"
wait_for_focus "$PANEL" || fail "the Save Project panel never took the keyboard"
wait_drawn "$PANEL"
import -window root "$WORK/save_as.png"
xdotool type --delay 20 "$WORK/copy.zprj"
xdotool key Return
wait_until 5 '[ -s "$WORK/copy.zprj" ]'
wait_closed "$PANEL" 5
import -window root "$WORK/saved.png"
[ -s "$WORK/copy.zprj" ] || fail "Save As wrote nothing"
[ "$(unzip -Z1 "$WORK/copy.zprj" | head -1)" = "ZPFZDirectory" ] || fail "the directory entry is not first"
LIST=$(unzip -p "$WORK/copy.zprj" ZPFZDirectory | jq -r '[.content[] | .filename + ":" + .comment] | join(",")')
[ "$LIST" = "model.zpf:the model,sub.zpf:" ] || fail "members written as '$LIST'"
[ "$(unzip -p "$WORK/copy.zprj" ZPFZDirectory | jq .custom.kept)" = "1" ] || fail "the unknown key was lost"
[ "$(unzip -p "$WORK/copy.zprj" sub.zpf)" = 'DISPLAY "FROM MEMBER" 6*7' ] || fail "a member's text changed"
# Run the selected program: SOURCE reads the member, and the listing window, a member of the
# project, shows its output.
xdotool windowactivate --sync "$WINDOW" 2>/dev/null
xdotool mousemove --window "$WINDOW" 30 69 click 1
# The Run tool is the toolbar's last: the rightmost green of the toolbar's middle row (green
# once the selection enables it).
run_tool_x() {
  RUNX=$(import -window "$WINDOW" -crop 600x1+0+34 +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[,:() ]+' 'NR > 1 && $3 < 120 && $4 > 120 && $5 < 80 { x = $1 } END { print x }')
  [ -n "$RUNX" ]
}
wait_until 5 run_tool_x
[ -n "$RUNX" ] || fail "no Run tool in the project window's toolbar"
xdotool mousemove --window "$WINDOW" $((RUNX - 5)) 34 click 1
LISTING=$(timeout 10 xdotool search --sync --onlyvisible --name '^model\.lst' | head -1)
[ -n "$LISTING" ] || { import -window root "$WORK/run.png"; fail "no model.lst window after Run"; }
# The run starts after the interpreter's reset: the listing is read until it shows the output.
OUT=
wait_until 10 'xdotool windowactivate --sync "$LISTING" 2>/dev/null; OUT=$(copy_window_text); printf "%s\n" "$OUT" | grep -q "FROM MEMBER *42"'
import -window root "$WORK/run.png"
printf '%s\n' "$OUT" > "$WORK/listing.txt"
grep -q 'FROM MEMBER *42' "$WORK/listing.txt" || fail "the listing shows '$OUT'"

# The window keeps its own file: it is still the project named on the command line.
timeout 5 xdotool search --onlyvisible --name '^Wages Project' >/dev/null || fail "the window lost its title"

# The member's contextual menu, then Project > New Program...: the name typed, the data
# source left at "No data needed", whose calendar wizard is cancelled; the program and the
# output window become members, and Save writes them into the project file. With no window
# manager the listing stays above the project window until the project window is raised.
xdotool windowraise "$WINDOW"
xdotool windowactivate --sync "$WINDOW" 2>/dev/null
xdotool mousemove --window "$WINDOW" 30 69 click 1
BEFORE=$(visible_windows)
xdotool mousemove --window "$WINDOW" 30 69 click 3
wait_until 5 '[ "$(visible_windows)" -gt "$BEFORE" ]' || fail "the member's contextual menu did not open"
wait_drawn root
import -window root "$WORK/context.png"
xdotool key Escape
xdotool windowactivate --sync "$WINDOW" 2>/dev/null
xdotool key alt+p
xdotool key p
ASK=$(timeout 10 xdotool search --sync --onlyvisible --name '^New Program$' | head -1)
[ -n "$ASK" ] || { import -window root "$WORK/new_program.png"; fail "Project > New Program... showed no dialog"; }
wait_for_focus "$ASK" || fail "ask never took the keyboard"
xdotool type --delay 20 "fresh"
import -window root "$WORK/new_program.png"
xdotool key Return
CAL=$(timeout 10 xdotool search --sync --onlyvisible --name '^Calendar$' | head -1)
[ -n "$CAL" ] || { import -window root "$WORK/calendar.png"; fail "no calendar wizard for a program needing no data"; }
wait_drawn "$CAL"
import -window root "$WORK/calendar.png"
xdotool key Escape
PROGRAM=$(timeout 10 xdotool search --sync --onlyvisible --name '^fresh\.zpf' | head -1)
[ -n "$PROGRAM" ] || fail "no fresh.zpf window"
timeout 5 xdotool search --onlyvisible --name '^fresh\.lst' >/dev/null || fail "the output window is not fresh.lst"
wait_drawn "$PROGRAM"
import -window root "$WORK/fresh.png"
xdotool windowraise "$WINDOW"
xdotool windowactivate --sync "$WINDOW" 2>/dev/null
xdotool mousemove --window "$WINDOW" 30 69 click 1
xdotool key ctrl+s
wait_until 5 'unzip -Z1 "$WORK/wages.zprj" 2>/dev/null | grep -qx fresh.zpf'
ENTRIES=$(unzip -Z1 "$WORK/wages.zprj" | tr '\n' ',')
[ "$ENTRIES" = "ZPFZDirectory,model.zpf,sub.zpf,model.lst,fresh.zpf,fresh.lst," ] || fail "saved entries '$ENTRIES'"
echo "PASS"
