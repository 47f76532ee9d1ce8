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
put_clipboard $'alpha beta alpha\ngamma alpha\n'
xdotool key ctrl+v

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
wait_for_window '^Find$' >/dev/null && import -window root find_dialog.png
answer Find type alpha Return
gone Find || fail "the find dialog stayed open"
xdotool windowfocus --sync "$PROGRAM"
xdotool type X
program_text 'alpha beta alpha\ngamma X' "Find from the caret on the second line"
xdotool key ctrl+Home ctrl+f
answer Find type alpha Return
gone Find || fail "the second find dialog stayed open"
xdotool windowfocus --sync "$PROGRAM"
xdotool type Y
program_text 'Y beta alpha\ngamma X' "Find from the top"
xdotool key F3
xdotool type Z
program_text 'Y beta Z\ngamma X' "F3"
xdotool key ctrl+Home ctrl+f
answer Find type zeta Return
alert_says zotapro 'Not found' not_found
# The selected word fills the Find field: "beta" selected by Shift+Right from its start.
xdotool windowfocus --sync "$PROGRAM"
xdotool key ctrl+Home Right Right shift+Right shift+Right shift+Right shift+Right ctrl+c
wait_for_clipboard '^beta$' || fail "Shift+Right did not select beta: $(clipboard)"
xdotool key ctrl+f
answer Find Return
xdotool windowfocus --sync "$PROGRAM"
xdotool type W
program_text 'Y W Z\ngamma X' "Find opened over the selected beta"

# ---- replace ----
put_clipboard $'one two one\none\n'
xdotool key ctrl+a ctrl+v ctrl+Home ctrl+h
REPLACE_DIALOG=$(wait_for_window '^Replace$')
answer Replace type one Tab type three Return
# The "Replace?" box, titled as the dialog was: Skip (the third button), then Replace All.
for _ in $(seq 50); do
  BOX=$(xdotool search --onlyvisible --name '^Replace$' 2>/dev/null | grep -vx "$REPLACE_DIALOG" | head -1)
  [ -n "$BOX" ] && break
  sleep 0.1
done
[ -n "$BOX" ] || fail "Replace asked nothing before the first match"
xdotool windowfocus --sync "$BOX"
import -window root replace_box.png
xdotool key Tab Tab space
import -window root replace_skipped.png
answer Replace Tab space
gone Replace || fail "the Replace? box stayed after Replace All"
program_text 'one two three\nthree' "Skip, then Replace All"
xdotool key ctrl+z
program_text 'one two one\none' "one Ctrl+Z after the replacements"
import -window root replace_undone.png
stop_zotapro
echo "PASS: find, find next, not found, the selection's text, replace with skip and replace all, one undo"
