#!/bin/bash
# A text window on an X server of its own, driven by keys only: the comment, the string and
# the plain text show in three colours; typed text goes with one Ctrl+Z; Ctrl+G to line 1
# moves the caret there; Ctrl+L cuts nothing; Save As writes "café" as UTF-8. The text is read
# back through Ctrl+A Ctrl+C and the clipboard. Screenshots go to the work folder.
# Usage: with_xvfb.sh text_run.sh PROBE WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"

"$PROBE" >"$WORK/probe.log" 2>&1 &
APP=$!
WIN=$(timeout 10 xdotool search --sync --onlyvisible --name "^NONAME00.TXT" | head -1)
[ -n "$WIN" ] || fail "no text window within 10 s"

# Pixels of the window by colour: green glyphs (the comment), red ones (the string), dark ones
# (plain text); the window shot again until it shows all three (it is drawn after it maps).
three_colours() {
  import -window "$WIN" "$WORK/text_only.png"
  convert "$WORK/text_only.png" -depth 8 txt:- | awk -F'[()]' 'NR > 1 {
      split($2, c, ","); r = c[1] + 0; g = c[2] + 0; b = c[3] + 0
      if (g > 110 && r < 90 && b < 90) green++
      if (r > 140 && g < 70 && b < 70) red++
      if (r < 60 && g < 60 && b < 60) dark++
    } END { print green + 0, red + 0, dark + 0 }' >"$WORK/colours.txt"
  read -r GREEN RED DARK <"$WORK/colours.txt"
  [ "$GREEN" -gt 20 ] && [ "$RED" -gt 20 ] && [ "$DARK" -gt 20 ]
}
wait_until 10 three_colours || fail "three colours not shown: green $GREEN, red $RED, dark $DARK"
import -window root "$WORK/text_window.png"

text() {
  copy_window_text
  xdotool key ctrl+End
}
ORIGINAL=$(text)
[ "$ORIGINAL" = "$(printf '* note\nX = "abc"\nplain caf\xc3\xa9')" ] || fail "the text read back is '$ORIGINAL'"

# Typing, then Ctrl+Z: the typed text goes as one step.
xdotool key ctrl+End
xdotool type --delay 50 "zz top"
TYPED=$(text)
import -window root "$WORK/typed.png"
[ "$TYPED" = "$ORIGINAL"$'\n'"zz top" ] || fail "typing gave '$TYPED'"
xdotool key ctrl+z
UNDONE=$(text)
import -window root "$WORK/undone.png"
[ "$UNDONE" = "$ORIGINAL" ] || fail "Ctrl+Z left '$UNDONE'"

# Ctrl+G to line 1, then a typed Q lands at the start of the text.
xdotool key ctrl+End ctrl+g
GOTO=$(timeout 10 xdotool search --sync --onlyvisible --name "^Go to Line$" | head -1)
[ -n "$GOTO" ] || fail "Ctrl+G showed no box"
wait_for_focus "$GOTO" || fail "the Go to Line box never took the keyboard"
import -window root "$WORK/goto.png"
xdotool type --delay 50 "1"
xdotool key Return
xdotool type "Q"
[ "$(text)" = "Q$ORIGINAL" ] || fail "after Ctrl+G 1 the typed Q gave '$(text)'"
xdotool key ctrl+z

# Ctrl+L belongs to the menus: the line stays.
xdotool key ctrl+Home ctrl+l
[ "$(text)" = "$ORIGINAL" ] || fail "Ctrl+L changed the text to '$(text)'"

# Save As through the panel: the path is typed into its name field.
xdotool key ctrl+Home ctrl+shift+s
PANEL=$(timeout 10 xdotool search --sync --onlyvisible --name "^Save As$" | head -1)
[ -n "$PANEL" ] || fail "Ctrl+Shift+S showed no panel"
wait_for_focus "$PANEL" || fail "the Save As panel never took the keyboard"
wait_drawn "$PANEL"
import -window root "$WORK/save_as.png"
xdotool type --delay 20 "$WORK/saved.prg"
xdotool key Return
wait_until 5 '[ -s "$WORK/saved.prg" ]'
wait_closed "$PANEL" 5
import -window root "$WORK/saved.png"
printf '* note\nX = "abc"\nplain caf\xc3\xa9\n' | cmp -s - "$WORK/saved.prg" ||
  fail "Save As wrote '$(od -c "$WORK/saved.prg" | head -5)'"
SAVED=$(timeout 5 xdotool search --onlyvisible --name "saved.prg" | head -1)
[ -n "$SAVED" ] || fail "the window did not take the saved file's name"
echo "PASS"
