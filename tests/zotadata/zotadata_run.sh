#!/bin/bash
# The data editor end to end under a private X server: a file named on the command line opens
# in a window titled with its name; Select All and Ctrl+E open an editor per series; the
# series export to a text table and a text table imports into a new window saved as a native
# file, both read back by a batch run; a damaged file gives an alert, stays as it was and the
# program keeps running; Ctrl+Q ends it with 0 and writes the preferences. Screenshots go to
# the work folder. Each series editor's copy (Ctrl+A, Ctrl+C) puts its values on the clipboard;
# in the first, End and Down move its grid and Copy gives the one cell reached.
# Graphs > Transformations opens "Data Transformations".
# Usage: zotadata_run.sh ZOTADATA ZOTAPRO WORK
set -u
ZOTADATA=$1
ZOTAPRO=$2
WORK=$3
rm -rf "$WORK"
mkdir -p "$WORK/config" "$WORK/home" "$WORK/runtime"
chmod 700 "$WORK/runtime"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
unset WAYLAND_DISPLAY QT_QPA_PLATFORM
cd "$WORK"

fail() { echo "FAIL: $*"; exit 1; }

printf 'CALENDAR(A) 2001\nALLOCATE 2004:1\nSET SALES = T * 10 + 0.5\nSET COST = 100 - T\nOPEN COPY sales.zot\nCOPY(FORMAT=ZOTA) / SALES COST\nCLOSE COPY\n' > make.zpf
"$ZOTAPRO" RUN make.zpf >/dev/null 2>&1 || fail "the batch run made no data file"
head -c 700 /dev/urandom > damaged.zot
cp damaged.zot damaged.orig

. "$(dirname "$0")/../gui_desktop/xserver.sh"
trap '[ -n "${APP:-}" ] && kill -9 $APP 2>/dev/null; [ -n "${OTHER:-}" ] && kill -9 $OTHER 2>/dev/null; stop_xserver' EXIT
start_xserver "$WORK/xvfb.log" || fail "no X server"

visible() { xdotool search --onlyvisible --all --pid "$1" --name '' 2>/dev/null | wc -l; }
# A visible window of the program titled to match (both conditions: xdotool joins them by
# "or" unless told); a search that met a window going away is
# tried again.
find_window() {
  local found
  for _ in $(seq 20); do
    found=$(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.25
  done
}
# Types a path into the file panel that has just opened and accepts it.
answer_panel() {
  sleep 1
  xdotool type --delay 20 "$1"
  xdotool key Return
  sleep 1
}

"$ZOTADATA" "$WORK/sales.zot" >"$WORK/zotadata.log" 2>&1 &
APP=$!
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name 'sales\.zot' | head -1)
[ -n "$WINDOW" ] || fail "no window titled with the file name within 10 s"
sleep 0.5
import -window root "$WORK/window.png"

# Graphs > Transformations: the ladder-of-powers graph of the first selected series.
xdotool key --delay 150 ctrl+a alt+g r
GRAPH=$(find_window "$APP" '^Data Transformations$')
[ -n "$GRAPH" ] || fail "Graphs > Transformations opened no \"Data Transformations\" window"
sleep 0.5
import -window root "$WORK/transformations.png"
xdotool key ctrl+w
sleep 0.7
xdotool windowfocus --sync "$WINDOW"

BEFORE=$(visible $APP)
xdotool key --delay 150 ctrl+a ctrl+e
sleep 1
import -window root "$WORK/editors.png"
AFTER=$(visible $APP)
[ "$AFTER" -ge $((BEFORE + 2)) ] || fail "Ctrl+E opened no editor per series ($BEFORE -> $AFTER windows)"

