#!/bin/bash
# What a program asks the user, the shell escape, the program window's JSON form, its tools
# and printing, each driven as a user drives it under a private X server:
# - MENU's "Choose Action": Down and Return take the second action (%MENUSTATUS 2); Escape
#   takes none (0);
# - QUERY's "User Query": a prompt on two lines; OK on an empty field is refused with an
#   alert and the dialog stays; a value then reaches the program; too few values, then a VER
#   test failing, keep the same dialog with its text selected, VER's alert over it;
# - OS: a command's output comes into the window; OS(NOWAIT) returns before its command ends;
# - File > Save as JSON... writes the window's lines with their kinds, File > Insert from
#   JSON... brings them into a new window, whose own form is the same;
# - the toolbar by mouse: Use for Input and Output, Select All, Run, Stop during a long loop,
#   Clear Program, Copy, Cut, Paste, the four that open a panel or dialog, the two splits;
# - the Print tool and a graph window's File > Print... to a PDF through the print panel,
#   read back with pdftotext.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh shell_dialogs_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
cd "$WORK"
# Colouring on: only then are the run's output lines marked as output (the JSON form's "o").
start_zotapro 'COLORIZEIN=1\n'

# back_to_program: the program window in front again, its caret at the end.
back_to_program() {
  to_front "$WINDOW"
  xdotool key ctrl+End
}
# wait_in_program PATTERN [COUNT]: the program window's text once COUNT lines match.
wait_in_program() {
  back_to_program
  wait_for_text "$1" 15 "${2:-1}"
}

# --- MENU: the second action by the keyboard, then none by Escape.
MENU=$'\n{\nMENU "Pick an action"\nCHOICE "First"\nDISPLAY "CHOSE FIRST"\nCHOICE "Second"\nDISPLAY "CHOSE SECOND"\nCHOICE "Third"\nDISPLAY "CHOSE THIRD"\nEND\nDISPLAY "MENUSTATUS" %MENUSTATUS\n}'
run_lines "$MENU" 10 0
front '^Choose Action$' "MENU showed no Choose Action dialog" choose_action 15
# Down takes the second action, Return is OK.
xdotool key Down
import -window root "$WORK/choose_second.png"
xdotool key Return
text=$(wait_in_program '^MENUSTATUS') || fail "MENU's choice never reached the program: $text"
printf '%s\n' "$text" | grep -q '^CHOSE SECOND' || fail "Down and Return did not take the second action: $text"
printf '%s\n' "$text" | grep -Eq '^MENUSTATUS +2' || fail "%MENUSTATUS is not 2: $text"
printf '%s\n' "$text" | grep -Eq '^CHOSE (FIRST|THIRD)' && fail "another action ran: $text"

run_lines "$MENU" 10 0
front '^Choose Action$' "the second MENU showed no Choose Action dialog" "" 15
xdotool key Escape
text=$(wait_in_program '^MENUSTATUS' 2) || fail "a cancelled MENU did not go on: $text"
printf '%s\n' "$text" | grep -Eq '^MENUSTATUS +0' || fail "a cancelled MENU did not give %MENUSTATUS 0: $text"
[ "$(printf '%s\n' "$text" | grep -c '^CHOSE')" = 1 ] || fail "a cancelled MENU ran an action: $text"

# --- QUERY: two prompt lines; an empty answer refused; then a value.
run_lines $'\nDECLARE INTEGER QX QS\nQUERY(PROMPT="The first line\\\\and the second",STATUS=QS) QX\nDISPLAY "QUERIED" QX QS' 2 0
front '^User Query$' "QUERY showed no User Query dialog" user_query 15
QUERY=$FRONT
xdotool key Return
take_alert "an empty answer was taken without a word" query_empty
xdotool search --onlyvisible --name '^User Query$' >/dev/null 2>&1 || fail "the User Query dialog closed on an empty answer"
to_front "$QUERY"
xdotool type --delay 30 '7'
xdotool key Return
text=$(wait_in_program '^QUERIED') || fail "QUERY's answer never reached the program: $text"
printf '%s\n' "$text" | grep -Eq '^QUERIED +7 +1' || fail "QUERY did not store 7 with status 1: $text"

