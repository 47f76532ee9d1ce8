# What the probe scripts share, sourced after "set -u": the probe and the work folder from the
# arguments, a home, configuration, data, cache and runtime folder of the run's own (in the
# work folder, where a failed run's state can be read), fail, and the probe (APP, once
# started) killed on exit.
PROBE=$1
WORK=$2
[ -n "${DISPLAY:-}" ] || { echo "FAIL: run under with_xvfb.sh"; exit 1; }
rm -rf "$WORK"
mkdir -p "$WORK/config" "$WORK/home" "$WORK/runtime" "$WORK/data" "$WORK/cache"
chmod 700 "$WORK/runtime"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime" \
  XDG_DATA_HOME="$WORK/data" XDG_CACHE_HOME="$WORK/cache"
fail() { echo "FAIL: $*"; exit 1; }
trap '[ -n "${APP:-}" ] && kill -9 $APP 2>/dev/null' EXIT
