#!/bin/bash
# Under a private X server, menus opened by the mouse and the rest by keys:
# - File > Open... of a workbook, and of a CSV, which no window opens: an alert names the file,
#   what File > Open takes, and Import;
# - the series list's histogram of gretl's mroz87 wives' ages (753, whole years 30 to 60):
#   the graph window, and its export as PNG and as PDF, drawn and saved for a look (the bars'
#   places on the value axis are checked in the recorded graph by the GUI unit tests).
# Screenshots go to the work folder.
# Usage: with_xvfb.sh open_histogram_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
DATA="$(cd "$(dirname "$0")/../data/datafiles" && pwd)"
EXAMPLES="$(cd "$(dirname "$0")/../../examples/data" && pwd)"
start_zotapro

# menu_of WINDOW X KEY: the menu whose title stands at X on WINDOW's menu bar opened by a
# click, then its item KEY.
menu_of() {
  to_front "$1"
  xdotool mousemove --window "$1" "$2" 10 click 1
  xdotool key "$3"
}

# open_refused FILE: File > Open... of FILE (copied into the work folder) gives the alert,
# whose text (copied with Ctrl+C) names the file, File > Open and Import.
open_refused() {
  cp "$1" "$WORK/"
  local name alert text="" panel try
  name=$(basename "$1")
  menu_of "$WINDOW" 20 o
  panel=$(wait_for_window '^File to Open$' 10)
  [ -n "$panel" ] || { import -window root "$WORK/no_open_panel.png"; fail "File > Open... opened no panel"; }
  to_front "$panel"
  xdotool type --delay 20 "$WORK/$name"
  for try in 1 2 3; do
    xdotool key Return
    alert=$(wait_for_window '^zotapro$' 4)
    [ -n "$alert" ] && break
  done
  [ -n "$alert" ] || { import -window root "$WORK/no_alert_$name.png"; fail "File > Open... of $name said nothing"; }
  wait_drawn "$alert"
  import -window root "$WORK/refused_$name.png"
  to_front "$alert"
  put_clipboard none
  xdotool key ctrl+c
  wait_until 5 'text=$(clipboard_text); [ "$text" != none ]' || fail "the alert for $name copied nothing"
  printf '%s\n' "$text" > "$WORK/refused_$name.txt"
  for part in "$WORK/$name" "File > Open" "Import"; do
    grep -qF -- "$part" "$WORK/refused_$name.txt" || fail "the alert for $name does not say '$part': $text"
  done
  xdotool key Return
  wait_closed "$alert" || fail "the alert for $name stayed open"
}
open_refused "$EXAMPLES/usmacro.xlsx"
open_refused "$DATA/r_quarterly_dates.csv"

# The ages read, then View > List of Series, the series chosen, View > Histogram.
cp "$DATA/gretl_mroz87_wa.csv" "$WORK/wa.csv"
to_front "$WINDOW"
run_lines "ALLOCATE 753"$'\n'"OPEN DATA \"$WORK/wa.csv\""$'\nDATA(FORMAT=CSV,ORG=COLUMNS) 1 753 WA\nDISPLAY "READ" WA(753)' 3
TEXT=$(wait_for_text '^READ +39\.0' 20) || fail "the ages were not read: $TEXT"
menu_of "$WINDOW" 97 s
LIST=$(wait_for_window '^List of Series' 10)
[ -n "$LIST" ] || fail "View > List of Series opened no window"
wait_drawn "$LIST"
to_front "$LIST"
xdotool mousemove --window "$LIST" 60 80 click 1
menu_of "$LIST" 97 h
GRAPH=$(wait_for_window '^Frequency Plot: WA$' 10)
[ -n "$GRAPH" ] || { import -window root "$WORK/no_histogram.png"; fail "View > Histogram opened no graph"; }
wait_drawn "$GRAPH"
import -window "$GRAPH" "$WORK/histogram_window.png"

# export_graph ROW NAME: File > Export... of the graph, the panel's type row ROW (0 first)
# chosen by keys (the type it opens on stands first), the file NAME written.
export_graph() {
  menu_of "$GRAPH" 20 e
  local panel exported_file=$2
  panel=$(wait_for_window '^Export Graph$' 10)
  [ -n "$panel" ] || { import -window root "$WORK/no_graph_export.png"; fail "the graph's File > Export... opened no panel"; }
  to_front "$panel"
  xdotool key Tab Home
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key shift+Tab
  xdotool type --delay 20 "$WORK/$2"
  xdotool key Return
  wait_until 10 '[ -s "$WORK/$exported_file" ]' || { import -window root "$WORK/graph_not_written.png"; fail "no $2"; }
  wait_none '^Export Graph$' 5 || true
}
export_graph 0 histogram.png
file "$WORK/histogram.png" | grep -q 'PNG image' || fail "histogram.png is no PNG: $(file "$WORK/histogram.png")"
export_graph 3 histogram.pdf
head -c 5 "$WORK/histogram.pdf" | grep -q '%PDF' || fail "histogram.pdf is no PDF"
if command -v pdftoppm >/dev/null; then
  pdftoppm -png -r 60 -singlefile "$WORK/histogram.pdf" "$WORK/histogram_pdf" || fail "the PDF does not render"
fi
stop_zotapro
echo "PASS: File > Open of files no window opens says so; the histogram's window, PNG and PDF"