# --- QUERY refusing: too few values, then VER failing; the one dialog stays, its text
# selected (what is typed next replaces it), the alert over it.
run_lines $'\nDECLARE INTEGER QA QB\nQUERY(VER=QA>0,ERR="Positive please",STATUS=QS) QA QB\nDISPLAY "REQUERIED" QA QB QS' 2 0
front '^User Query$' "the second QUERY showed no User Query dialog" "" 15
QUERY=$FRONT
xdotool type --delay 30 '1'
xdotool key Return
# Too few values: no alert; the dialog takes the keyboard again.
wait_for_focus "$QUERY" || fail "the User Query dialog did not keep the keyboard after too few values"
xdotool search --onlyvisible --name '^zotapro$' >/dev/null 2>&1 && fail "too few values raised an alert"
xdotool type --delay 30 -- '-3, 4'
xdotool key Return
ALERT=$(wait_for_window '^zotapro$' 10)
[ -n "$ALERT" ] || fail "VER's refusal showed no alert"
[ "$(xdotool search --onlyvisible --name '^User Query$' 2>/dev/null)" = "$QUERY" ] ||
  fail "the User Query dialog went, or was replaced, while VER's alert showed"
wait_drawn root
alert_says zotapro 'Positive please' query_refused
wait_for_focus "$QUERY" || fail "the User Query dialog did not take the keyboard back after the alert"
import -window root "$WORK/query_kept.png"
xdotool type --delay 30 '5, 6'
xdotool key Return
text=$(wait_in_program '^REQUERIED') || fail "the mended answer never reached the program: $text"
printf '%s\n' "$text" | grep -Eq '^REQUERIED +5 +6 +1' || fail "the refused text was not replaced by 5, 6: $text"

# --- OS: the command's output in the window; NOWAIT does not wait for its command.
run_lines $'\nOS "echo escaped-$((6*7))"' 0 0
text=$(wait_in_program '^escaped-42') || fail "OS's output did not come into the window: $text"
run_lines $'\nOS(NOWAIT) "sleep 2; echo late > late.txt"\nDISPLAY "NOWAIT DONE"' 1 0
text=$(wait_in_program '^NOWAIT DONE') || fail "the run after OS(NOWAIT) never went on: $text"
[ -e late.txt ] && fail "OS(NOWAIT) waited for its command"
wait_until 10 '[ -s late.txt ]'
grep -q late late.txt 2>/dev/null || fail "OS(NOWAIT)'s command did not run"
import -window root "$WORK/shell_escape.png"

# --- The JSON form: saved, inserted into a new window, saved again: the same lines.
back_to_program
choose alt+f j
panel_takes 'Save Program Form' "$WORK/first.zpfj"
wait_until 5 '[ -s first.zpfj ]'
[ -s first.zpfj ] || fail "File > Save as JSON... wrote no file"
python3 - first.zpfj <<'PY' || fail "the JSON form is not what the window holds: $(head -c 600 first.zpfj)"
import json, sys
form = json.load(open(sys.argv[1]))
assert form["filetype"] == "ZOTAZPF" and abs(form["version"] - 11.1) < 1e-9, form
lines = form["text"]
assert any(l["text"].startswith("OS \"echo") and l["type"] == "x" for l in lines), lines
assert any(l["text"] == "escaped-42" and l["type"] == "o" for l in lines), lines
PY
back_to_program
xdotool key ctrl+n
SECOND=$(window_named '^noname02')
[ -n "$SECOND" ] || fail "Ctrl+N opened no second program window"
to_front "$SECOND"
choose alt+f m
panel_takes 'Open Program Form' "$WORK/first.zpfj"
to_front "$SECOND"
text=$(wait_for_text '^escaped-42') || fail "File > Insert from JSON... brought no lines: $text"
import -window root "$WORK/json_inserted.png"
choose alt+f j
panel_takes 'Save Program Form' "$WORK/second.zpfj"
wait_until 5 '[ -s second.zpfj ]'
python3 - first.zpfj second.zpfj <<'PY' || fail "the reopened form differs from the saved one"
import json, sys
def lines(path):
    rows = [(l["text"], l["type"]) for l in json.load(open(path))["text"]]
    while rows and rows[-1] == ("", "x"): rows.pop()
    return rows
