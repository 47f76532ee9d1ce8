# The desktop tests' private X server (bash, sourced): with_xvfb.sh's, and the two scripts
# that start their own (desktop_run.sh, tests/zotadata/zotadata_run.sh).
# start_xserver LOG: a server on the first free display, its output to LOG; sets XVFB to its
# process and exports DISPLAY; gives 1 when no server came within 10 s. The caller's EXIT
# trap, set before, calls stop_xserver.
# -noreset: a server resets when its last client leaves and drops a client that connected
# meanwhile but had not yet said who it is; under load that was the program starting while a
# window search (xdotool) ended, and it aborted with "could not connect to display".
start_xserver() {
  local number
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$1" 2>&1 &
  XVFB=$!
  read -r -t 10 number <&3 || return 1
  export DISPLAY=":$number"
}
# stop_xserver: the server killed outright and waited for: one that ends on a signal it
# handles takes its socket file away as it goes, and under load a server started meanwhile
# for the next test on the same display number (this run's or another's) lost its file so,
# and with it every client.
stop_xserver() {
  [ -n "${XVFB:-}" ] || return 0
  kill -9 "$XVFB" 2>/dev/null
  wait "$XVFB" 2>/dev/null
}
