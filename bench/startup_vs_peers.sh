#!/bin/sh
# Start-up: whole runs of an empty program, beside R (Rscript on an empty script) and gretl
# (gretlcli -b on an empty script) in the same run. Prints, for zotapro: the wall time of a run (hyperfine
# when installed, else a loop of timed runs), the instructions of one run and the share the
# dynamic linker takes (callgrind, when valgrind is installed), the shared libraries loaded
# and the dynamic linker's own statistics. Peers missing from the machine are skipped.
# Optional: STARTUP_RUNS (default 200); STARTUP_BEFORE, another zotapro (an earlier build)
# to time beside this one. Not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
root=$PWD
zotapro="$root/build-rel/bin/zotapro"
runs="${STARTUP_RUNS:-200}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
: >"$work/empty.zpf"
: >"$work/empty.inp"
: >"$work/empty.R"
cd "$work"

echo "load: $(uptime)"
set -- "$zotapro RUN empty.zpf"
[ -n "$STARTUP_BEFORE" ] && set -- "$@" "$STARTUP_BEFORE RUN empty.zpf"
command -v Rscript >/dev/null && set -- "$@" "Rscript empty.R"
command -v gretlcli >/dev/null && set -- "$@" "gretlcli -b empty.inp"

echo "== wall time of a whole run ($runs runs each)"
if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 10 --runs "$runs" --style basic "$@" 2>&1 | grep -v '^ *$'
else
  for command in "$@"; do
    k=0
    start=$(zota_ms)
    while [ "$k" -lt "$runs" ]; do sh -c "$command" >/dev/null 2>&1 || true; k=$((k + 1)); done
    awk -v t=$(( $(zota_ms) - start )) -v n="$runs" -v c="$command" \
      'BEGIN { printf "%-28s %.1f ms a run (mean, with a shell)\n", c, t / n }'
  done
fi
echo "load: $(uptime)"

echo "== instructions of one run (callgrind), and the dynamic linker's share"
if command -v valgrind >/dev/null; then
  for command in "$@"; do
    # Children too: Rscript starts R through a shell script; every process of the run counts.
    sh -c "valgrind --tool=callgrind --trace-children=yes --callgrind-out-file=cg.%p $command" \
      >/dev/null 2>&1 || true
    cat cg.* | awk -f "$root/bench/support/callgrind_objects.awk" | awk -v c="$command" '
      $2 == "TOTAL" { total = $1 } $2 ~ /ld-linux/ { ld += $1 }
      END { printf "%-28s %6.1f M instructions, %5.1f M (%2.0f%%) in the dynamic linker\n",
            c, total / 1e6, ld / 1e6, 100 * ld / total }'
    rm -f cg.*
  done
else
  echo "(valgrind not installed)"
fi

echo "== zotapro: shared libraries"
echo "needed directly: $(objdump -p "$zotapro" | awk '/NEEDED/ { printf "%s ", $2 }')"
echo "loaded in all: $(ldd "$zotapro" | grep -c '=>') (plus the dynamic linker and the vdso)"
echo "== zotapro: the dynamic linker's statistics"
LD_DEBUG=statistics "$zotapro" RUN empty.zpf 2>&1 >/dev/null | sed -n 's/^ *[0-9]*: *//p' | grep -v '^$'