a, b = lines(sys.argv[1]), lines(sys.argv[2])
assert a == b, (a, b)
PY

# --- The toolbar by mouse (a tool is 25 pixels wide from x 15, on the row at y 34).
tool() { xdotool mousemove --window "$1" "$2" 34 click 1; }
SELECT_ALL=316 RUN=341 CLEAR=390 COPY=115 PRINT=65 USE_FOR_INPUT=215 USE_FOR_OUTPUT=240
to_front "$SECOND"
xdotool key ctrl+n
THIRD=$(window_named '^noname03')
[ -n "$THIRD" ] || fail "Ctrl+N opened no third program window"
to_front "$THIRD"
put_clipboard $'COMPUTE TOOLED = 3\nDISPLAY "TOOLED" TOOLED'
xdotool key ctrl+v
# Runs start from the input window only and write into the output window: the two tools
# make this window both.
tool "$THIRD" $USE_FOR_INPUT
tool "$THIRD" $USE_FOR_OUTPUT
wait_until 5 'xdotool getwindowname "$THIRD" | grep -q "{io}"'
xdotool getwindowname "$THIRD" | grep -q '{io}' ||
  fail "Use for Input and Use for Output did not make the window both: $(xdotool getwindowname "$THIRD")"
tool "$THIRD" $SELECT_ALL
tool "$THIRD" $RUN
to_front "$THIRD"
text=$(wait_for_text '^TOOLED +3') || fail "Select All and Run by mouse did not run the window: $text"
import -window root "$WORK/tool_run.png"
tool "$THIRD" $CLEAR
to_front "$THIRD"
xdotool key ctrl+End
xdotool type --delay 10 'DISPLAY TOOLED'
xdotool key shift+Home
tool "$THIRD" $RUN
to_front "$THIRD"
text=$(wait_for_text 'TOOLED is not defined|not (a )?(known|recogni)') ||
  fail "the Clear Program tool kept TOOLED: $text"
# Stop: a long loop run by the Run tool, the same tool (now Stop) ends it.
xdotool key ctrl+End
put_clipboard $'\nDO I=1,1000000000\n  COMPUTE X = I\nEND\nDISPLAY "LOOPED"'
xdotool key ctrl+v
xdotool key shift+Up shift+Up shift+Up shift+Home
tool "$THIRD" $RUN
run_tool() { import -window "$THIRD" -crop 1x1+$RUN+34 -format '%[fx:r>0.6 && g<0.3 ? 1 : 0]' info: 2>/dev/null; }
wait_until 5 '[ "$(run_tool)" = 1 ]'
[ "$(run_tool)" = 1 ] || fail "the Run tool did not turn into Stop while the loop runs"
import -window root "$WORK/tool_running.png"
tool "$THIRD" $RUN
wait_until 5 '[ "$(run_tool)" = 0 ]'
[ "$(run_tool)" = 0 ] || fail "the Stop tool did not end the loop"
to_front "$THIRD"
xdotool key ctrl+End
xdotool type --delay 10 'DISPLAY "AFTER STOP"'
xdotool key Return
text=$(wait_for_text '^AFTER STOP') || fail "the window did not run after Stop: $text"
printf '%s\n' "$text" | grep -q '^LOOPED' && fail "the loop ran to its end"
# Copy: a word selected, the Copy tool, the clipboard.
put_clipboard placeholder
xdotool key ctrl+Home shift+End
tool "$THIRD" $COPY
wait_for_clipboard '^COMPUTE TOOLED = 3$' || fail "the Copy tool did not copy the line: $(clipboard)"
import -window root "$WORK/tool_stopped.png"

