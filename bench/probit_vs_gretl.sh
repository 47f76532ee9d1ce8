#!/bin/sh
# Binary probit on 10^6 observations with a constant and nine normal regressors: PRB run by
# "zotapro RUN" beside gretl's probit on data of the same shape. The zota time is the run
# with the fit less the same run without it (data generation, start-up); gretl's is its
# stopwatch around the fit. Builds zotapro in Release first. Needs gretl (Debian); not part
# of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

data='allocate 1000000
seed 12345
set x1 = %ran(1.0)
set x2 = %ran(1.0)
set x3 = %ran(1.0)
set x4 = %ran(1.0)
set x5 = %ran(1.0)
set x6 = %ran(1.0)
set x7 = %ran(1.0)
set x8 = %ran(1.0)
set x9 = %ran(1.0)
set y = (0.1+0.1*(x1+x2+x3+x4+x5)-0.1*(x6+x7+x8+x9)+%ran(1.0))>0'
printf '%s\n' "$data" > "$work/data.zpf"
printf '%s\nprb(noprint) y\n# constant x1 x2 x3 x4 x5 x6 x7 x8 x9\ndisplay %%iters %%converged\n' \
  "$data" > "$work/fit.zpf"
base=$(zota_median_ms "$PWD/build-rel/bin/zotapro" "$work" data.zpf 3)
full=$(zota_median_ms "$PWD/build-rel/bin/zotapro" "$work" fit.zpf 3)
echo "zota PRB (median of 3): $((full - base)) ms"
grep -A1 "display %iters" "$work/fit.lst" | tail -1 | awk '{ print "  iterations " $1 ", converged " $2 }'

if command -v gretlcli >/dev/null 2>&1; then
  cat > "$work/fit.inp" <<'INP'
nulldata 1000000 --preserve
set seed 12345
loop i=1..9 --quiet
  series x$i = normal()
endloop
series y = (0.1 + 0.1*(x1+x2+x3+x4+x5) - 0.1*(x6+x7+x8+x9) + normal()) > 0
set stopwatch
probit y const x1 x2 x3 x4 x5 x6 x7 x8 x9 --quiet
scalar t = $stopwatch
printf "ELAPSED %.0f\n", 1000 * t
INP
  echo "gretl probit (median of 3):"
  for k in 1 2 3; do
    gretlcli -b "$work/fit.inp" 2>/dev/null | sed -n 's/^ELAPSED //p'
  done | sort -n | sed -n 2p | awk '{ print "  " $1 " ms" }'
fi
