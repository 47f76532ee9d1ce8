# What the program-window probes share, sourced after probe_env.sh: zotapro (the probe) started
# on an empty preferences file with its first program window waited for, the window's whole
# text through the clipboard, lines pasted at its end and run, and the program stopped.

# start_zotapro [PREFERENCES]: the preferences file holds PREFERENCES (its backslash escapes,
# \n, taken as printf's %b takes them) or nothing.
start_zotapro() {
  mkdir -p "$XDG_CONFIG_HOME/zota"
  printf '%b' "${1:-}" > "$XDG_CONFIG_HOME/zota/zotapro.conf"
  chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
  "$PROBE" >"$WORK/zotapro.log" 2>&1 &
  APP=$!
  WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^noname01\.txt\{io\}' | head -1)
  [ -n "$WINDOW" ] || fail "no noname01.txt{io} within 10 s"
  wait_for_focus "$WINDOW" || fail "noname01.txt{io} never took the keyboard"
}

# wait_for_focus WINDOW [TIMEOUT]: until WINDOW has the keyboard, for up to TIMEOUT seconds
# (10); fails the status when it never came.
wait_for_focus() {
  local deadline=$(( $(date +%s%N) / 1000000 + ${2:-10} * 1000 ))
  until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
    [ $(( $(date +%s%N) / 1000000 )) -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# now_ms: the clock in milliseconds, for the waits' deadlines.
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# wait_until TIMEOUT COMMAND: COMMAND (a shell text) evaluated again until it succeeds, for
# up to TIMEOUT seconds; fails the status when it never did.
wait_until() {
  local deadline=$(( $(now_ms) + $1 * 1000 ))
  until eval "$2"; do
    [ "$(now_ms)" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# clipboard_text: what the clipboard holds, or nothing when its owner does not answer in 1 s.
clipboard_text() { timeout 1 xclip -o -selection clipboard 2>/dev/null; }

# put_clipboard [TEXT]: TEXT (without one, standard input) on the clipboard, waited for (up
# to 5 s) until the clipboard gives it back. xclip's server keeps no output open, so a
# caller's $(...) ends without waiting for it.
put_clipboard() {
  local text
  if [ $# -gt 0 ]; then text=$1; else text=$(cat; echo x); text=${text%x}; fi
  printf "%s" "$text" | xclip -selection clipboard >/dev/null 2>&1
  wait_until 5 '[ "$(clipboard_text)" = "$(printf "%s" "$text")" ]'
}

# window_text: the active window's whole text, copied to the clipboard (Ctrl+A, Ctrl+C) and
# waited for there: a mark put first tells the copy came. Empty when nothing came in 5 s (an
# empty window copies nothing).
window_text() { copy_window_text; }

# copy_window_text: window_text's copy, for scripts whose own window_text brings a window
# to the front first.
copy_window_text() {
  local mark="window-text-mark-$$-$RANDOM" text=""
  put_clipboard "$mark"
  xdotool key ctrl+a ctrl+c
  wait_until 5 'text=$(clipboard_text); [ -n "$text" ] && [ "$text" != "$mark" ]' && printf '%s' "$text"
}

# run_lines TEXT UP [WAIT]: TEXT pasted at the end, the selection taken UP lines up to the
# start of its first line, Return, then WAIT seconds (1.5) for the run. The keys that follow
# the paste are handled after it: the program reads the clipboard within the key's handling.
run_lines() {
  xdotool key ctrl+End
  put_clipboard "$1"
  xdotool key ctrl+v
  for _ in $(seq "$2"); do xdotool key shift+Up; done
  xdotool key shift+Home Return
  sleep "${3:-1.5}"
}

# to_front ID: the window in front with the keyboard.
to_front() {
  xdotool windowactivate "$1" 2>/dev/null
  xdotool windowfocus --sync "$1" 2>/dev/null
}

# front NAME WHAT [SHOT] [TIMEOUT]: the window titled NAME (a regular expression) waited for
# up to TIMEOUT seconds (15), its id in FRONT, put in front and the screen saved as SHOT.png;
# the failure names WHAT when it never came.
front() {
  FRONT=$(wait_for_window "$1" "${4:-15}")
  [ -n "$FRONT" ] || fail "$2"
  to_front "$FRONT"
  [ -z "${3:-}" ] || import -window root "$WORK/$3.png"
}

# take_alert WHAT SHOT: the program's alert waited for (the failure names WHAT when none
# comes), the screen saved as SHOT.png, the alert answered with Return and gone.
take_alert() {
  local alert
  alert=$(wait_for_window '^zotapro$' 10)
  [ -n "$alert" ] || fail "$1"
  import -window root "$WORK/$2.png"
  to_front "$alert"
  xdotool key Return
  wait_until 5 '! xdotool search --onlyvisible --name "^zotapro\$" >/dev/null 2>&1' || true
}

# Asked to quit first; killed if it has not within 5 s.
stop_zotapro() {
  kill $APP 2>/dev/null
  for _ in $(seq 50); do kill -0 $APP 2>/dev/null || break; sleep 0.1; done
  kill -9 $APP 2>/dev/null
  APP=
}

# wait_for_window NAME [TIMEOUT]: the id of the first visible window whose title matches the
# regular expression NAME, waited for up to TIMEOUT seconds (10); empty when none came.
# (Searched again until then: a search that meets a window going away, a menu closing,
# ends at once with nothing found.)
wait_for_window() {
  local pattern=$1 found
  wait_until "${2:-10}" 'found=$(xdotool search --onlyvisible --name "$pattern" 2>/dev/null | head -1); [ -n "$found" ]' &&
    echo "$found"
  return 0
}

# wait_for_text PATTERN [TIMEOUT] [COUNT]: the active window's text read again until COUNT
# lines (1) match the extended regular expression PATTERN, for up to TIMEOUT seconds (10).
# Prints the text last read; fails the status (1) when they never came.
wait_for_text() {
  local deadline=$(( $(date +%s%N) / 1000000 + ${2:-10} * 1000 )) text
  while :; do
    text=$(window_text)
    if [ "$(printf '%s\n' "$text" | grep -Ec -- "$1")" -ge "${3:-1}" ]; then printf '%s\n' "$text"; return 0; fi
    [ $(( $(date +%s%N) / 1000000 )) -lt "$deadline" ] || { printf '%s\n' "$text"; return 1; }
  done
}

# window_named NAME: the id of the first visible window of the program (APP) whose title
# matches the regular expression NAME, waited for up to 10 s; empty when none came.
window_named() {
  local found
  for _ in $(seq 40); do
    found=$(xdotool search --all --onlyvisible --pid "$APP" --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return; }
    sleep 0.25
  done
}

# read_in_batch TEXT: TEXT run in batch in the work folder as check.zpf; its output and listing
# in check.out.
read_in_batch() {
  printf "$1" > "$WORK/check.zpf"
  (cd "$WORK" && "$PROBE" RUN check.zpf > check.out 2>&1; cat check.lst >> check.out 2>/dev/null)
}

# paste_in_new_program_window TEXT: Ctrl+N's program window waited for (its id in PROGRAM;
# the probe fails without one) and TEXT pasted into it.
paste_in_new_program_window() {
  xdotool key ctrl+n
  PROGRAM=$(window_named '^noname')
  [ -n "$PROGRAM" ] || fail "Ctrl+N opened no program window"
  wait_for_focus "$PROGRAM" || fail "the new program window never took the keyboard"
  printf "$1" | put_clipboard
  xdotool key ctrl+v
}
