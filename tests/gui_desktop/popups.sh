# What the desktop tests of menus share, sourced after program_window.sh with APP started: the
# program's visible windows counted (a pop-up menu is one), waited on, and the clipboard.
visible_count() { xdotool search --all --onlyvisible --pid "$APP" '' 2>/dev/null | wc -l; }
# wait_for_count TEST N: the count read again until it is TEST (-gt, -le...) N, within 5 s.
wait_for_count() {
  for _ in $(seq 50); do
    [ "$(visible_count)" "$1" "$2" ] && return 0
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
