#!/bin/bash
# The data-file editor's graph and series commands from its menus, under a private X server,
# on a native file of SALES and COST (annual, 2001-2004) written by a batch run:
# - Graphs > Scatter Plot before Set X Series is "Select X Series First"; with SALES set as X
#   and both series selected it draws "SALES x COST";
# - Graphs > Labels... gives the graphs a header, which a time-series graph saved by Ctrl+S
#   holds; Graphs > Types... turns its bars and the scatter's lines on (screenshots);
# - Series > Form Panel... stacks both into STACK, saved and read by a batch run;
# - Series > Edit Selected opens an editor for each selected series;
# - Series > Print Selected prints each through page setup and the print panel to a PDF file,
#   read back.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh zotadata_series_run.sh ZOTADATA ZOTAPRO WORK
set -u
ZOTAPRO=$2
set -- "$1" "$3"
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
cd "$WORK"
open_sales "$PROBE" "$ZOTAPRO"

data_window() {
  xdotool windowraise "$DATA"
  xdotool windowfocus --sync "$DATA"
}

# ---- scatter plot ----
choose alt+g s
alert_says zotadata 'Select X Series First' no_x_series
data_window
choose alt+g x
xdotool key ctrl+a
choose alt+g s
SCATTER=$(wait_for_window '^SALES x COST$')
[ -n "$SCATTER" ] || fail "Scatter Plot drew no SALES x COST"
wait_for_focus "$SCATTER" || fail "the scatter plot never took the keyboard"
import -window root scatter.png

# ---- labels and types ----
data_window
choose alt+g l
answer 'Graph Labels' type 'Sales and costs' Return
gone 'Graph Labels' || fail "the labels dialog stayed open"
data_window
choose alt+g y
TYPES=$(wait_for_window '^Graph Types')
[ -n "$TYPES" ] || fail "Graphs > Types... opened no dialog"
import -window root types.png
# The radio buttons where the dialog lays them out: SimpleBar, and the scatter's Lines.
xdotool mousemove --window "$TYPES" 18 92 click 1
xdotool mousemove --window "$TYPES" 18 320 click 1
xdotool key Return
gone 'Graph Types' || fail "the types dialog stayed open"
data_window
choose alt+g s
wait_until 5 '[ "$(xdotool search --onlyvisible --name "^SALES x COST\$" | wc -l)" -ge 2 ]' ||
  fail "the second Scatter Plot drew nothing"
import -window root scatter_lines.png
data_window
choose alt+g t
GRAPH=$(wait_for_window '^Time:')
[ -n "$GRAPH" ] || fail "Graphs > Time Series drew no graph"
wait_for_focus "$GRAPH" || fail "the time-series graph never took the keyboard"
import -window root time_series_bars.png
xdotool windowfocus --sync "$GRAPH"
xdotool key ctrl+s
panel_takes 'Save Graph As' "$WORK/bars.zgf"
for _ in $(seq 50); do [ -s bars.zgf ] && break; sleep 0.1; done
grep -q 'Sales and costs' bars.zgf || fail "the saved graph holds no header"

# ---- a panel series ----
data_window
xdotool key ctrl+a
choose alt+s f
answer 'Form Panel' type STACK Return
gone 'Form Panel' || fail "the panel dialog did not take STACK"
data_window
touch saved_after
xdotool key ctrl+s
for _ in $(seq 50); do
  [ -n "$(find sales.zot -newer saved_after -print 2>/dev/null)" ] && break
  sleep 0.1
done
printf 'OPEN DATA sales.zot\nDATA(FORMAT=ZOTA) / STACK\nDISPLAY "STACKED" STACK(1) STACK(4) STACK(5) STACK(8)\n' > read.zpf
"$ZOTAPRO" RUN read.zpf >/dev/null 2>&1
grep -Eq '^STACKED +10\.50* +40\.50* +99\.0* +96\.0*$' read.lst || fail "the saved panel series: $(cat read.lst)"

# ---- an editor for each selected series, and their print ----
data_window
xdotool mousemove --window "$DATA" 40 78 click 1
xdotool keydown ctrl
xdotool mousemove --window "$DATA" 40 100 click 1
xdotool keyup ctrl
xdotool key ctrl+e
wait_for_window '^Series Edit: SALES' >/dev/null || fail "Edit Selected opened no SALES editor"
wait_for_window '^Series Edit: COST' >/dev/null || fail "Edit Selected opened no COST editor"
import -window root editors.png
data_window
choose alt+s p
print_to_pdf printed.txt
grep -Eq '2001:01 +10\.5 +20\.5 +30\.5 +40\.5' printed.txt || fail "SALES printed as: $(cat printed.txt)"
grep -Eq '2001:01 +99 +98 +97 +96' printed.txt || fail "COST printed as: $(cat printed.txt)"
stop_zotapro
echo "PASS: zotadata's scatter plot, graph labels and types, panel form, edit and print of the selected series"
