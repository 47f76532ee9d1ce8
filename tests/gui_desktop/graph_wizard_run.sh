#!/bin/bash
# The graph wizard end to end under a private X server: a pasted program makes one series X
# and runs with Return; Data > Graph..., X selected and added, Return writes the GRAPH
# instruction with its card and runs it, and a graph window opens whose picture holds the
# series' colour inside the frame. Screenshots go to the work folder.
# Usage: with_xvfb.sh graph_wizard_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
ZOTAPRO=$PROBE
mkdir -p "$XDG_CONFIG_HOME/zota"
: > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"

"$ZOTAPRO" >"$WORK/zotapro.log" 2>&1 &
APP=$!
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^noname01\.txt\{io\}' | head -1)
[ -n "$WINDOW" ] || fail "no noname01.txt{io} within 10 s"
sleep 0.7

window_text() {
  xdotool key ctrl+a
  sleep 0.2
  xdotool key ctrl+c
  sleep 0.3
  timeout 5 xclip -o -selection clipboard 2>/dev/null
}

xdotool key ctrl+End
printf '\nCALENDAR(Q) 1990:1\nALLOCATE 2000:4\nSET X = 10+T*T' | xclip -selection clipboard
sleep 0.2
xdotool key ctrl+v
sleep 0.2
xdotool key shift+Up shift+Up shift+Home Return
sleep 1.2

# The dialog opens once the workspace copy has come back, its focus on the workspace list.
xdotool key alt+d
sleep 0.4
xdotool key g
DIALOG=$(timeout 5 xdotool search --sync --onlyvisible --name '^Graph$' | head -1)
[ -n "$DIALOG" ] || fail "no Graph dialog within 5 s"
sleep 0.5
xdotool key space
sleep 0.2
xdotool key alt+a
sleep 0.4
import -window root "$WORK/dialog.png"
xdotool key Return
sleep 2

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
sleep 1
import -window "$GRAPHWIN" "$WORK/graph.png"
xdotool windowactivate "$WINDOW" 2>/dev/null
sleep 0.5
TEXT=$(window_text)
printf '%s\n' "$TEXT" > "$WORK/written.txt"
grep -qx 'GRAPH(STYLE=LINE) 1' "$WORK/written.txt" || fail "no GRAPH(STYLE=LINE) 1 in the window: '$TEXT'"
grep -qx '# X' "$WORK/written.txt" || fail "no card for X in the window: '$TEXT'"
# Inside the frame (the middle of the window, the axes' labels left out) a colour that is
# neither white, black nor grey: the series' line.
W=$(identify -format %w "$WORK/graph.png")
H=$(identify -format %h "$WORK/graph.png")
convert "$WORK/graph.png" -crop "$((W / 2))x$((H / 2))+$((W / 4))+$((H / 4))" +repage "$WORK/inside.png"
COLOURED=$(convert "$WORK/inside.png" -colorspace HSL -channel G -separate +channel -format '%[fx:maxima]' info:)
printf '%s\n' "$COLOURED" > "$WORK/saturation.txt"
awk -v s="$COLOURED" 'BEGIN { exit !(s > 0.3) }' || fail "no coloured line inside the frame (saturation $COLOURED)"
kill $APP 2>/dev/null
for _ in $(seq 50); do kill -0 $APP 2>/dev/null || break; sleep 0.1; done
kill -9 $APP 2>/dev/null
APP=
echo "graph wizard run: GRAPH(STYLE=LINE) 1 with # X written and run, a graph window drawn in the series' colour"
