#!/bin/sh
# The state-space engines side by side on one series of 10^6 points (a random walk plus
# noise with the Nile variances): the exact diffuse log likelihood and the smoothed states
# of the local level and local linear trend models, and the Hodrick-Prescott trend
# (lambda 1600), for our engines (bench_kalman, Release), statsmodels (UnobservedComponents
# with the exact diffuse start, hpfilter) and R (KalmanLike and KalmanSmooth from a large
# initial variance; R's mFilter builds a dense n x n matrix and is left out at this size).
# Needs python3-statsmodels and r-base-core (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build bench_kalman
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
data="$work/series.txt"
/usr/bin/python3 - "$data" <<'PY'
import random, sys, math
random.seed(12345)
level = 1000.0
with open(sys.argv[1], "w") as f:
    for _ in range(1000000):
        level += random.gauss(0, math.sqrt(1469.1))
        f.write("%r\n" % (level + random.gauss(0, math.sqrt(15099.0))))
PY
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "zota engines (median of 3, ms):"
ZOTA_KALMAN_FILE="$data" ./build-rel/bench/bench_kalman --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "_median" |
  awk '{ printf "  %-22s %8.1f\n", $1, $2 }'
echo "statsmodels (median of 3, ms):"
/usr/bin/python3 - "$data" <<'PY' 2>/dev/null
import sys, time, warnings
import numpy as np
import statsmodels.api as sm
warnings.simplefilter("ignore")
y = np.loadtxt(sys.argv[1])
def median_ms(f):
    t = []
    for _ in range(3):
        s = time.perf_counter(); f(); t.append(1000 * (time.perf_counter() - s))
    return sorted(t)[1]
for name, kind, params in (("Level", "local level", [15099, 1469.1]),
                           ("Trend", "local linear trend", [15000, 1400, 5])):
    m = sm.tsa.UnobservedComponents(y, kind)
    m.ssm.initialize_diffuse()
    print("  %-22s %8.1f" % (name + "Likelihood", median_ms(lambda: m.loglike(params))))
    print("  %-22s %8.1f" % (name + "Smoother", median_ms(lambda: m.smooth(params))))
print("  %-22s %8.1f" % ("HodrickPrescott", median_ms(lambda: sm.tsa.filters.hpfilter(y, 1600))))
PY
echo "R (median of 3, ms):"
Rscript - "$data" <<'R' 2>/dev/null
y <- scan(commandArgs(TRUE)[1], quiet = TRUE)
ms <- function(f) 1000 * median(replicate(3, system.time(f())[["elapsed"]]))
level <- list(T = matrix(1), Z = 1, h = 15099, V = matrix(1469.1), a = 0, P = matrix(1e7), Pn = matrix(1e7))
trend <- list(T = matrix(c(1, 0, 1, 1), 2), Z = c(1, 0), h = 15000, V = diag(c(1400, 5)), a = c(0, 0),
              P = diag(1e7, 2), Pn = diag(1e7, 2))
cat(sprintf("  %-22s %8.1f\n", "LevelLikelihood", ms(function() KalmanLike(y, level))))
cat(sprintf("  %-22s %8.1f\n", "LevelSmoother", ms(function() KalmanSmooth(y, level))))
cat(sprintf("  %-22s %8.1f\n", "TrendLikelihood", ms(function() KalmanLike(y, trend))))
cat(sprintf("  %-22s %8.1f\n", "TrendSmoother", ms(function() KalmanSmooth(y, trend))))
R
