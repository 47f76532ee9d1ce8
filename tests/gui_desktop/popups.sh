# What the desktop tests of menus share, sourced after program_window.sh with APP started: the
# program's visible windows counted (a pop-up menu is one), waited on, and the clipboard.
. "$(dirname "${BASH_SOURCE[0]}")/waits.sh"
# wait_for_count TEST N: the count read again until it is TEST (-gt, -le...) N, within 5 s.
wait_for_count() {
  for _ in $(seq 50); do
    [ "$(visible_windows)" "$1" "$2" ] && return 0
    sleep 0.1
  done
  return 1
}
# wait_for_popup BEFORE: a window more than BEFORE visible ones (a menu shown).
wait_for_popup() { wait_for_count -gt "$1"; }
# wait_for_popup_gone BEFORE: back to BEFORE visible windows.
wait_for_popup_gone() { wait_for_count -le "$1"; }
clipboard() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
# wait_for_clipboard PATTERN: the clipboard read again until it matches (10 s).
wait_for_clipboard() {
  for _ in $(seq 100); do
    clipboard | grep -Eq -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
# Where a test fails, the screen as it was goes to the work folder.
fail() {
  import -window root "$WORK/failed.png" 2>/dev/null
  echo "FAIL: $*"
  exit 1
}
# open_sales PROGRAM ZOTAPRO: a batch run of ZOTAPRO writes sales.zot (annual SALES and COST,
# 2001-2004), PROGRAM (zotapro or zotadata) opens it from its command line, and its first row
# (SALES) is selected by a click on its name; DATA holds the window.
open_sales() {
  printf 'CALENDAR(A) 2001\nALLOCATE 2004:1\nSET SALES = T * 10 + 0.5\nSET COST = 100 - T\nOPEN COPY sales.zot\nCOPY(FORMAT=ZOTA) / SALES COST\nCLOSE COPY\n' > make.zpf
  "$2" RUN make.zpf >/dev/null 2>&1 || fail "the batch run made no data file"
  "$1" "$WORK/sales.zot" >"$WORK/data.log" 2>&1 &
  APP=$!
  DATA=$(wait_for_window 'sales\.zot')
  [ -n "$DATA" ] || fail "$1 showed no window for sales.zot"
  xdotool windowfocus --sync "$DATA"
  xdotool mousemove --window "$DATA" 40 78 click 1
}
# choose MENUKEY ITEMKEY...: the menu opened by MENUKEY (alt+h...) and shown, then ITEMKEY.
choose() {
  local before
  before=$(visible_windows)
  xdotool key "$1"
  wait_for_popup "$before" || fail "$1 opened no menu"
  shift
  xdotool key "$@"
}
# panel_takes TITLE PATH: the file panel titled TITLE waited for, PATH typed into its name
# field and Return pressed until the panel has taken it (once its folder's listing has caught
# up with the name).
panel_takes() {
  local panel
  panel=$(wait_for_window "^$1\$")
  [ -n "$panel" ] || fail "no $1 panel"
  xdotool windowfocus --sync "$panel"
  import -window root "$WORK/panel.png"
  xdotool type --delay 20 "$2"
  # Return again every half second while the panel is there; it has taken the name once three
  # reads in a row find it gone (a loaded server can miss a window once).
  local gone=0 n
  for n in $(seq 150); do
    if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
      gone=0
      [ $((n % 5)) -ne 1 ] || xdotool key Return
    else
      gone=$((gone + 1))
      [ "$gone" -lt 3 ] || return 0
    fi
    sleep 0.1
  done
  fail "the $1 panel did not take $2"
}
# answer TITLE KEYS...: the window whose title matches ^TITLE waited for and given the
# keyboard, then the keys in order; "type TEXT" among them types TEXT.
answer() {
  local box
  box=$(wait_for_window "^$1")
  [ -n "$box" ] || fail "no window titled $1"
  xdotool windowfocus --sync "$box"
  shift
  while [ $# -gt 0 ]; do
    if [ "$1" = type ]; then xdotool type --delay 20 "$2"; shift 2; else xdotool key "$1"; shift; fi
  done
}
# gone TITLE: true once no visible window's title matches ^TITLE (within 5 s).
gone() { wait_none "^$1" 5; }
# print_to_pdf TEXT: after a print command, its page setup and print panel taken as they come
# (with no printer the panel prints to $HOME/print.pdf); the PDF's text, laid out, into TEXT.
print_to_pdf() {
  answer 'Page Setup' Return
  answer 'Print$' Return
  for _ in $(seq 100); do [ -s "$HOME/print.pdf" ] && break; sleep 0.1; done
  [ -s "$HOME/print.pdf" ] || fail "printing wrote no $HOME/print.pdf"
  # The file is whole once its size holds.
  local size=-1
  while [ "$(stat -c %s "$HOME/print.pdf")" != "$size" ]; do size=$(stat -c %s "$HOME/print.pdf"); sleep 0.2; done
  pdftotext -layout "$HOME/print.pdf" "$1"
}
# alert_says PROGRAM TEXT SHOT: the program's alert (a box titled PROGRAM) waited for, a
# screenshot SHOT.png, its text (as its Ctrl+C copies it) holding TEXT, then Return closes it.
alert_says() {
  local box
  box=$(wait_for_window "^$1\$" 5)
  [ -n "$box" ] || fail "no alert came (waiting for \"$2\")"
  import -window root "$WORK/$3.png"
  xdotool windowfocus --sync "$box"
  put_clipboard none
  xdotool key ctrl+c
  wait_for_clipboard "$2" || fail "the alert said: $(clipboard) (not \"$2\")"
  xdotool key Return
  gone "$1\$" || fail "the alert \"$2\" stayed"
}
