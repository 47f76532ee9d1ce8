#!/bin/bash
# The graph wizard end to end under a private X server: a pasted program makes one series X
# and runs with Return; Data > Graph..., X clicked and added, Return writes the GRAPH
# instruction with its card and runs it, and a graph window opens whose picture holds the
# first series' colour (black) along a line inside the frame. Screenshots go to the work folder.
# Usage: with_xvfb.sh graph_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
start_zotapro

run_lines $'\nCALENDAR(Q) 1990:1\nALLOCATE 2000:4\nSET X = 10+T*T' 2 1.2

# The dialog opens once the workspace copy has come back, its focus on the workspace list.
xdotool key alt+d
xdotool key g
DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name '^Graph$' | head -1)
[ -n "$DIALOG" ] || fail "no Graph dialog within 5 s"
sleep 0.5
# The first row of the workspace list (the dialog's middle column, just under its title).
eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
xdotool mousemove --window "$DIALOG" $((WIDTH * 250 / 520)) 45 click 1
xdotool key alt+a
sleep 0.4
import -window root "$WORK/dialog.png"
xdotool key Return
# The dialog gone first, so the search below cannot take it for the graph window.
for _ in $(seq 50); do xdotool search --onlyvisible --name '^Graph$' >/dev/null 2>&1 || break; sleep 0.1; done

GRAPHWIN=""
for _ in $(seq 50); do
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    name=$(xdotool getwindowname "$id" 2>/dev/null)
    case "$name" in noname01.txt*|*output*|*Output*|"") ;; *Graph*|*graph*) GRAPHWIN=$id ;; esac
  done
  [ -n "$GRAPHWIN" ] && break
  sleep 0.2
done
import -window root "$WORK/screen.png"
[ -n "$GRAPHWIN" ] || fail "no graph window after the wizard's text ran"
# The graph window in front, its picture; then closed, which gives the program window back.
# With no window manager the keyboard may stay elsewhere: Ctrl+W only once the graph window
# has it (else the program window would be asked to close).
sleep 1
xdotool windowraise "$GRAPHWIN" 2>/dev/null
sleep 0.5
import -window "$GRAPHWIN" "$WORK/graph.png"
for _ in $(seq 20); do
  xdotool windowfocus --sync "$GRAPHWIN" 2>/dev/null
  sleep 0.2
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$GRAPHWIN" ] && break
done
xdotool key ctrl+w
for _ in $(seq 20); do
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$GRAPHWIN" || break
  sleep 0.2
done
xdotool windowactivate "$WINDOW" 2>/dev/null
xdotool windowfocus --sync "$WINDOW" 2>/dev/null
sleep 0.3
TEXT=$(window_text)
printf '%s\n' "$TEXT" > "$WORK/written.txt"
grep -qx 'GRAPH(STYLE=LINE) 1' "$WORK/written.txt" || fail "no GRAPH(STYLE=LINE) 1 in the window: '$TEXT'"
grep -qx '# X' "$WORK/written.txt" || fail "no card for X in the window: '$TEXT'"
# Inside the frame (the middle of the window, axes and labels left out) the first series'
# colour, black, drawn along the line: enough dark pixels for a curve across the middle.
W=$(identify -format %w "$WORK/graph.png")
H=$(identify -format %h "$WORK/graph.png")
convert "$WORK/graph.png" -crop "$((W / 2))x$((H / 2))+$((W / 4))+$((H / 4))" +repage "$WORK/inside.png"
DARK=$(convert "$WORK/inside.png" -colorspace Gray -threshold 25% -negate -format '%[fx:int(mean*w*h+0.5)]' info:)
printf '%s\n' "$DARK" > "$WORK/dark_pixels.txt"
[ "$DARK" -ge $((H / 4)) ] || fail "the series' line is not inside the frame ($DARK dark pixels)"
stop_zotapro
echo "graph wizard run: GRAPH(STYLE=LINE) 1 with # X written and run, a graph window drawn in the series' colour"
