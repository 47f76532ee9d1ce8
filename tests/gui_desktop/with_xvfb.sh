#!/bin/bash
# Runs a command under a private X server (QT_QPA_PLATFORM=xcb) and gives its status.
# Usage: with_xvfb.sh COMMAND [ARGS...]
set -u
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null' EXIT
read -r -t 10 DISPLAY_NUMBER <&3 || { echo "FAIL: no X server"; exit 1; }
export DISPLAY=":$DISPLAY_NUMBER" QT_QPA_PLATFORM=xcb
"$@"