# --- Printing to a PDF: the Print tool asks the page setup, then the print panel, whose
# printer under a bare X server is its PDF file, proposed as print.pdf in the home folder.
# print_to NAME: both panels taken with Return; the PDF moved to NAME in the work folder.
print_to() {
  local setup
  setup=$(wait_for_window '^Page Setup$' 10)
  if [ -n "$setup" ]; then
    to_front "$setup"
    import -window root "$WORK/$1_setup.png"
    xdotool key Return
  fi
  front '^Print$' "no print panel" "$1_panel" 10
  xdotool key Return
  wait_until 10 '[ -s "$HOME/print.pdf" ]'
  [ -s "$HOME/print.pdf" ] || fail "printing wrote no $HOME/print.pdf"
  mv "$HOME/print.pdf" "$WORK/$1.pdf"
}
to_front "$THIRD"
tool "$THIRD" $PRINT
print_to program
pdftotext "$WORK/program.pdf" - | grep -q 'COMPUTE TOOLED = 3' || fail "the program's PDF lacks its text"

# A graph from the window that is now the input.
to_front "$THIRD"
run_lines $'\nCALENDAR(A) 2001\nALLOCATE 2010:1\nSET PRINTED = T*T\nGRAPH(HEADER="Printed Graph") 1\n# PRINTED' 4 0
front '^Graph\.01$' "GRAPH opened no graph window" graph 15
GRAPH=$FRONT
choose alt+f p
print_to graph
pdftotext "$WORK/graph.pdf" - | grep -q 'Printed Graph' || fail "the graph's PDF lacks its header"

# --- The other tools: Cut and Paste through the clipboard; the panels and dialogs four
# tools open (each closed with Escape); the two splits, which give the output a window of
# its own below or beside this one.
CUT=90 PASTE=140
to_front "$THIRD"
xdotool key ctrl+End
xdotool type --delay 10 '* cut me'
xdotool key shift+Home
tool "$THIRD" $CUT
wait_for_clipboard '^\* cut me$' || fail "the Cut tool did not put the line on the clipboard: $(clipboard)"
to_front "$THIRD"
text=$(window_text)
printf '%s\n' "$text" | grep -q '^\* cut me' && fail "the Cut tool left the line: $text"
# (Reading the window went through the clipboard: another text goes there for Paste.)
xdotool key ctrl+End
put_clipboard '* pasted'
tool "$THIRD" $PASTE
to_front "$THIRD"
wait_for_text '^\* pasted$' >/dev/null || fail "the Paste tool did not paste the clipboard: $(window_text)"
while read -r x title; do
  tool "$THIRD" "$x"
  front "^$title\$" "the tool at $x opened no $title window" "tool_$x" 10
  xdotool key Escape
  wait_until 5 '! xdotool search --onlyvisible --name "^$title\$" >/dev/null 2>&1'
  to_front "$THIRD"
done <<'TOOLS'
15 File to Open
40 Save As
166 Find
190 Function Wizard
TOOLS
# split_by TOOL AXIS: the tool clicked, the output window waited for; AXIS (x or y) is where
# it lies past this one.
split_by() {
  local output ours theirs
  tool "$THIRD" "$1"
  front '\{o\}$' "the split tool at $1 gave the output no window" "split_$2" 10
  output=$FRONT
  ours=$(xdotool getwindowgeometry --shell "$THIRD" | grep "^${2^^}=" | cut -d= -f2)
  theirs=$(xdotool getwindowgeometry --shell "$output" | grep "^${2^^}=" | cut -d= -f2)
  [ "$theirs" -gt "$ours" ] || fail "the split tool at $1 did not put the output past the input along $2 ($ours, $theirs)"
  to_front "$THIRD"
}
split_by 265 y
split_by 290 x
xdotool getwindowname "$THIRD" | grep -q '{i}$' || fail "the split input window is not titled as the input: $(xdotool getwindowname "$THIRD")"
stop_zotapro
echo "PASS: MENU, QUERY, OS, the JSON form, the tools and printing to PDF"
