#!/bin/bash
# What a user reaches first, under a private X server:
# - the start-up keys against a restart: NEWWIND=0, NEWOUTPUT=1 and SERIES=1 open an output
#   window and the series list, not a program window;
# - a data-file window's contextual menu from the Menu key, a right click and Shift+F10, its
#   "Copy Names Only" putting the selected name on the clipboard;
# - a program window's own contextual menu (Select All first), and Edit > Copy and Paste by
#   their mnemonics with text selected and on the clipboard;
# - File > Clear Program forgetting what a program made;
# - files named on the command line by type: a graph file in a graph window, a comma-separated
#   file said to open through Import;
# - File > Open on a project: its project window;
# - Help > Find in Examples starting in the installed examples and finding the procedures'
#   files too, an example opened from its results.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh reach_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
ZOTAPRO=$PROBE
cd "$WORK"
write_conf() {
  mkdir -p "$XDG_CONFIG_HOME/zota"
  printf '%s' "$1" > "$XDG_CONFIG_HOME/zota/zotapro.conf"
  chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
}

# ---- start-up keys ----
write_conf $'NEWWIND=0\nNEWOUTPUT=1\nSERIES=1\n'
"$ZOTAPRO" >"$WORK/start.log" 2>&1 &
APP=$!
LIST=$(wait_for_window '^List of Series')
[ -n "$LIST" ] || fail "SERIES=1 opened no series list at start"
OUTPUT=$(wait_for_window '^noname01\.txt\{io\}')
[ -n "$OUTPUT" ] || fail "NEWOUTPUT=1 opened no output window at start"
[ "$(xdotool search --onlyvisible --name '^noname02' | wc -l)" = 0 ] || fail "NEWWIND=0 still opened a program window"
import -window root "$WORK/start_keys.png"
stop_zotapro
# Back to the defaults: one program window and no list.
write_conf ''
"$ZOTAPRO" >"$WORK/start2.log" 2>&1 &
APP=$!
[ -n "$(wait_for_window '^noname01\.txt\{io\}')" ] || fail "the defaults opened no program window"
[ "$(xdotool search --onlyvisible --name '^List of Series' | wc -l)" = 0 ] || fail "SERIES unset still opened the list"
stop_zotapro

# ---- the data-file window's contextual menu ----
write_conf $'NEWWIND=0\n'
open_sales "$ZOTAPRO" "$ZOTAPRO"
# copy_names HOW...: the menu opened by the keys or the click HOW, "Copy Names Only" (its
# third item) chosen; the clipboard then holds SALES.
menus=0
copy_names() {
  menus=$((menus + 1))
  echo -n none | put_clipboard
  local before
  before=$(visible_windows)
  "$@"
  wait_for_popup "$before" || fail "no contextual menu from: $*"
  import -window root "$WORK/data_menu_$menus.png"
  xdotool key Down Down Down Return
  wait_for_clipboard '^SALES$' || fail "Copy Names Only from '$*' copied: $(clipboard)"
  wait_for_popup_gone "$before" || fail "the menu from '$*' stayed open"
}
copy_names xdotool key Menu
copy_names xdotool key shift+F10
copy_names xdotool mousemove --window "$DATA" 40 78 click 3
stop_zotapro

# ---- a program window: its menu, Edit's items, Clear Program ----
start_zotapro
before=$(visible_windows)
printf 'first line\nsecond line' | put_clipboard
xdotool key ctrl+v
xdotool key shift+F10
wait_for_popup "$before" || fail "Shift+F10 showed no menu in the program window"
import -window root "$WORK/program_menu.png"
# Its first item selects the whole text; the editor's own menu would start with Undo.
xdotool key Down Return
wait_for_popup_gone "$before" || fail "the program window's menu stayed open"
echo -n none | put_clipboard
xdotool key alt+e
wait_for_popup "$before" || fail "Alt+E opened no Edit menu"
import -window root "$WORK/edit_menu.png"
xdotool key c
wait_for_clipboard 'second line' || fail "Select All and Edit > Copy copied: $(clipboard)"
# Edit > Paste at the end puts the text in again.
xdotool key ctrl+End
wait_for_popup_gone "$before"
xdotool key alt+e
wait_for_popup "$before" || fail "Alt+E opened no Edit menu the second time"
xdotool key p
wait_for_text 'second linefirst line' >/dev/null || fail "Edit > Paste pasted nothing: $(window_text)"

