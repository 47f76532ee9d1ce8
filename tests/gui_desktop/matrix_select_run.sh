#!/bin/bash
# A program's matrix selection windows as a user picks in them with the mouse, under a
# private X server, over M = ||1,2,3|4,5,6|7,8,9||: MEDIT(SEL=V) picks whole rows (a click,
# then a Ctrl+click), STY=ONE one cell, STY=BYC a cell in some columns, STY=BYR with INI starts
# from V; each window closed with Ctrl+W, and V as the program then displays it. A display
# window (MEDIT alone) lies within the screen and copies a block chosen by a click and a
# Shift+click; an edit in it is taken back and put again from its Edit menu. Screenshots go to
# the work folder.
# Usage: with_xvfb.sh matrix_select_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
cd "$WORK"
start_zotapro
run_lines $'DECLARE RECTANGULAR[REAL] M(3,3)\nCOMPUTE M = ||1,2,3|4,5,6|7,8,9||\nDECLARE VECTOR[INTEGER] V' 2

# The cells' centres in the window: columns at 128, 261 and 396, rows at 76, 94 and 112.
COLUMN_X=(0 128 261 396)
ROW_Y=(0 76 94 112)
# pick_in LINE SHOT CELL...: LINE run (a MEDIT and a DISPLAY "PICKED" V after it), the window
# M clicked at each CELL (row,column; a leading + holds Ctrl), a screenshot SHOT, Ctrl+W, and
# the line DISPLAY wrote printed.
pick_in() {
  local line=$1 shot=$2 matrix cell ctrl row column
  shift 2
  xdotool windowfocus --sync "$WINDOW"
  run_lines "$line" 1 0
  matrix=$(wait_for_window '^M$')
  [ -n "$matrix" ] || fail "$line opened no window M"
  xdotool windowfocus --sync "$matrix"
  wait_for_focus "$matrix" || fail "the window M never took the keyboard"
  for cell in "$@"; do
    ctrl=
    [ "${cell:0:1}" = + ] && { ctrl=1; cell=${cell:1}; }
    row=${cell%,*}
    column=${cell#*,}
    [ -n "$ctrl" ] && xdotool keydown ctrl
    xdotool mousemove --window "$matrix" "${COLUMN_X[$column]}" "${ROW_Y[$row]}" click 1
    [ -n "$ctrl" ] && xdotool keyup ctrl
  done
  import -window root "$shot.png"
  xdotool key ctrl+w
  xdotool windowfocus --sync "$WINDOW"
  wait_for_text '^PICKED' 10 "$(( ++PICKS ))" | grep '^PICKED' | tail -1
}
PICKS=0

# Each case: the MEDIT line, the screenshot, the cells clicked, and V as displayed after.
while IFS='|' read -r -u 3 line shot cells expected; do
  # shellcheck disable=SC2086
  got=$(pick_in $'\n'"$line"$'\nDISPLAY "PICKED" V' "$shot" $cells)
  [[ "$got" =~ ^PICKED\ +$expected$ ]] || fail "$line after clicks $cells displayed: $got (not PICKED $expected)"
done 3<<'CASES'
MEDIT(SEL=V) M|rows|3,1 +1,1|1 +3
MEDIT(SEL=V,STY=ONE) M|one_cell|2,3|2 +3
MEDIT(SEL=V,STY=BYC) M|by_column|2,1 1,2 2,3|2 +1 +2
MEDIT(SEL=V,STY=BYR,INI) M|by_row_initial||2 +1 +2
MEDIT(SEL=V,STY=BYR,INI) M|by_row_changed|2,2|2 +2 +2
CASES

# The display window: within the screen; the block from (1,1) to (2,2) copied.
xdotool windowfocus --sync "$WINDOW"
run_lines $'\nMEDIT M' 0 0
DISPLAY_WINDOW=$(wait_for_window '^M$')
[ -n "$DISPLAY_WINDOW" ] || fail "MEDIT M opened no window"
eval "$(xdotool getwindowgeometry --shell "$DISPLAY_WINDOW")"
[ $((X + WIDTH)) -le 1024 ] && [ $((Y + HEIGHT)) -le 768 ] ||
  fail "the matrix window lies partly off the screen: ${WIDTH}x${HEIGHT} at $X,$Y"
xdotool windowfocus --sync "$DISPLAY_WINDOW"
# Its value field above the grid puts the rows at 112 and 130, the columns at 150 and 283.
xdotool mousemove --window "$DISPLAY_WINDOW" 150 112 click 1
xdotool keydown shift
xdotool mousemove --window "$DISPLAY_WINDOW" 283 130 click 1
xdotool keyup shift
put_clipboard none
xdotool key ctrl+c
wait_for_clipboard '^ *1(\.0*)?	 *2(\.0*)?[[:space:]]*$' || fail "the block copied as: $(clipboard)"
clipboard | grep -Eq '^ *4(\.0*)?	 *5(\.0*)?[[:space:]]*$' || fail "the block's second row copied as: $(clipboard)"
import -window root display_copied.png

# An edit in the display window taken back by Edit > Undo Edit and put again by Edit > Redo
# Edit: the menu opened by mouse, then Down and Return take its first item that can be
# chosen (a grey one is passed by, to Copy).
# first_cell_is VALUE: cell (1,1) clicked and copied holds VALUE.
first_cell_is() {
  put_clipboard none
  xdotool mousemove --window "$DISPLAY_WINDOW" 150 112 click 1
  xdotool key ctrl+c
  wait_for_clipboard "^ *$1(\.0*)?[[:space:]]*$"
}
# edit_menu_first SHOT: the Edit menu by mouse, shown as SHOT.png, its first choosable item.
edit_menu_first() {
  local before
  before=$(visible_windows)
  xdotool mousemove --window "$DISPLAY_WINDOW" 60 10 click 1
  wait_for_popup "$before" || fail "a click on Edit opened no menu"
  wait_drawn root
  import -window root "$1.png"
  xdotool key Down Return
  wait_for_popup_gone "$before" || fail "the Edit menu stayed open"
}
xdotool mousemove --window "$DISPLAY_WINDOW" 150 112 click 1
xdotool type --delay 30 '9'
xdotool key Return
first_cell_is 9 || fail "the edit of cell (1,1) to 9 copied as: $(clipboard)"
edit_menu_first edit_menu_undo
first_cell_is 1 || fail "Edit > Undo Edit did not take the edit back: cell (1,1) copied as $(clipboard)"
edit_menu_first edit_menu_redo
first_cell_is 9 || fail "Edit > Redo Edit did not put the edit again: cell (1,1) copied as $(clipboard)"
xdotool key ctrl+w
stop_zotapro
echo "PASS: matrix selection windows store the picks; the display window copies a block"
