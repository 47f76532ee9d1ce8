#!/bin/bash
# The graph wizard end to end under a private X server: a pasted program makes one series X
# and runs with Return; Data > Graph..., X clicked and added, Return writes the GRAPH
# instruction with its card and runs it, and a graph window opens whose picture holds the
# first series' colour (black) along a line inside the frame. Screenshots go to the work folder.
# Usage: with_xvfb.sh graph_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
start_zotapro

run_lines $'\nCALENDAR(Q) 1990:1\nALLOCATE 2000:4\nSET X = 10+T*T' 2 0

# The dialog opens once the workspace copy has come back, its focus on the workspace list.
xdotool key alt+d
xdotool key g
DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name '^Graph$' | head -1)
[ -n "$DIALOG" ] || fail "no Graph dialog within 5 s"
wait_for_focus "$DIALOG" || fail "the Graph dialog never took the keyboard"
# The first row of the workspace list (the dialog's middle column, just under its title).
PROGRAM_WINDOW=$WINDOW  # the geometry's WINDOW below is the dialog's
eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
xdotool mousemove --window "$DIALOG" $((WIDTH * 250 / 520)) 45 click 1
xdotool key alt+a
wait_drawn "$DIALOG"
import -window root "$WORK/dialog.png"
xdotool key Return
# The dialog gone first, so the search below cannot take it for the graph window.
wait_closed "$DIALOG" 5

# GRAPHWIN: the graph window once one is up.
graph_window() {
  local id name
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    name=$(xdotool getwindowname "$id" 2>/dev/null)
    case "$name" in noname01.txt*|*output*|*Output*|"") ;; *Graph*|*graph*) GRAPHWIN=$id ;; esac
  done
  [ -n "$GRAPHWIN" ]
}
GRAPHWIN=""
wait_until 10 graph_window
import -window root "$WORK/screen.png"
[ -n "$GRAPHWIN" ] || fail "no graph window after the wizard's text ran"
# The graph window in front, its picture; then closed, which gives the program window back.
# With no window manager the keyboard may stay elsewhere: Ctrl+W only once the graph window
# has it (else the program window would be asked to close).
# The picture is taken again until the curve is in it (the check below, on the last one).
xdotool windowraise "$GRAPHWIN" 2>/dev/null
dark_pixels() {
  import -window "$GRAPHWIN" "$WORK/graph.png" 2>/dev/null || return 1
  W=$(identify -format %w "$WORK/graph.png")
  H=$(identify -format %h "$WORK/graph.png")
  convert "$WORK/graph.png" -crop "$((W / 2))x$((H / 2))+$((W / 4))+$((H / 4))" +repage "$WORK/inside.png"
  DARK=$(convert "$WORK/inside.png" -colorspace Gray -threshold 25% -negate -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$DARK" -ge $((H / 4)) ]
}
wait_until 10 dark_pixels
wait_until 5 'xdotool windowfocus --sync "$GRAPHWIN" 2>/dev/null; [ "$(xdotool getwindowfocus 2>/dev/null)" = "$GRAPHWIN" ]'
xdotool key ctrl+w
wait_closed "$GRAPHWIN" 4
xdotool windowactivate "$PROGRAM_WINDOW" 2>/dev/null
xdotool windowfocus --sync "$PROGRAM_WINDOW" 2>/dev/null
wait_for_focus "$PROGRAM_WINDOW"
TEXT=$(wait_for_text '^# X$' 5)
printf '%s\n' "$TEXT" > "$WORK/written.txt"
grep -qx 'GRAPH(STYLE=LINE) 1' "$WORK/written.txt" || fail "no GRAPH(STYLE=LINE) 1 in the window: '$TEXT'"
grep -qx '# X' "$WORK/written.txt" || fail "no card for X in the window: '$TEXT'"
# Inside the frame (the middle of the window, axes and labels left out) the first series'
# colour, black, drawn along the line: enough dark pixels for a curve across the middle.
printf '%s\n' "$DARK" > "$WORK/dark_pixels.txt"
[ "$DARK" -ge $((H / 4)) ] || fail "the series' line is not inside the frame ($DARK dark pixels)"
stop_zotapro
echo "graph wizard run: GRAPH(STYLE=LINE) 1 with # X written and run, a graph window drawn in the series' colour"
