#!/bin/bash
# The data editor's imports and exports keep the dates, under a private X server, by keys: a
# native file holding GDP from 1950:1 and UNEMP from 1960:1 (both quarterly) is exported with
# Select All to a text table, an Excel workbook, WKS, dBase and DIF, and a batch run reads
# each with every value at its own date (UNEMP missing before 1960:1); gretl's CSV with quarter labels comes
# in through File > Import > Labeled Text on its dates, and the window saved as a native file
# reads back dated; a new series typed into its editor and saved is in the saved file.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh zotadata_dates_run.sh ZOTADATA WORK ZOTAPRO
set -u
. "$(dirname "$0")/../gui_desktop/probe_env.sh"
. "$(dirname "$0")/../gui_desktop/program_window.sh"
. "$(dirname "$0")/../gui_desktop/waits.sh"
ZOTAPRO=$3
DATA="$(cd "$(dirname "$0")/../data/datafiles" && pwd)"
cd "$WORK"

printf 'CALENDAR(Q) 1950:1\nALLOCATE 2010:4\nSET GDP 1950:1 2000:4 = 1000+T\nSET UNEMP 1960:1 2010:4 = T/10.0\nOPEN COPY macro.zot\nCOPY(FORMAT=ZOTA) / GDP UNEMP\nCLOSE COPY\n' > make.zpf
"$ZOTAPRO" RUN make.zpf >/dev/null 2>&1 || fail "the batch run made no data file"

# The file panel that opens next, answered with the path (what it leads to is waited for
# by its result).
answer_panel() {
  local panel
  panel=$(wait_for_window "$1")
  [ -n "$panel" ] || {
    import -window root "$WORK/no_panel.png"
    fail "no file panel titled '$1': $(for w in $(xdotool search --onlyvisible --pid "$APP" --name ''); do xdotool getwindowname "$w"; done | tr '\n' '|')"
  }
  xdotool windowfocus --sync "$panel"
  xdotool type --delay 20 "$2"
  xdotool key Return
}
# A file that has been written in full: its size no longer changing.
wait_for_file() {
  local size=-1 now
  for _ in $(seq 40); do
    now=$(stat -c %s "$1" 2>/dev/null || echo -1)
    [ "$now" -gt 0 ] && [ "$now" = "$size" ] && return 0
    size=$now
    sleep 0.25
  done
  fail "$1 was not written"
}
# batch_read NAME FORMAT-OPTIONS: the batch read of NAME; its DISPLAY line into NAME.txt.
batch_read() {
  printf 'CALENDAR(Q) 1950:1\nALLOCATE 2010:4\nOPEN DATA %s\nDATA(FORMAT=%s) 1950:1 2010:4 GDP UNEMP\nDISPLAY "AXIS" GDP(1950:1) GDP(2000:4) %%VALID(UNEMP(1959:4)) UNEMP(1960:1) UNEMP(2010:4)\n' \
    "$1" "$2" > "read_$1.zpf"
  "$ZOTAPRO" RUN "read_$1.zpf" >/dev/null 2>&1 || fail "the batch run did not read $1: $(cat "read_$1.lst")"
  grep -q '^##' "read_$1.lst" && fail "reading $1 gave an error: $(cat "read_$1.lst")"
  grep -q '^AXIS 1001.00000 1204.00000 0.00000 4.10000 24.40000' "read_$1.lst" ||
    fail "$1 is not on one date axis: $(grep AXIS "read_$1.lst")"
}

"$PROBE" "$WORK/macro.zot" >"$WORK/zotadata.log" 2>&1 &
APP=$!
WINDOW=$(wait_for_window 'macro\.zot')
[ -n "$WINDOW" ] || fail "no window titled with the file name"
xdotool windowfocus --sync "$WINDOW"
import -window root "$WORK/window.png"

xdotool key --delay 150 ctrl+a alt+f e t
answer_panel '^File for Text Table$' "$WORK/table.prn"
wait_for_file table.prn
batch_read table.prn PRN,ORG=COL
# export KEY PROMPT FILE FORMAT: File > Export by its key, the file read back in batch.
export_read() {
  xdotool windowfocus --sync "$WINDOW"
  xdotool key --delay 150 ctrl+a alt+f e "$1"
  answer_panel "$2" "$WORK/$3"
  wait_for_file "$3"
  batch_read "$3" "$4"
}
export_read e '^File for Excel\(old\)$' book.xls XLS,ORG=COL
export_read w '^File for WKS File$' sheet.wks WKS,ORG=COL
export_read d '^File for dBase$' table.dbf DBF,ORG=COL
export_read i '^File for DIF$' table.dif DIF,ORG=COL

