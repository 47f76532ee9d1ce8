#!/bin/bash
# A native data file in the interactive program under a private X server: a file written by a
# batch run opens from the command line in its data window; a program window then reads it
# through the unit DATA the window bound; Return on the first row opens its series editor,
# whose copy holds the series' values; 99 typed into its first cell and both windows saved is
# what a later batch run reads, the other values kept; the native data-file wizard reads the selected series
# from it; File > New Data File gives an empty untitled window.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh data_file_window_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
ZOTAPRO=$PROBE
mkdir -p "$XDG_CONFIG_HOME/zota"
printf 'NEWWIND=0\n' > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
cd "$WORK"

printf 'CALENDAR(A) 2001\nALLOCATE 2004:1\nSET SALES = T * 10 + 0.5\nSET COST = 100 - T\nOPEN COPY sales.zot\nCOPY(FORMAT=ZOTA) / SALES COST\nCLOSE COPY\n' > make.zpf
"$ZOTAPRO" RUN make.zpf >/dev/null 2>&1 || fail "the batch run made no data file"

clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }

"$ZOTAPRO" "$WORK/sales.zot" >"$WORK/zotapro.log" 2>&1 &
APP=$!
WINDOW=$(window_named 'sales\.zot')
[ -n "$WINDOW" ] || fail "no window titled with the data file within 10 s"
wait_drawn "$WINDOW"
import -window root "$WORK/data_window.png"

# A program window reads the file through DATA, with no OPEN of its own.
paste_in_new_program_window 'CALENDAR(A) 2001\nALLOCATE 2004:1\nDATA(FORMAT=ZOTA) 2001:1 2004:1 COST\nPRINT 2001:1 2004:1 COST'
xdotool key shift+Up shift+Up shift+Up shift+Home Return
wait_for_text '^ *2004:01 +96' 20 > "$WORK/program.txt"
xdotool key ctrl+End
import -window root "$WORK/program.png"
grep -q '2004:01 *96' "$WORK/program.txt" || fail "DATA did not read COST from the window's file: $(cat "$WORK/program.txt")"

# Back to the data window: Return on its first row opens the series editor.
xdotool windowfocus --sync "$WINDOW"
xdotool mousemove --window "$WINDOW" 800 85 click 1
xdotool key Home Return
EDITOR=$(window_named '^Series Edit: ')
[ -n "$EDITOR" ] || fail "Return on the first row opened no series editor"
TITLE=$(xdotool getwindowname "$EDITOR")
wait_drawn "$EDITOR"
import -window root "$WORK/editor.png"
case $TITLE in
  "Series Edit: SALES from "*sales.zot*) ;;
  *) fail "the editor is titled '$TITLE'" ;;
esac
# Its values, copied as rows.
xdotool windowfocus --sync "$EDITOR"
echo -n none | put_clipboard
xdotool key ctrl+a ctrl+c
wait_until 5 '[ "$(clipboard_text)" != none ]' || fail "the editor copied nothing"
clipboard > "$WORK/editor_copy.txt"
for value in 10.5 20.5 30.5 40.5; do
  grep -q -- "$value" "$WORK/editor_copy.txt" || fail "the editor's copy lacks $value: $(cat "$WORK/editor_copy.txt")"
done
# 99 typed into the first cell, the editor saved and closed, the data window saved: a batch
# run reads 99 and the other values as they were.
xdotool type --delay 40 '99'
xdotool key Return
xdotool key ctrl+s
wait_drawn "$EDITOR"
import -window root "$WORK/editor_typed.png"
import -window root "$WORK/editor_saved.png"
xdotool key ctrl+w
wait_closed "$EDITOR" || fail "Ctrl+W left the series editor open"
import -window root "$WORK/editor_closed.png"
xdotool windowfocus --sync "$WINDOW"
touch saved_before
xdotool key ctrl+s
wait_written sales.zot saved_before || fail "Ctrl+S in the data window wrote no sales.zot"
import -window root "$WORK/saved.png"
read_in_batch 'CALENDAR(A) 2001\nALLOCATE 2004:1\nOPEN DATA sales.zot\nDATA(FORMAT=ZOTA) 2001:1 2004:1 SALES COST\nPRINT SALES COST\n'
grep -q "2001:01 *99\.0 *99$" check.out && grep -q "2002:01 *20\.5 *98$" check.out ||
  fail "the saved file reads back as: $(cat check.out)"

# Data > Native Data File... with SALES selected in the data window: the wizard's dialog, which
# writes SALES's read into the program window on OK.
xdotool windowfocus --sync "$WINDOW"
xdotool mousemove --window "$WINDOW" 800 85 click 1
xdotool key alt+d
xdotool key n
WIZARD=$(window_named '^Native Data File$')
[ -n "$WIZARD" ] || fail "the native data-file wizard did not open over the data window"
wait_drawn "$WIZARD"
import -window root "$WORK/wizard.png"
xdotool windowfocus --sync "$WIZARD"
xdotool key Return
xdotool windowfocus --sync "$PROGRAM"
wait_for_text 'DATA\(FORMAT=ZOTA\) 2001:01 2004:01 SALES' 10 > "$WORK/wizard.txt"
grep -q 'DATA(FORMAT=ZOTA) 2001:01 2004:01 SALES' "$WORK/wizard.txt" ||
  fail "the wizard wrote no DATA of SALES: $(cat "$WORK/wizard.txt")"

# File > New Data File: an empty untitled data window.
xdotool windowfocus --sync "$WINDOW"
xdotool key alt+f
xdotool key w
NEWDATA=$(window_named '^noname[0-9][0-9]\.zot')
[ -n "$NEWDATA" ] || fail "New Data File opened no noname window"
wait_drawn "$NEWDATA"
import -window root "$WORK/new_data.png"
echo "PASS ($TITLE)"
