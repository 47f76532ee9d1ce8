#!/bin/bash
# A program window's line commands and a scratch window, under a private X server, by keys only:
# - three lines selected (an empty one among them) with the Edit menu never opened: Ctrl+/
#   comments each, Ctrl+Shift+/ takes the stars off again, the contextual menu's Indent Lines
#   puts three blanks in front of each and its Unindent Lines takes them away, Edit > Convert Case lower-cases them, and Edit >
#   Format Comments joins two comment lines into one;
# - Window > New Scratch Window (Ctrl+Shift+N) opens "scratch.NN", whose own line runs with
#   Return and shows its output below it.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh editing_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
cd "$WORK"
# wait_for_lines EXPECTED WHAT: the window's whole text read again until it is EXPECTED (10 s).
wait_for_lines() {
  local text
  for _ in $(seq 20); do
    text=$(window_text)
    [ "$text" = "$1" ] && return 0
  done
  fail "$2 gave: $(printf '%s' "$text" | od -c | head -5)"
}
# from_menu KEYS...: the whole text selected, then the menu opened and the item chosen by KEYS.
from_menu() {
  local before
  before=$(visible_windows)
  xdotool key ctrl+a
  xdotool key "$1"
  wait_for_popup "$before" || fail "$1 opened no menu"
  shift
  xdotool key "$@"
  wait_for_popup_gone "$before" || fail "the menu stayed open after $*"
}

start_zotapro
# Pasted, not run: Return is never pressed on these lines.
printf 'A = 1\n\nB = 2' | put_clipboard
xdotool key ctrl+v
wait_for_lines $'A = 1\n\nB = 2' "the paste"
# Their keys act on a selection made since the Edit menu was last open.
xdotool key ctrl+a ctrl+slash
wait_for_lines $'*A = 1\n*\n*B = 2' "Comment Lines (Ctrl+/)"
import -window root "$WORK/commented.png"
xdotool key ctrl+a ctrl+shift+slash
wait_for_lines $'A = 1\n\nB = 2' "Uncomment Lines (Ctrl+Shift+/)"
# The contextual menu ends with Indent Lines, Unindent Lines, a separator and Add Note.
from_menu shift+F10 Up Up Up Return
wait_for_lines $'   A = 1\n   \n   B = 2' "the contextual menu's Indent Lines"
import -window root "$WORK/indented.png"
from_menu shift+F10 Up Up Return
wait_for_lines $'A = 1\n\nB = 2' "the contextual menu's Unindent Lines"
from_menu alt+e v
wait_for_lines $'a = 1\n\nb = 2' "Edit > Convert Case"
printf '   * one two\n* three' | put_clipboard
xdotool key ctrl+a ctrl+v
wait_for_lines $'   * one two\n* three' "the second paste"
from_menu alt+e m
wait_for_lines $'   * one two three' "Edit > Format Comments"
import -window root "$WORK/formatted.png"

xdotool key ctrl+shift+n
SCRATCH=$(wait_for_window '^scratch\.[0-9][0-9]')
[ -n "$SCRATCH" ] || fail "Ctrl+Shift+N opened no scratch window"
xdotool windowfocus --sync "$SCRATCH"
printf 'DISPLAY 3*4' | put_clipboard
xdotool key ctrl+v Return
wait_for_text '^ *12 *$' >/dev/null || fail "the scratch window's line showed no output: $(window_text)"
import -window root "$WORK/scratch.png"
stop_zotapro
echo "PASS: line commands, scratch window"
