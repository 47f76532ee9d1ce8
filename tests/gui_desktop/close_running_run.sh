#!/bin/bash
# A program window closed while its own run goes, under a private X server: a modified
# long.zpf runs a loop of 10^8 passes; Ctrl+W, File > Close or the window's close button asks
# "Save Changes Before Close?", Yes saves it and closes it, and the program lives on: its
# other window keeps its unsaved text, and a new window runs a line. Screenshots go to the
# work folder.
# Usage: with_xvfb.sh close_running_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"

LOOP='DO I=1,100000000
  COMPUTE X = I
END
DISPLAY "loop done"
'

# close_button WINDOW: what a window manager sends when the window's close button is
# clicked (the private server has none): WM_DELETE_WINDOW.
close_button() {
  /usr/bin/python3 - "$1" <<'PY'
import ctypes, sys
x = ctypes.CDLL("libX11.so.6")
x.XOpenDisplay.restype = ctypes.c_void_p
x.XInternAtom.restype = ctypes.c_ulong
x.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
x.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x.XFlush.argtypes = x.XCloseDisplay.argtypes = [ctypes.c_void_p]
class ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]
display = x.XOpenDisplay(None)
window = int(sys.argv[1])
event = ClientMessage(type=33, window=window, message_type=x.XInternAtom(display, b"WM_PROTOCOLS", 0), format=32)
event.data[0] = x.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
x.XSendEvent(display, window, 0, 0, ctypes.byref(event))
x.XFlush(display)
x.XCloseDisplay(display)
PY
}

# close_while_running HOW: long.zpf opened beside a modified scratch program, typed into,
# run whole, closed by HOW (ctrl_w, menu, button) while it runs, saved with Yes.
close_while_running() {
  printf '%s' "$LOOP" > "$WORK/long.zpf"
  mkdir -p "$XDG_CONFIG_HOME/zota"
  : > "$XDG_CONFIG_HOME/zota/zotapro.conf"
  "$PROBE" "$WORK/long.zpf" >"$WORK/zotapro.log" 2>&1 &
  APP=$!
  front 'long\.zpf' "long.zpf opened no window ($1)"
  LONG=$FRONT
  wait_for_focus "$LONG" || fail "long.zpf never took the keyboard ($1)"
  xdotool key ctrl+n
  front '^noname01\.txt' "Ctrl+N opened no window ($1)"
  wait_for_focus "$FRONT" || fail "noname01.txt never took the keyboard ($1)"
  xdotool type --delay 10 '* the other window, never saved'
  to_front "$LONG"
  xdotool key ctrl+End
  xdotool type --delay 10 '* typed'
  xdotool key ctrl+a Return
  # The run is under way: the window shows it busy, and the user closes it a second later.
  sleep 1
  case $1 in
    ctrl_w) xdotool key ctrl+w ;;
    menu) choose alt+f c ;;
    button) close_button "$LONG" ;;
  esac
  take_alert "closing the running window asked nothing ($1)" "question_$1"
  wait_until 20 '! xdotool search --onlyvisible --name "long\.zpf" >/dev/null 2>&1' ||
    { import -window root "$WORK/still_open_$1.png"; fail "long.zpf stayed open after Yes ($1)"; }
  grep -q '^\* typed' "$WORK/long.zpf" || fail "long.zpf was not saved ($1): $(cat "$WORK/long.zpf")"
  grep -q '^DO I=1,100000000' "$WORK/long.zpf" || fail "long.zpf lost its loop ($1)"
  kill -0 $APP 2>/dev/null || fail "the program died after closing the running window ($1): $(tail -5 "$WORK/zotapro.log")"
  # The other window lives, unsaved, and the program still answers.
  front '^noname01\.txt' "the other window went with the closed one ($1)"
  [ "$(window_text)" = '* the other window, never saved' ] || fail "the other window lost its text ($1)"
  xdotool key ctrl+n
  front '^noname02\.txt' "the program no longer answers after the close ($1)"
  wait_for_focus "$FRONT" || fail "noname02.txt never took the keyboard ($1)"
  run_lines 'DISPLAY "still" 6*7' 0 0
  wait_for_text '^still 42' 20 >/dev/null || { import -window root "$WORK/no_run_$1.png"; fail "the new window runs nothing ($1)"; }
  import -window root "$WORK/after_$1.png"
  kill -0 $APP 2>/dev/null || fail "the program died after the run ($1)"
  grep -q 'Sanitizer\|runtime error' "$WORK/zotapro.log" && fail "the sanitizer spoke ($1): $(grep -m3 'ERROR\|runtime error' "$WORK/zotapro.log")"
  stop_zotapro
}

close_while_running ctrl_w
close_while_running menu
close_while_running button
echo "close running run: a window closed during its run was saved and closed three ways; the program lived on"
