#!/bin/bash
# A user's typed values are never lost at a close or at the end, under a private X server:
# a series editor with an unsaved value asks before Ctrl+W closes it (Yes keeps the value,
# which a batch read finds after the data window is saved), and refuses to close while its
# cell holds text that is no number; an EDIT window asks the same; its value stored with
# Ctrl+S and the program quit: "Save Changes to DEDIT file?" comes after the program window's
# question, and Yes writes the file a batch read then finds. Screenshots go to the work folder.
# Usage: with_xvfb.sh edits_kept_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
. "$(dirname "$0")/program_end.sh"
ZOTAPRO=$PROBE
cd "$WORK"
make_longley_zot
cp longley.zot dedit.zot

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
# The text of the message box in front (title and text, as its Ctrl+C copies them).
box_text() {
  echo -n none | put_clipboard
  xdotool windowfocus --sync "$1" 2>/dev/null
  xdotool key ctrl+c
  local text
  wait_until 2 'text=$(clipboard); [ "$text" != none ]' && printf '%s\n' "$text"
}
# GNP's 1947 value as a batch run reads it from the file.
read_gnp() {
  printf 'CALENDAR(A) 1947\nOPEN DATA %s\nDATA(FORMAT=ZOTA) 1947:1 1962:1 GNP\nPRINT 1947:1 1947:1 GNP\n' "$1" > read.zpf
  "$ZOTAPRO" RUN read.zpf > read.out 2>&1
  cat read.lst read.out 2>/dev/null
}

mkdir -p "$XDG_CONFIG_HOME/zota"
printf 'NEWWIND=0\n' > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
"$ZOTAPRO" "$WORK/longley.zot" >"$WORK/zotapro.log" 2>"$WORK/zotapro.err" &
APP=$!
DATA=$(wait_for_window 'longley\.zot')
[ -n "$DATA" ] || fail "no window titled with the data file within 10 s"
xdotool windowfocus --sync "$DATA"
xdotool mousemove --window "$DATA" 800 85 click 1
xdotool key Home Return
EDITOR=$(wait_for_window '^Series Edit: GNP')
[ -n "$EDITOR" ] || fail "Return on the first row opened no series editor"
xdotool windowfocus --sync "$EDITOR"
xdotool type --delay 40 '999'
xdotool key Return
# Closing asks; Cancel keeps the window and its value.
xdotool key ctrl+w
BOX=$(wait_for_window '^zotapro$' 5)
[ -n "$BOX" ] || { import -window root editor_closed_unasked.png; fail "Ctrl+W closed the editor with an unsaved value without a question"; }
import -window root editor_question.png
box_text "$BOX" | grep -q 'Save Changes Before Close' || fail "the editor asked: $(box_text "$BOX")"
xdotool key Escape
wait_closed "$BOX" || fail "Escape left the question open"
xdotool search --onlyvisible --name '^Series Edit: GNP' >/dev/null || fail "Cancel closed the editor"
# Text that is no number: the close is refused with "Bad number" and the window stays.
xdotool windowfocus --sync "$EDITOR"
xdotool type --delay 40 '12x'
xdotool key ctrl+w
BOX=$(wait_for_window '^zotapro$' 5)
[ -n "$BOX" ] || fail "Ctrl+W gave no alert over a cell holding 12x"
import -window root editor_bad_number.png
box_text "$BOX" | grep -q 'Bad number' || fail "the refused close said: $(box_text "$BOX")"
xdotool key Return
wait_closed "$BOX" || fail "Return left the Bad number alert open"
xdotool search --onlyvisible --name '^Series Edit: GNP' >/dev/null || fail "the editor closed over a cell holding 12x"
# The bad text undone, then Yes: the value goes into the data window, which is saved.
xdotool windowfocus --sync "$EDITOR"
xdotool key Escape
xdotool key ctrl+w
BOX=$(wait_for_window '^zotapro$' 5)
[ -n "$BOX" ] || fail "the second Ctrl+W asked nothing"
xdotool key Return
wait_none '^Series Edit: GNP' 5 || fail "Yes did not close the editor"
xdotool windowfocus --sync "$DATA"
xdotool key ctrl+s
wait_until 10 "read_gnp longley.zot | grep -q '1947:01 *999'"
read_gnp longley.zot | grep -q '1947:01 *999' || fail "the data file reads back as: $(read_gnp longley.zot)"
import -window root data_saved.png
xdotool key ctrl+q
wait_for_end quit_hung || fail "Ctrl+Q left the program running"

# DEDIT, EDIT GNP, 6666 typed and stored with Ctrl+S, the window closed, the program quit:
# the program window's question (No), then the data file's (Yes).
start_zotapro
run_lines "$(printf 'CALENDAR(A) 1947\nDEDIT %s/dedit.zot\nEDIT GNP' "$WORK")" 2 0
EDITOR=$(wait_for_window '^Series Edit: GNP')
[ -n "$EDITOR" ] || fail "EDIT GNP opened no series editor"
xdotool windowfocus --sync "$EDITOR"
xdotool type --delay 40 '6666'
xdotool key Return
# The EDIT window asks too before its unsaved value goes; Cancel keeps it.
xdotool key ctrl+w
BOX=$(wait_for_window '^zotapro$' 5)
[ -n "$BOX" ] || fail "Ctrl+W closed the EDIT window with an unsaved value without a question"
box_text "$BOX" | grep -q 'Save Changes Before Close' || fail "the EDIT window asked: $(box_text "$BOX")"
xdotool key Escape
wait_closed "$BOX" || fail "Escape left the EDIT window's question open"
xdotool search --onlyvisible --name '^Series Edit: GNP' >/dev/null || fail "Cancel closed the EDIT window"
xdotool windowfocus --sync "$EDITOR"
xdotool key ctrl+s
wait_drawn "$EDITOR"
import -window root edit_stored.png
xdotool key ctrl+w
wait_none '^Series Edit: GNP' 5 || fail "Ctrl+W left the stored EDIT window open"
xdotool windowfocus --sync "$WINDOW"
xdotool key ctrl+q
BOX=$(wait_for_window '^zotapro$' 5)
[ -n "$BOX" ] || fail "Ctrl+Q asked nothing about the changed program window"
box_text "$BOX" | grep -q 'Save Changes Before Close' || fail "the first question was: $(box_text "$BOX")"
xdotool key n
# BOX: the question about the DEDIT file once it is up; empty while it is not.
dedit_asked() {
  BOX=$(xdotool search --onlyvisible --name '^zotapro$' 2>/dev/null | head -1)
  [ -n "$BOX" ] && box_text "$BOX" | grep -q 'DEDIT' && return
  BOX=
  return 1
}
BOX=
wait_until 5 'dedit_asked || ! kill -0 $APP 2>/dev/null'
[ -n "$BOX" ] || fail "the program ended without asking about the DEDIT file"
import -window root dedit_question.png
xdotool key Return
wait_for_end dedit_hung || fail "the program did not end after the DEDIT question"
read_gnp dedit.zot | grep -q '1947:01 *6666' || fail "the DEDIT file reads back as: $(read_gnp dedit.zot)"
echo "edits kept: the editor asked before closing and refused bad text; the DEDIT file was offered at exit"