# Each editor, in front in turn, copies its whole series: the clipboard holds its dates and
# values. Then it closes and the data window is in front again.
: > clips.txt
for k in 1 2; do
  # No window manager gives an editor the keyboard (nor the one left when another closes).
  EDITOR=$(find_window "$APP" "^Series Edit")
  [ -n "$EDITOR" ] || fail "editor $k has no window"
  xdotool windowfocus --sync "$EDITOR"
  sleep 0.3
  # The grid's own keys: End reaches the last entry, Home and Down the row below the first
  # (two years a row), and Copy gives that one cell.
  if [ "$k" -eq 1 ]; then
    # Annual entries fill the row to the window's width: this width holds two a row.
    xdotool windowsize --sync "$EDITOR" 700 400
    sleep 0.5
    CELLS=
    for keys in End "Home Down"; do
      echo -n none | xclip -selection clipboard
      xdotool key --delay 150 $keys ctrl+c
      sleep 0.5
      CELLS="$CELLS $(timeout 5 xclip -o -selection clipboard 2>/dev/null | tr -d '[:space:]')"
    done
    case "$CELLS" in
      " 40.5 30.5" | " 96 97") ;;
      *) fail "End and Down in the editor's grid reached '$CELLS' (not the last entry and the third)" ;;
    esac
  fi
  echo -n none | xclip -selection clipboard
  xdotool key --delay 150 ctrl+a ctrl+c
  sleep 0.5
  timeout 5 xclip -o -selection clipboard > "clip$k.txt" 2>/dev/null
  cat "clip$k.txt" >> clips.txt
  [ "$k" -eq 1 ] && import -window root "$WORK/editor_copied.png"
  xdotool key ctrl+w
  sleep 0.7
done
for value in 10.5 20.5 30.5 40.5 99 98 97 96; do
  grep -q -- "$value" clips.txt || fail "the editors' copies lack $value: $(cat clips.txt)"
done
[ "$(visible $APP)" -le "$BEFORE" ] || fail "Ctrl+W did not close the editors"
xdotool key --delay 150 ctrl+a alt+f e t
answer_panel "$WORK/table.prn"
[ -s table.prn ] || fail "the export wrote no text table"
printf 'OPEN DATA table.prn\nDATA(FORMAT=PRN,ORG=COL) / SALES COST\nPRINT / SALES COST\n' > table.zpf
"$ZOTAPRO" RUN table.zpf >/dev/null 2>&1 || fail "the batch run did not read the table"
grep -q "40.5" table.lst && grep -q "96" table.lst || fail "the table read back without its values: $(cat table.lst)"

# A new window, File > Import > Labeled Text from the table, saved as a native file.
xdotool key --delay 150 ctrl+n
sleep 1
import -window root "$WORK/new.png"
xdotool key --delay 150 alt+f i l
answer_panel "$WORK/table.prn"
import -window root "$WORK/imported.png"
xdotool key --delay 150 ctrl+s
answer_panel "$WORK/imported.zot"
[ -s imported.zot ] || fail "the imported window was not saved"
printf 'OPEN DATA imported.zot\nDATA(FORMAT=ZOTA) / SALES COST\nPRINT / SALES COST\n' > imported.zpf
"$ZOTAPRO" RUN imported.zpf >/dev/null 2>&1 || fail "the batch run did not read the saved file"
grep -q "40.5" imported.lst && grep -q "96" imported.lst || fail "the saved file lost values: $(cat imported.lst)"

# A damaged file in a second editor: an alert, the file untouched, the program still there.
"$ZOTADATA" "$WORK/damaged.zot" >"$WORK/damaged.log" 2>&1 &
OTHER=$!
sleep 2
import -window root "$WORK/damaged.png"
kill -0 $OTHER 2>/dev/null || fail "the editor ended on a damaged file"
[ "$(visible $OTHER)" -ge 1 ] || fail "no alert or window for the damaged file"
cmp -s damaged.zot damaged.orig || fail "the damaged file was changed"
kill -9 $OTHER 2>/dev/null
OTHER=

# Ctrl+Q in the saved window (the other editor took the keyboard: it is given back by hand,
# there is no window manager to do it).
SAVED=$(find_window "$APP" 'imported\.zot')
[ -n "$SAVED" ] || fail "the saved window is not titled with its new name"
xdotool windowfocus --sync "$SAVED"
xdotool key ctrl+q
for _ in $(seq 50); do
  kill -0 $APP 2>/dev/null || break
  sleep 0.1
done
kill -0 $APP 2>/dev/null && fail "still running after Ctrl+Q"
wait $APP
STATUS=$?
APP=
[ "$STATUS" -eq 0 ] || fail "Ctrl+Q ended with $STATUS"
[ -f "$XDG_CONFIG_HOME/zota/zotapro.conf" ] || fail "no preferences file after a normal end"
echo "zotadata run: window, editors, export, import and save, damaged file, Ctrl+Q 0"
