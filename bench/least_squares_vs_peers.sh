#!/bin/sh
# Least squares on 10^6 x 10 (a constant and nine uniform regressors): the cross-product and
# solve benchmark beside numpy's X.T @ X and lstsq and R's lm.fit on data of the same shape,
# every side on one thread. Needs Google Benchmark, python3-numpy and r-base-core (for this
# comparison only). Not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build bench_least_squares
export OPENBLAS_NUM_THREADS=1 OMP_NUM_THREADS=1 MKL_NUM_THREADS=1

echo "zota (ms per run):"
./build-rel/bench/bench_least_squares --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | awk '/_median/ { print "  " $1, $2 }'

# Debian's python3 and numpy. A tuned core type slows a current numpy: both variables are
# unset for this command alone.
echo "numpy (ms per run, median of 5):"
env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 - <<'PY'
import time, numpy as np
rng = np.random.default_rng(12345)
n, k = 1_000_000, 10
X = np.column_stack([np.ones(n), rng.random((n, k - 1))])
y = X @ (0.1 * np.arange(k)) + rng.random(n)
def median_ms(f):
    times = []
    for _ in range(5):
        t = time.perf_counter(); f(); times.append(time.perf_counter() - t)
    return 1000 * sorted(times)[2]
print("  X.T@X   %.1f" % median_ms(lambda: X.T @ X))
print("  X.T@y   %.1f" % median_ms(lambda: X.T @ y))
print("  lstsq   %.1f" % median_ms(lambda: np.linalg.lstsq(X, y, rcond=None)))
PY

echo "R (ms per run, median of 5):"
Rscript -e '
set.seed(12345); n <- 1e6; k <- 10
X <- cbind(1, matrix(runif(n * (k - 1)), n)); y <- drop(X %*% (0.1 * (0:(k - 1)))) + runif(n)
med <- function(f) { t <- replicate(5, system.time(f())[["elapsed"]]); 1000 * median(t) }
cat(sprintf("  crossprod %.1f\n", med(function() crossprod(X))))
cat(sprintf("  lm.fit    %.1f\n", med(function() lm.fit(X, y))))
'
