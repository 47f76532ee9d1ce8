#!/bin/bash
# A native data-file window's import and export under a private X server, its menus opened by
# the mouse and the rest by keys: File > Import... reads a CSV that R wrote (quarterly, ISO
# dates, a missing value) through the import dialog and its preview into the window, where
# the series lands on its dates and is saved with the file; File > Export... writes the
# selected series through the export dialog to each type the export panel offers, and each
# file reads back in another program (R's read.csv, R's openxlsx when installed) or in a batch
# DATA of the program; the contextual menu's Export and the toolbar's Export tool reach the
# same panel, the toolbar's Import tool the import panel. Screenshots go to the work folder.
# Usage: with_xvfb.sh data_file_transfer_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
DATA="$(cd "$(dirname "$0")/../data/datafiles" && pwd)"
ZOTAPRO=$(realpath "$PROBE")
mkdir -p "$XDG_CONFIG_HOME/zota"
printf 'NEWWIND=0\n' > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
cd "$WORK"

printf 'CALENDAR(Q) 2001:1\nALLOCATE 2002:4\nSET SALES = T * 10 + 0.5\nSET COST = 100 - T\nOPEN COPY sales.zot\nCOPY(FORMAT=ZOTA) / SALES COST\nCLOSE COPY\n' > make.zpf
"$ZOTAPRO" RUN make.zpf >/dev/null 2>&1 || fail "the batch run made no data file"
cp "$DATA/r_quarterly_dates.csv" gdp.csv

"$ZOTAPRO" "$WORK/sales.zot" >"$WORK/zotapro.log" 2>&1 &
APP=$!
WINDOW=$(window_named 'sales\.zot')
[ -n "$WINDOW" ] || fail "no window titled with the data file within 10 s"
wait_drawn "$WINDOW"

# file_menu KEY: the window's File menu opened by a click on its title, then the item's key.
file_menu() {
  to_front "$WINDOW"
  xdotool mousemove --window "$WINDOW" 20 10 click 1
  xdotool key "$1"
}

# File > Import...: the panel, the file typed, then the import dialog (the same title) shown
# with its preview and accepted as it opens.
file_menu i
PANEL=$(wait_for_window '^Import Data$' 10)
[ -n "$PANEL" ] || { import -window root "$WORK/no_import_panel.png"; fail "File > Import... opened no panel"; }
to_front "$PANEL"
import -window root "$WORK/import_panel.png"
xdotool type --delay 20 "$WORK/gdp.csv"
DIALOG=
for try in 1 2 3; do
  xdotool key Return
  wait_until 4 'DIALOG=$(xdotool search --onlyvisible --name "^Import Data\$" 2>/dev/null | grep -vx "$PANEL" | head -1); [ -n "$DIALOG" ]' && break
done
[ -n "$DIALOG" ] || { import -window root "$WORK/no_import_dialog.png"; fail "no import dialog after the panel"; }
wait_drawn "$DIALOG"
import -window root "$WORK/import_dialog.png"
to_front "$DIALOG"
xdotool key Return
wait_closed "$DIALOG" || fail "the import dialog stayed open"
wait_drawn "$WINDOW"
import -window root "$WORK/imported.png"

# Saved with the file: GDP on its quarters, the missing value kept.
touch saved_before
to_front "$WINDOW"
xdotool key ctrl+s
wait_written sales.zot saved_before || fail "Ctrl+S after the import wrote no sales.zot"
read_in_batch 'OPEN DATA sales.zot\nCALENDAR(Q) 2001:1\nALLOCATE 2012:4\nDATA(FORMAT=ZOTA) / GDP SALES\nPRINT 2010:1 2010:4 GDP\nPRINT 2001:1 2001:2 SALES\n'
grep -q '^##' check.out && fail "the saved file's read gave an error: $(cat check.out)"
grep -Eq '2010:01 +1010$' check.out && grep -Eq '2010:03 +NA$' check.out && grep -Eq '2010:04 +1040$' check.out &&
  grep -Eq '2001:02 +20\.5$' check.out || fail "the imported series is not saved on its dates: $(cat check.out)"

# export ROW NAME: File > Export... with every series selected, the panel's type row ROW (0
# first) chosen by keys, the file NAME written after the export dialog's OK.
export_as() {
  to_front "$WINDOW"
  xdotool key ctrl+a
  file_menu e
  local panel dialog exported_file=$2
  panel=$(wait_for_window '^Export To$' 10)
  [ -n "$panel" ] || { import -window root "$WORK/no_export_panel.png"; fail "File > Export... opened no panel for $2"; }
  to_front "$panel"
  wait_for_focus "$panel" 5 || true
  # The type pop-up follows the name: its rows stepped from the first, then the name typed
  # (typed first, a name that begins another file's would take that one's completion).
  xdotool key Tab Home
  for _ in $(seq "$1"); do xdotool key Down; done
  xdotool key shift+Tab
  xdotool type --delay 20 "$WORK/$2"
  [ "$1" = 4 ] && import -window root "$WORK/export_panel.png"
  xdotool key Return
  dialog=$(wait_for_window '^Export$' 10)
  [ -n "$dialog" ] || { import -window root "$WORK/no_export_dialog.png"; fail "no export dialog for $2"; }
  [ "$1" = 4 ] && { wait_drawn "$dialog"; import -window root "$WORK/export_dialog.png"; }
  to_front "$dialog"
  xdotool key Return
  wait_until 10 '[ -s "$exported_file" ]' || { import -window root "$WORK/not_written.png"; fail "the export wrote no $2"; }
  wait_none '^Export$' 5 || true
}