# gretl's CSV through File > Import > Labeled Text into a new window, saved as a native file.
cp "$DATA/gretl_quarterly_labels.csv" .
xdotool windowfocus --sync "$WINDOW"
# The program's visible windows, and the one window more than those listed in $1 that comes
# within 10 s.
windows() { xdotool search --all --onlyvisible --pid "$APP" --name '' 2>/dev/null | sort; }
next_window() {
  local found
  for _ in $(seq 40); do
    found=$(comm -13 <(printf '%s\n' "$1") <(windows) | head -1)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.25
  done
}
BEFORE=$(windows)
xdotool key --delay 150 ctrl+n
NEW=$(next_window "$BEFORE")
[ -n "$NEW" ] || fail "no new data-file window"
xdotool windowfocus --sync "$NEW"
xdotool key --delay 150 alt+f i l
answer_panel '^File for Labeled ASCII$' "$WORK/gretl_quarterly_labels.csv"
wait_none '^File for Labeled ASCII$'
# ctrl+s again until the Save As panel comes: on a loaded machine the key can reach the window
# before the import has given it back the keyboard.
for _ in $(seq 5); do
  xdotool windowfocus --sync "$NEW" key ctrl+s
  [ -n "$(wait_for_window '^Save As$' 3)" ] && break
done
answer_panel '^Save As$' "$WORK/imported.zot"
wait_for_file imported.zot
import -window root "$WORK/imported.png"
printf 'CALENDAR(Q) 1950:1\nALLOCATE 2000:4\nOPEN DATA imported.zot\nDATA(FORMAT=ZOTA) 1950:1 2000:4 REALGDP UNEMP\nDISPLAY "DATED" REALGDP(1951:1) UNEMP(2000:4)\n' > imported.zpf
"$ZOTAPRO" RUN imported.zpf >/dev/null 2>&1 || fail "the batch run did not read the saved file: $(cat imported.lst)"
grep -q '^##' imported.lst && fail "reading the saved file gave an error: $(cat imported.lst)"
grep -q '^DATED 1773.50000 4.00000' imported.lst || fail "the import lost the file's dates: $(cat imported.lst)"

# Series > New Series...: a value typed into the new series' editor, the editor saved and the
# series named, the window saved: the file holds the series.
xdotool windowfocus --sync "$WINDOW"
BEFORE=$(windows)
xdotool key --delay 150 alt+s n
CALENDAR=$(next_window "$BEFORE")
[ -n "$CALENDAR" ] || fail "no calendar dialog for the new series"
# Return again until the calendar dialog takes it: one just shown on a loaded machine can miss
# the first key. Once it has closed, its editor is waited for.
EDITOR=
for _ in $(seq 10); do
  timeout 3 xdotool windowfocus --sync "$CALENDAR" key Return 2>/dev/null || break
  EDITOR=$(wait_for_window '^Series Edit: ' 1)
  [ -n "$EDITOR" ] && break
done
[ -n "$EDITOR" ] || EDITOR=$(wait_for_window '^Series Edit: ')
[ -n "$EDITOR" ] || fail "no editor on the new series"
xdotool windowfocus --sync "$EDITOR"
xdotool type --delay 20 "42"
xdotool key Return ctrl+s
RENAME=$(wait_for_window '^Rename Series$')
[ -n "$RENAME" ] || fail "saving the new series asked for no name"
xdotool windowfocus --sync "$RENAME"
xdotool type --delay 20 NEWS
xdotool key Return
import -window root "$WORK/new_series.png"
BEFORE=$(stat -c %Y.%s macro.zot)
xdotool windowfocus --sync "$WINDOW" key ctrl+s
for _ in $(seq 40); do [ "$(stat -c %Y.%s macro.zot)" != "$BEFORE" ] && break; sleep 0.25; done
wait_for_file macro.zot
printf 'ALLOCATE 4\nOPEN DATA macro.zot\nDATA(FORMAT=ZOTA) / NEWS\nDISPLAY "NEW" NEWS(1)\n' > new.zpf
"$ZOTAPRO" RUN new.zpf >/dev/null 2>&1 || fail "the batch run did not read the saved file: $(cat new.lst)"
grep -q '^NEW 42.00000' new.lst || fail "the new series is not in the saved file: $(cat new.lst)"
kill $APP 2>/dev/null
echo "zotadata dates run: exports on one date axis, a labelled CSV imported on its dates, a new series saved"
