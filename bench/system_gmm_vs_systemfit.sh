#!/bin/sh
# Three-stage least squares of three simultaneous equations on 10^5 observations with six
# instruments: SUR(INS) run by "zotapro RUN" beside R's systemfit(method = "3SLS") on data of
# the same shape. The zota time is the run with the fit less the same run without it (data
# generation, start-up); systemfit's is R's timer around the fit. Builds zotapro in Release
# first. Needs R with systemfit; not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

data='allocate 100000
seed 12345
set z1 = %ran(1.0)
set z2 = %ran(1.0)
set z3 = %ran(1.0)
set z4 = %ran(1.0)
set z5 = %ran(1.0)
set y3 = 1 + z4 + z5 + %ran(1.0)
set y2 = 1 + 0.5*y3 + z2 + z3 + %ran(1.0)
set y1 = 1 + 0.5*y2 + z1 + z2 + %ran(1.0)
instruments constant z1 z2 z3 z4 z5
equation e1 y1
# constant y2 z1 z2
equation e2 y2
# constant y3 z2 z3
equation e3 y3
# constant z4 z5'
printf '%s\n' "$data" > "$work/data.zpf"
printf '%s\nsur(ins,noprint,nosigma) 3\n# e1\n# e2\n# e3\ndisplay %%beta(2)\n' "$data" > "$work/fit.zpf"
base=$(zota_median_ms "$PWD/build-rel/bin/zotapro" "$work" data.zpf 3)
full=$(zota_median_ms "$PWD/build-rel/bin/zotapro" "$work" fit.zpf 3)
echo "zota SUR(INS) (median of 3): $((full - base)) ms"
grep -A1 "display %beta" "$work/fit.lst" | tail -1 | awk '{ print "  coefficient of y2 " $1 }'

if command -v Rscript >/dev/null 2>&1; then
  cat > "$work/fit.R" <<'RS'
suppressMessages(library(systemfit))
set.seed(12345)
n <- 100000
d <- data.frame(z1 = rnorm(n), z2 = rnorm(n), z3 = rnorm(n), z4 = rnorm(n), z5 = rnorm(n))
d$y3 <- 1 + d$z4 + d$z5 + rnorm(n)
d$y2 <- 1 + 0.5 * d$y3 + d$z2 + d$z3 + rnorm(n)
d$y1 <- 1 + 0.5 * d$y2 + d$z1 + d$z2 + rnorm(n)
eqs <- list(y1 ~ y2 + z1 + z2, y2 ~ y3 + z2 + z3, y3 ~ z4 + z5)
t <- system.time(fit <- systemfit(eqs, method = "3SLS", inst = ~ z1 + z2 + z3 + z4 + z5,
                                  data = d, methodResidCov = "noDfCor"))
cat(sprintf("ELAPSED %.0f\n", 1000 * t[["elapsed"]]))
RS
  echo "systemfit 3SLS (median of 3):"
  for k in 1 2 3; do
    Rscript "$work/fit.R" 2>/dev/null | sed -n 's/^ELAPSED //p'
  done | sort -n | sed -n 2p | awk '{ print "  " $1 " ms" }'
fi
