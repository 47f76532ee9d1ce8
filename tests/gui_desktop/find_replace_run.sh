#!/bin/bash
# A text window's Find and Replace dialogs as a user drives them, under a private X server,
# in a program window opened by Ctrl+N:
# - Ctrl+F searches on from the caret at first (the caret on the second line finds the second
#   line's "alpha", at the top the first), F3 finds the next match, a word that is not there is "Not found";
# - the selection's text is what the Find field opens with;
# - Ctrl+H's "Replace?" box: Skip leaves the first match, Replace All changes the rest, and one
#   Ctrl+Z takes every replacement back.
# Each step's effect is read back as the window's text through the clipboard. Screenshots go
# to the work folder.
# Usage: with_xvfb.sh find_replace_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
cd "$WORK"
start_zotapro
xdotool key ctrl+n
PROGRAM=$(wait_for_window '^noname02')
[ -n "$PROGRAM" ] || fail "Ctrl+N opened no noname02"
xdotool windowfocus --sync "$PROGRAM"
printf 'alpha beta alpha\ngamma alpha\n' | xclip -selection clipboard
xdotool key ctrl+v

# dialog TITLE KEYS...: the dialog waited for and given the keyboard, then the keys (a string
# to type when the first is "type"); a screenshot TITLE.png of the first of each.
dialog() {
  local box
  box=$(wait_for_window "^$1\$")
  [ -n "$box" ] || fail "no dialog titled $1"
  xdotool windowfocus --sync "$box"
  [ -e "$WORK/$1.png" ] || import -window root "$WORK/$1.png"
  shift
  while [ $# -gt 0 ]; do
    if [ "$1" = type ]; then xdotool type --delay 20 "$2"; shift 2; else xdotool key "$1"; shift; fi
  done
}
gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}
# program_text EXPECTED WHAT: the program window's text waited for until it is EXPECTED.
program_text() {
  local text
  xdotool windowfocus --sync "$PROGRAM"
  for _ in $(seq 20); do
    text=$(window_text)
    [ "$text" = "$(printf "$1")" ] && return 0
    sleep 0.2
  done
  fail "$2: the text is $(printf '%q' "$text")"
}

# ---- find ----
xdotool key ctrl+Home Down ctrl+f
dialog Find type alpha Return
gone Find || fail "the find dialog stayed open"
xdotool windowfocus --sync "$PROGRAM"
xdotool type X
program_text 'alpha beta alpha\ngamma X' "Find from the caret on the second line"
xdotool key ctrl+Home ctrl+f
dialog Find type alpha Return
gone Find || fail "the second find dialog stayed open"
xdotool windowfocus --sync "$PROGRAM"
xdotool type Y
program_text 'Y beta alpha\ngamma X' "Find from the top"
xdotool key F3
xdotool type Z
program_text 'Y beta Z\ngamma X' "F3"
xdotool key ctrl+Home ctrl+f
dialog Find type zeta Return
BOX=$(wait_for_window '^zotapro$' 5)
[ -n "$BOX" ] || fail "a search for zeta gave no alert"
import -window root not_found.png
xdotool windowfocus --sync "$BOX"
echo none | xclip -selection clipboard
xdotool key ctrl+c
wait_for_clipboard 'Not found' || fail "the search for zeta said: $(clipboard)"
xdotool key Return
gone zotapro || fail "the alert stayed"
# The selected word fills the Find field: "beta" selected by Shift+Right from its start.
xdotool windowfocus --sync "$PROGRAM"
xdotool key ctrl+Home Right Right shift+Right shift+Right shift+Right shift+Right ctrl+c
wait_for_clipboard '^beta$' || fail "Shift+Right did not select beta: $(clipboard)"
xdotool key ctrl+f
dialog Find Return
xdotool windowfocus --sync "$PROGRAM"
xdotool type W
program_text 'Y W Z\ngamma X' "Find opened over the selected beta"

# ---- replace ----
printf 'one two one\none\n' | xclip -selection clipboard
xdotool key ctrl+a ctrl+v ctrl+Home ctrl+h
REPLACE_DIALOG=$(wait_for_window '^Replace$')
dialog Replace type one Tab type three Return
# The "Replace?" box, titled as the dialog was: Skip (the third button), then Replace All.
for _ in $(seq 50); do
  BOX=$(xdotool search --onlyvisible --name '^Replace$' 2>/dev/null | grep -vx "$REPLACE_DIALOG" | head -1)
  [ -n "$BOX" ] && break
  sleep 0.1
done
[ -n "$BOX" ] || fail "Replace asked nothing before the first match"
dialog Replace Tab Tab space
sleep 0.3
import -window root replace_skipped.png
dialog Replace Tab space
gone Replace || fail "the Replace? box stayed after Replace All"
program_text 'one two three\nthree' "Skip, then Replace All"
xdotool key ctrl+z
program_text 'one two one\none' "one Ctrl+Z after the replacements"
import -window root replace_undone.png
stop_zotapro
echo "PASS: find, find next, not found, the selection's text, replace with skip and replace all, one undo"
