#!/bin/bash
# What a user types into a grid cell is what is stored and what is shown, under a private X
# server: a click on a cell of a program's dialog grid, 7 and Return store 7 exactly (the
# typed digits replace the cell's text, as they do in a cell entered by keys); a matrix
# window's fixed field shows the digits while they are typed, and Return stores them.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh grid_entry_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
start_zotapro

# DBOX(MAT): the dialog sits where a bare X server puts it; cell (1,2) is 222,34 into it and
# OK 502,125.
run_lines $'\nDECLARE RECTANGULAR[REAL] M(2,3)\nCOMPUTE M = ||1.5,2,3|4,5,6.25||\nDBOX(ACT=DEF)\nDBOX(MAT) M\nDBOX(ACT=RUN)\nDISPLAY "CLICKED" M(1,2)==7 M(1,1) M(2,3)' 5 0
DIALOG=$(wait_for_window '^User Dialog$')
[ -n "$DIALOG" ] || fail "DBOX opened no dialog"
xdotool windowmove "$DIALOG" 173 203
xdotool windowfocus --sync "$DIALOG"
xdotool mousemove --window "$DIALOG" 222 34 click 1
xdotool type --delay 40 '7'
xdotool key Return
import -window root "$WORK/dbox_typed.png"
xdotool mousemove --window "$DIALOG" 502 125 click 1
xdotool windowfocus --sync "$WINDOW"
wait_for_text '^CLICKED' > "$WORK/clicked.txt" || fail "the line after DBOX did not run: $(tail -3 "$WORK/clicked.txt")"
grep -Eq '^CLICKED +1\.0+ +1\.50* +6\.250*$' "$WORK/clicked.txt" ||
  fail "the clicked cell did not store 7 alone: $(grep '^CLICKED' "$WORK/clicked.txt")"

# MEDIT(MOD): the field above the grid, 10,56 into the window and 138 by 19, shows what is
# typed before Return stores it.
run_lines $'\nDECLARE RECTANGULAR[REAL] N(2,2)\nCOMPUTE N = ||1,2|3,4||\nMEDIT(MOD) N\nDISPLAY "TYPED" N(1,1)==8125 N(2,2)' 4 0
MATRIX=$(wait_for_window '^N$')
[ -n "$MATRIX" ] || fail "MEDIT(MOD) opened no window"
xdotool windowmove "$MATRIX" 520 420
xdotool windowraise "$MATRIX"
xdotool windowfocus --sync "$MATRIX"
field() { import -window "$MATRIX" -crop 138x19+10+56 +repage "$WORK/$1.png"; }
field field_before
xdotool type --delay 40 '8125'
import -window root "$WORK/medit_typed.png"
field field_typed
# Typed digits are dark marks on the field's white: its darkest pixel, and a change from
# before typing (the first value shown selected).
DARK=$(convert "$WORK/field_typed.png" -colorspace Gray -format '%[fx:minima.r < 0.3 ? 1 : 0]' info:)
SAME=$(compare -metric AE "$WORK/field_before.png" "$WORK/field_typed.png" null: 2>&1)
[ "$DARK" = 1 ] && [ "$SAME" != 0 ] || fail "the digits typed into the matrix window do not show (changed pixels: $SAME)"
xdotool key Return
# Done stores the edited copy in the matrix and closes the window (263,68 into it).
xdotool mousemove --window "$MATRIX" 263 68 click 1
for _ in $(seq 50); do xdotool search --onlyvisible --name '^N$' >/dev/null || break; sleep 0.1; done
xdotool windowfocus --sync "$WINDOW"
wait_for_text '^TYPED' > "$WORK/typed.txt" || fail "the line after MEDIT did not run: $(tail -3 "$WORK/typed.txt")"
grep -Eq '^TYPED +1\.0+ +4\.0+$' "$WORK/typed.txt" ||
  fail "the matrix window did not store 8125: $(grep '^TYPED' "$WORK/typed.txt")"
echo "grid entry: a clicked dialog cell stored 7; the matrix window showed and stored 8125"
