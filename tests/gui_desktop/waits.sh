# Waits the probe scripts share beyond program_window.sh's, sourced after it (the names a
# wait's condition reads are its own locals: the condition is evaluated inside wait_until): a window drawn
# and still, a window closed, the keyboard gone from a window, a file written.

# wait_drawn WINDOW [TIMEOUT]: until two captures of WINDOW in a row are the same picture, for
# up to TIMEOUT seconds (5): the window has painted and nothing moves in it, so a screenshot
# shows what it is to show.
wait_drawn() {
  local drawn_window=$1 before="" now
  wait_until "${2:-5}" 'now=$(import -window "$drawn_window" rgb:- 2>/dev/null | md5sum); [ -n "$before" ] && [ "$now" = "$before" ] || { before=$now; false; }'
}

# wait_closed WINDOW [TIMEOUT]: until WINDOW is no longer on the screen (unmapped or
# destroyed), for up to TIMEOUT seconds (10).
wait_closed() {
  local closed_window=$1
  wait_until "${2:-10}" '! xwininfo -id "$closed_window" 2>/dev/null | grep -q IsViewable'
}

# wait_none NAME [TIMEOUT]: until no visible window's title matches the regular expression
# NAME, for up to TIMEOUT seconds (10).
wait_none() {
  local none_name=$1
  wait_until "${2:-10}" '! xdotool search --onlyvisible --name "$none_name" >/dev/null 2>&1'
}

# wait_focus_left WINDOW [TIMEOUT]: until the keyboard is on another window than WINDOW (an
# alert or a dialog it opened), for up to TIMEOUT seconds (10).
wait_focus_left() {
  local left_window=$1
  wait_until "${2:-10}" '[ "$(xdotool getwindowfocus 2>/dev/null)" != "$left_window" ]'
}

# wait_written FILE MARK [TIMEOUT]: until FILE is newer than the file MARK (touched before the
# save), for up to TIMEOUT seconds (10).
wait_written() {
  local written_file=$1 written_mark=$2
  wait_until "${3:-10}" '[ "$written_file" -nt "$written_mark" ]'
}

# wait_ended PID [TIMEOUT]: until the process PID is gone, for up to TIMEOUT seconds (5).
wait_ended() {
  local ended_pid=$1
  wait_until "${2:-5}" '! kill -0 "$ended_pid" 2>/dev/null'
}

# visible_windows: how many windows of the program (APP) are on the screen, its menus too.
visible_windows() { xdotool search --onlyvisible --all --pid "$APP" --name '' 2>/dev/null | wc -l; }
