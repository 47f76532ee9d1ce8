#!/bin/bash
# Files as a user reaches them, under a private X server: File > Open Recent puts the saved
# program's window in front with the keyboard, and a second time activates that window
# instead of opening another; a name typed into a graph's or a data file's Save As panel
# without an extension takes the chosen type's, so the Open panel's filter lists the file; a
# graph exported as a metafile reads in another program. Screenshots go to the work folder.
# Usage: with_xvfb.sh files_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/program_end.sh"
cd "$WORK"

# The program's top-level window highest in the stacking order (xwininfo lists the top
# first), and the window with the keyboard.
top_window() {
  local id
  for id in $(xwininfo -root -children | awk '/^ +0x/ {print $1}'); do
    xdotool search --onlyvisible --pid "$APP" --name '' 2>/dev/null | grep -qx "$((id))" && { echo "$((id))"; return; }
  done
}
focus_window() { xdotool getwindowfocus 2>/dev/null; }
named() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
# save_as WINDOW PANEL NAME EXTENSION SHOT: Ctrl+Shift+S in WINDOW, NAME typed (in the work
# folder) into the panel titled PANEL, Return; the file NAME.EXTENSION must come, and no file
# NAME alone.
save_as() {
  xdotool windowfocus --sync "$1"
  xdotool key ctrl+shift+s
  local panel
  panel=$(wait_for_window "$2" 5)
  [ -n "$panel" ] || fail "Ctrl+Shift+S opened no panel $2"
  xdotool windowfocus --sync "$panel"
  xdotool key ctrl+a
  xdotool type --delay 20 "$WORK/$3"
  import -window root "$WORK/$5.png"
  xdotool key Return
  for _ in $(seq 50); do [ -s "$WORK/$3.$4" ] && break; sleep 0.1; done
  [ -s "$WORK/$3.$4" ] || fail "saved as: $(ls "$WORK" | grep -i "$3")"
  [ -e "$WORK/$3" ] && fail "a file named $3 without its extension was written"
  return 0
}

printf 'DISPLAY "SAVED PROGRAM"\n' > saved.zpf
mkdir -p "$XDG_CONFIG_HOME/zota"
printf 'MRU1=3,%s\n' "$WORK/saved.zpf" > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
"$PROBE" >"$WORK/zotapro.log" 2>&1 &
APP=$!
WINDOW=$(wait_for_window '^noname01')
[ -n "$WINDOW" ] || fail "no program window within 10 s"
xdotool key ctrl+n
SECOND=$(wait_for_window '^noname02')
[ -n "$SECOND" ] || fail "Ctrl+N opened no window"
# File, down to "Open Recent" (after New and Open), its first row.
open_recent() {
  xdotool key --delay 100 alt+f
  xdotool key --delay 150 Down Down Right Return
}
open_recent
SAVED=$(wait_for_window 'saved\.zpf$')
[ -n "$SAVED" ] || fail "Open Recent opened no window titled saved.zpf"
for _ in $(seq 30); do [ "$(top_window)" = "$SAVED" ] && [ "$(focus_window)" = "$SAVED" ] && break; sleep 0.1; done
import -window root "$WORK/recent_opened.png"
[ "$(top_window)" = "$SAVED" ] || fail "the recent file's window opened behind another"
[ "$(focus_window)" = "$SAVED" ] || fail "the recent file's window has not the keyboard ($(focus_window))"
# Another window in front, then the same recent file again: its window comes forward.
xdotool windowraise "$SECOND"
xdotool windowfocus --sync "$SECOND"
open_recent
for _ in $(seq 30); do [ "$(top_window)" = "$SAVED" ] && [ "$(focus_window)" = "$SAVED" ] && break; sleep 0.1; done
import -window root "$WORK/recent_again.png"
[ "$(named 'saved\.zpf$')" -eq 1 ] || fail "the recent file was opened again: $(named 'saved\.zpf$') windows"
[ "$(top_window)" = "$SAVED" ] && [ "$(focus_window)" = "$SAVED" ] || fail "the open recent file's window was not brought forward"

# Save Graph As: "resc_hist" typed under the graph's type is written as resc_hist.zgf.
xdotool windowfocus --sync "$WINDOW"
run_lines $'\nCALENDAR(A) 2001\nALLOCATE 2010:1\nSET RESC = T*T\nGRAPH(HEADER="Frequency Plot: RESC") 1\n# RESC' 5 0
GRAPH=$(wait_for_window '^Graph\.01$')
[ -n "$GRAPH" ] || fail "GRAPH opened no graph window"
save_as "$GRAPH" '^Save Graph As$' resc_hist zgf graph_panel
# File > Export on the graph with "Windows Metafile" chosen from the panel's pop-up (eight rows
# below the first, PNG: the native, PDF, PostScript and SVG rows come between) writes a
# metafile that another program reads, with the graph's header.
. "$(dirname "$0")/popups.sh"
xdotool windowfocus --sync "$GRAPH"
choose alt+f e
PANEL=$(wait_for_window '^Export Graph$')
[ -n "$PANEL" ] || fail "File > Export opened no Export Graph panel"
xdotool windowfocus --sync "$PANEL"
BEFORE=$(visible_windows)
xdotool mousemove --window "$PANEL" 310 362 click 1
wait_for_popup "$BEFORE" || fail "the panel's type pop-up did not open"
xdotool key Down Down Down Down Down Down Down Down Return
wait_for_popup_gone "$BEFORE" || fail "the panel's type pop-up stayed open"
xdotool mousemove --window "$PANEL" 310 332 click 1
xdotool key ctrl+a
panel_takes 'Export Graph' "$WORK/resc_hist.wmf"
for _ in $(seq 50); do [ -s resc_hist.wmf ] && break; sleep 0.1; done
[ -s resc_hist.wmf ] || fail "the export wrote no resc_hist.wmf: $(ls "$WORK" | grep -i resc)"
[ "$(head -c 4 resc_hist.wmf | od -An -tx1 | tr -d ' ')" = d7cdc69a ] || fail "resc_hist.wmf is no placeable metafile"
wmf2svg -o resc_hist.svg resc_hist.wmf >/dev/null 2>&1 || fail "wmf2svg could not read resc_hist.wmf"
grep -q '>Frequency Plot: RESC</text>' resc_hist.svg || fail "the metafile read back without the graph's header"
stop_zotapro

# Save As from a data file window: "macro" typed under "ZOTA Data Files" is written as
# macro.zot.
make_longley_zot
printf 'NEWWIND=0\n' > "$XDG_CONFIG_HOME/zota/zotapro.conf"
"$PROBE" "$WORK/longley.zot" >"$WORK/zotapro.log" 2>&1 &
APP=$!
DATA=$(wait_for_window 'longley\.zot')
[ -n "$DATA" ] || fail "no window titled with the data file within 10 s"
save_as "$DATA" '^Save As' macro zot save_panel
printf 'CALENDAR(A) 1947\nOPEN DATA macro.zot\nDATA(FORMAT=ZOTA) 1947:1 1962:1 GNP\nPRINT 1947:1 1947:1 GNP\n' > read.zpf
"$PROBE" RUN read.zpf >/dev/null 2>&1
grep -Eq '1947:01 +234289' read.lst || fail "macro.zot reads back as: $(cat read.lst)"
echo "files: Open Recent came forward once; Save As added .zgf and .zot to bare names; the graph exported as a metafile"
