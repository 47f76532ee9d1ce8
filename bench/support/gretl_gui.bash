# Driving gretl's GTK program on the private X server (bash, sourced after desktop.bash and
# zota_start_xvfb; the caller sets work to a folder of its own).

# gretl asks first when it runs as root: it runs as nobody then.
gretl_prepare() {
  mkdir -p "$work/gretl"
  chmod 777 "$work" "$work/gretl"
  as_gretl_user=""
  [ "$(id -u)" -eq 0 ] && as_gretl_user="runuser -u nobody --"
  starts=0
}

# Each start has a home of its own, and the program itself (not the runuser around it) is
# ended and waited for: a gretl still running makes the next one ask "Start a new gretl
# instance?".
gretl_start() {
  starts=$((starts + 1))
  mkdir -p "$work/gretl/$starts"
  chmod 777 "$work/gretl/$starts"
  $as_gretl_user env DISPLAY="$DISPLAY" HOME="$work/gretl/$starts" gretl_x11 "$1" >/dev/null 2>&1 &
  pid=$!
}
gretl_stop() {
  local program
  program=$(pgrep -n -x gretl_x11 -P "$pid" 2>/dev/null || true)
  [ -z "$program" ] && program=$pid
  kill -TERM "$program" 2>/dev/null || true
  while kill -0 "$program" 2>/dev/null; do sleep 0.05; done
  wait $pid 2>/dev/null || true
  while xdotool search --onlyvisible --name "^gretl" >/dev/null 2>&1; do sleep 0.05; done
}
# ms from gretl's start to its script editor mapped with the file.
gretl_open() {
  local start
  start=$(date +%s%N)
  gretl_start "$1"
  until xdotool search --onlyvisible --name "script editor" >/dev/null 2>&1; do sleep 0.002; done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  gretl_stop
}
# gretl_output SCRIPT DONE: ms from Ctrl+R in the editor holding SCRIPT to the file DONE,
# which the script writes after its last output line.
gretl_output() {
  local id start
  rm -f "$2"
  gretl_start "$1"
  until id=$(xdotool search --onlyvisible --name "script editor" 2>/dev/null); do sleep 0.05; done
  sleep 1
  xdotool windowfocus "$id"
  sleep 0.3
  start=$(date +%s%N)
  xdotool key ctrl+r
  until [ -s "$2" ]; do sleep 0.005; done
  echo $(( ($(date +%s%N) - start) / 1000000 ))
  gretl_stop
}