xdotool key ctrl+a Delete
run_lines 'COMPUTE KEPT = 5' 0
wait_for_popup_gone "$before"
xdotool key alt+f
wait_for_popup "$before" || fail "Alt+F opened no File menu"
import -window root "$WORK/file_menu.png"
xdotool key l
wait_for_popup_gone "$before"
run_lines $'\nDISPLAY KEPT' 0
wait_for_text 'KEPT is not defined' >/dev/null || fail "File > Clear Program kept KEPT: $(window_text)"
stop_zotapro

# ---- files by type on the command line ----
printf 'CALENDAR(A) 2001\nALLOCATE 2010:1\nSET Y = T\nGSAVE "plot*.zgfz"\nGRAPH 1\n# Y\n' > graph.zpf
"$ZOTAPRO" RUN graph.zpf >/dev/null 2>&1
[ -s plot1.zgfz ] || fail "the batch run saved no graph file: $(cat graph.lst 2>/dev/null)"
printf 'A,B\n1,2\n' > table.csv
"$ZOTAPRO" "$WORK/plot1.zgfz" "$WORK/table.csv" >"$WORK/types.log" 2>&1 &
APP=$!
[ -n "$(wait_for_window 'plot1\.zgfz')" ] || fail "a graph file on the command line opened no graph window"
ALERT=$(wait_for_window '^zotapro$')
[ -n "$ALERT" ] || fail "table.csv on the command line was passed over in silence"
import -window root "$WORK/command_line_types.png"
xdotool windowfocus --sync "$ALERT"
echo -n none | put_clipboard
xdotool key ctrl+c
wait_for_clipboard 'table\.csv.*Import' || fail "the alert about table.csv says: $(clipboard)"
xdotool key Return
stop_zotapro

# ---- File > Open on a project, and on a graph ----
/usr/bin/python3 - "$WORK/opened.zprj" <<'PY'
import json, sys, zipfile
directory = {"title": "Opened Project", "content": [
    {"filetype": 3, "filename": "model.zpf", "path": "", "comment": ""}]}
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("ZPFZDirectory", json.dumps(directory))
    z.writestr("model.zpf", "DISPLAY 1\n")
PY
start_zotapro
# open_file PATH: File > Open..., the path typed into the panel's name field.
open_file() {
  xdotool key ctrl+o
  panel_takes 'File to Open' "$1"
}
open_file "$WORK/opened.zprj"
[ -n "$(wait_for_window '^Opened Project')" ] || fail "File > Open on a project opened no project window"
import -window root "$WORK/open_project.png"
xdotool windowfocus --sync "$WINDOW"
open_file "$WORK/plot1.zgfz"
[ -n "$(wait_for_window 'plot1\.zgfz')" ] || fail "File > Open on a graph file opened no graph window"
import -window root "$WORK/open_graph.png"
stop_zotapro

# ---- Help > Find in Examples ----
start_zotapro
choose alt+h e
FIND=$(wait_for_window '^Find in Files$')
[ -n "$FIND" ] || fail "Help > Find in Examples showed no dialog"
xdotool windowfocus --sync "$FIND"
import -window root "$WORK/examples_dialog.png"
xdotool type --delay 20 'longley.csv'
xdotool key Return
RESULTS=$(wait_for_window '^Search Results: longley')
[ -n "$RESULTS" ] || fail "the search found no example reading longley.csv"
import -window root "$WORK/examples_results.png"
# The empty program window closed, the example opened takes input and output.
xdotool windowfocus --sync "$WINDOW"
xdotool key ctrl+w
xdotool windowfocus --sync "$RESULTS"
xdotool mousemove --window "$RESULTS" 100 28 click --repeat 2 --delay 80 1
EXAMPLE=$(wait_for_window 'examples/longley\.zpf')
[ -n "$EXAMPLE" ] || fail "Return on the first result opened no longley.zpf"
xdotool windowfocus --sync "$EXAMPLE"
wait_for_text '^OPEN DATA data/longley\.csv' >/dev/null || fail "the example window shows: $(window_text | head -5)"
import -window root "$WORK/example_opened.png"
# Run whole, it reads its data beside it, not in the folder the program started in.
xdotool key ctrl+a Return
wait_for_text '^Dependent Variable TOTEMP' 30 >/dev/null || fail "the example did not read its data: $(window_text | grep -iE 'error|open' | head -5)"
import -window root "$WORK/example_run.png"
stop_zotapro
echo "PASS: start-up keys, contextual menus, Edit items, Clear Program, opening by type, examples"
