#!/bin/sh
# NLSYSTEM on five linear equations with three slopes shared across them, 10^5 simulated
# entries, run by "zotapro RUN" beside R's systemfit(method = "SUR") with the same
# restrictions (restrict.matrix) iterated to convergence, in one run: the fit's time (data
# read excluded) and the log likelihood of each. Builds zotapro in Release first. Needs
# r-base-core and r-cran-systemfit; not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
zotapro="$(pwd)/build-rel/bin/zotapro"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# y_e = a_e + s1 x1 + s2 x2 + s3 x3 + b_e w_e + u_e, the u_e correlated across equations.
python3 - sim.csv <<'PY'
import random, sys
random.seed(2024)
with open(sys.argv[1], "w") as f:
    cols = ["X1", "X2", "X3"] + ["W%d" % e for e in range(1, 6)] + ["Y%d" % e for e in range(1, 6)]
    f.write(",".join('"%s"' % c for c in cols) + "\n")
    for _ in range(100000):
        x = [random.gauss(0, 1) for _ in range(3)]
        w = [random.gauss(0, 1) for _ in range(5)]
        common = random.gauss(0, 1)
        y = [e + 0.5 * x[0] - 0.3 * x[1] + 0.2 * x[2] + (0.1 * e) * w[e - 1] + 0.6 * common + random.gauss(0, 1)
             for e in range(1, 6)]
        f.write(",".join("%.10g" % v for v in x + w + y) + "\n")
PY
cat > fit.zpf <<'ZPF'
OPEN DATA sim.csv
DATA(FORMAT=CSV,ORG=COL)
NONLIN A1 A2 A3 A4 A5 B1 B2 B3 B4 B5 S1 S2 S3
FRML F1 Y1 = A1+S1*X1+S2*X2+S3*X3+B1*W1
FRML F2 Y2 = A2+S1*X1+S2*X2+S3*X3+B2*W2
FRML F3 Y3 = A3+S1*X1+S2*X2+S3*X3+B3*W3
FRML F4 Y4 = A4+S1*X1+S2*X2+S3*X3+B4*W4
FRML F5 Y5 = A5+S1*X1+S2*X2+S3*X3+B5*W5
COMPUTE A1=A2=A3=A4=A5=B1=B2=B3=B4=B5=S1=S2=S3=0.0
COMPUTE START=%CPUTIME()
NLSYSTEM(NOPRINT,CVC=1e-6) / F1 F2 F3 F4 F5
DISPLAY "FIT" 1000*(%CPUTIME()-START) %LOGL %ITERS S1 S2 S3
ZPF
cat > fit.R <<'RS'
suppressMessages(library(systemfit))
d <- read.csv("sim.csv")
eqs <- lapply(1:5, function(e) as.formula(sprintf("Y%d ~ X1 + X2 + X3 + W%d", e, e)))
# Each equation's X1, X2, X3 slopes equal to the first equation's: 12 restrictions.
R <- matrix(0, 12, 25)
r <- 0
for (e in 2:5) for (k in 2:4) { r <- r + 1; R[r, k] <- 1; R[r, (e - 1) * 5 + k] <- -1 }
ctl <- systemfit.control(methodResidCov = "noDfCor", maxiter = 500, tol = 1e-6)
t <- system.time(fit <- systemfit(eqs, method = "SUR", data = d, restrict.matrix = R, control = ctl))
cat(sprintf("FIT %.1f %.8f %d %.8g %.8g %.8g\n", 1000 * t[["elapsed"]], as.numeric(logLik(fit)),
            fit$iter, coef(fit)[2], coef(fit)[3], coef(fit)[4]))
RS
echo "zotapro NLSYSTEM (ms, log likelihood, iterations, shared slopes):"
"$zotapro" RUN fit.zpf >/dev/null
grep '^FIT' fit.lst
echo "systemfit SUR (ms, log likelihood, iterations, shared slopes):"
Rscript fit.R
