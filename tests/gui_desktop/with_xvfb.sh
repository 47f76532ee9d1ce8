#!/bin/bash
# Runs a command under a private X server (QT_QPA_PLATFORM=xcb) and gives its status. The
# command also gets a home, configuration, data, cache, runtime and temporary folder of its
# own, removed after it, and no message bus: desktop tests run at once share nothing but the
# machine (the scripts that source probe_env.sh move these into their work folder).
# Usage: with_xvfb.sh COMMAND [ARGS...]
set -u
PRIVATE=$(mktemp -d "${TMPDIR:-/tmp}/zota-desktop.XXXXXX") || { echo "FAIL: no private folder"; exit 1; }
fresh_folders() {
  rm -rf "$PRIVATE/home" "$PRIVATE/config" "$PRIVATE/data" "$PRIVATE/cache" "$PRIVATE/runtime" \
    "$PRIVATE/tmp"
  mkdir -p "$PRIVATE/home" "$PRIVATE/config" "$PRIVATE/data" "$PRIVATE/cache" "$PRIVATE/runtime" \
    "$PRIVATE/tmp"
  chmod 700 "$PRIVATE/runtime"
}
fresh_folders
export HOME="$PRIVATE/home" XDG_CONFIG_HOME="$PRIVATE/config" XDG_DATA_HOME="$PRIVATE/data" \
  XDG_CACHE_HOME="$PRIVATE/cache" XDG_RUNTIME_DIR="$PRIVATE/runtime" TMPDIR="$PRIVATE/tmp"
unset DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
. "$(dirname "$0")/xserver.sh"
trap 'stop_xserver; rm -rf "$PRIVATE"' EXIT
start_xserver /dev/null || { echo "FAIL: no X server"; exit 1; }
export QT_QPA_PLATFORM=xcb
run() {
  "$@" 2>&1 | tee "$PRIVATE/output"
  return "${PIPESTATUS[0]}"
}
# A sanitized build's leak check at exit stops the process's threads by ptrace; where the
# machine refuses that, the sanitizer aborts with its own fatal error, which says nothing of
# the program. Only then is the command run once more, and it says so.
leak_check_refused() {
  local last=${!#}
  grep -qs 'LeakSanitizer has encountered a fatal error' "$PRIVATE/output" && return 0
  [ -d "$last" ] && grep -rqs 'LeakSanitizer has encountered a fatal error' "$last"
}
run "$@"
STATUS=$?
if [ "$STATUS" -ne 0 ] && leak_check_refused "$@"; then
  echo "NOTE: the sanitizer's leak check could not stop the threads at exit; running once more"
  fresh_folders
  run "$@"
  STATUS=$?
fi
exit "$STATUS"