# batch_reads NAME OPTIONS: NAME read back by batch DATA with OPTIONS into a quarterly
# workspace; SALES, COST and GDP at their dates.
batch_reads() {
  read_in_batch "CALENDAR(Q) 2001:1\nALLOCATE 2012:4\nOPEN DATA $1\nDATA($2) / SALES COST GDP\nPRINT 2001:1 2001:2 SALES COST\nPRINT 2010:1 2010:4 GDP\n"
  grep -q '^##' check.out && fail "batch DATA of $1 gave an error: $(cat check.out)"
  grep -Eq '2001:02 +20\.5 +98$' check.out && grep -Eq '2010:01 +1010$' check.out &&
    grep -Eq '2010:03 +NA$' check.out || fail "$1 reads back as: $(cat check.out)"
}

# The rows of the export panel, in its order.
export_as 0 out.xls
batch_reads out.xls 'FORMAT=XLS,ORG=COLUMNS'
export_as 1 out.xlsx
batch_reads out.xlsx 'FORMAT=XLSX,ORG=COLUMNS'
if Rscript -e 'library(openxlsx)' >/dev/null 2>&1; then
  Rscript -e 'd <- openxlsx::read.xlsx("out.xlsx"); stopifnot(d$SALES[2] == 20.5, d$COST[2] == 98, d$GDP[37] == 1010, is.na(d$GDP[39]))' \
    > r_xlsx.out 2>&1 || fail "R's openxlsx reads out.xlsx otherwise: $(cat r_xlsx.out)"
fi
export_as 2 out.zot
batch_reads out.zot 'FORMAT=ZOTA'
export_as 3 out.wks
batch_reads out.wks 'FORMAT=WKS,ORG=COLUMNS'
export_as 4 out.csv
batch_reads out.csv 'FORMAT=CSV,ORG=COLUMNS'
Rscript -e 'd <- read.csv("out.csv"); stopifnot(nrow(d) == 48, d$SALES[2] == 20.5, d$COST[2] == 98, d$GDP[37] == 1010, is.na(d$GDP[39]), is.na(d$SALES[9]))' \
  > r_csv.out 2>&1 || fail "R's read.csv reads out.csv otherwise: $(cat r_csv.out) $(head -3 out.csv)"
export_as 5 out.txt
batch_reads out.txt 'FORMAT=TSD,ORG=COLUMNS'
Rscript -e 'd <- read.delim("out.txt"); stopifnot(d$SALES[2] == 20.5, d$GDP[37] == 1010)' \
  > r_tsd.out 2>&1 || fail "R's read.delim reads out.txt otherwise: $(cat r_tsd.out)"
export_as 6 out.prn
batch_reads out.prn 'FORMAT=PRN,ORG=COLUMNS'
export_as 7 out.tex
export_as 8 out.por
batch_reads out.por 'FORMAT=PORTABLE'
export_as 9 out.htm
export_as 10 out.dbf
batch_reads out.dbf 'FORMAT=DBF,ORG=COLUMNS'
export_as 11 out.dif
batch_reads out.dif 'FORMAT=DIF,ORG=COLUMNS'
export_as 12 out.rtf
# The tables for documents hold the names and the values as written.
for f in out.tex out.htm out.rtf; do
  for text in SALES COST GDP 20.5 1010; do
    grep -q -- "$text" "$f" || fail "$f lacks $text: $(head -c 600 "$f")"
  done
done

# The contextual menu's Export and the toolbar's Export tool open the same panel.
to_front "$WINDOW"
BEFORE=$(visible_windows)
xdotool mousemove --window "$WINDOW" 80 78 click 3
wait_until 5 '[ "$(visible_windows)" -gt "$BEFORE" ]' || fail "no contextual menu"
import -window root "$WORK/context_menu.png"
# From the bottom: Export Catalog, then Export.
xdotool key Up Up Return
PANEL=$(wait_for_window '^Export To$' 10)
[ -n "$PANEL" ] || { import -window root "$WORK/no_context_export.png"; fail "the contextual menu's Export opened no panel"; }
import -window root "$WORK/context_export.png"
xdotool key Escape
wait_closed "$PANEL" || fail "Escape left the export panel open"
# The toolbar's seventh tool.
xdotool mousemove --window "$WINDOW" 166 34 click 1
PANEL=$(wait_for_window '^Export To$' 10)
[ -n "$PANEL" ] || { import -window root "$WORK/no_tool_export.png"; fail "the toolbar's Export tool opened no panel"; }
xdotool key Escape
wait_closed "$PANEL" || fail "Escape left the export panel open"
# The toolbar's sixth tool: the import panel.
xdotool mousemove --window "$WINDOW" 141 34 click 1
PANEL=$(wait_for_window '^Import Data$' 10)
[ -n "$PANEL" ] || { import -window root "$WORK/no_tool_import.png"; fail "the toolbar's Import tool opened no panel"; }
xdotool key Escape
wait_closed "$PANEL" || fail "Escape left the import panel open"
echo "PASS: import through the dialog, saved on its dates; export to every offered type, read back"
