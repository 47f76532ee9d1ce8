#!/bin/sh
# GARCH(1,1) with a constant mean on 10^5 simulated returns, run by "zotapro RUN" (the default
# numerical derivatives, and ANA) beside R's tseries::garch and gretl's garch, in one run.
# Whole processes are timed in pairs by bench/support/paired.py, each side once with the fit
# and once reading the data alone, so a figure is the fit net of start-up and reading. Every
# side runs on one core (BENCH_CPU, default the script's first; gretl starts extra threads
# even when told to use one). tseries fits a zero mean, so it is given the data less their
# mean; each side prints its estimates (mean, constant, ARCH, GARCH) in a run of its own
# first, and they must agree. RUNS pairs (default 7). Builds zotapro in Release first. Needs
# r-base-core with r-cran-tseries and gretl (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build zotapro
root=$(pwd)
zotapro="$root/build-rel/bin/zotapro"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - sim.csv <<'PY'
import math, random, sys
random.seed(12345)
h, u = 1.0, 0.0
with open(sys.argv[1], "w") as f:
    f.write('"y"\n')
    for _ in range(100000):
        h = 0.05 + 0.1 * u * u + 0.85 * h
        u = math.sqrt(h) * random.gauss(0, 1)
        f.write("%.10g\n" % (0.1 + u))
PY
printf 'OPEN DATA %s/sim.csv\nDATA(FORMAT=CSV,ORG=COL)\n' "$work" > read.zpf
{ cat read.zpf; printf 'GARCH(NOPRINT) / Y\nDISPLAY "FIT" %%BETA\n'; } > fit.zpf
{ cat read.zpf; printf 'GARCH(NOPRINT,ANA) / Y\nDISPLAY "ANA" %%BETA\n'; } > ana.zpf
printf 'open %s/sim.csv --quiet\n' "$work" > read.inp
{ cat read.inp; printf 'garch 1 1 ; y --quiet\nprintf "FIT %%.5f %%.5f %%.5f %%.5f\\n", $coeff[1], $coeff[2], $coeff[3], $coeff[4]\n'; } > fit.inp
printf 'y <- read.csv("%s/sim.csv")$y\nm <- mean(y)\ny <- y - m\n' "$work" > read.R
{ cat read.R; printf 'f <- tseries::garch(y, order = c(1, 1), trace = FALSE)\n'; } > fit.R
{ cat fit.R; printf 'cat(sprintf("FIT %%.5f %%.5f %%.5f %%.5f\\n", m, coef(f)[1], coef(f)[2], coef(f)[3]))\n'; } > check.R
cpu=${BENCH_CPU:-$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')}
echo "same-number check (mean, constant, ARCH, GARCH):"
"$zotapro" RUN fit.zpf >/dev/null; printf 'zotapro          '; grep '^ *FIT' fit.lst
"$zotapro" RUN ana.zpf >/dev/null; printf 'zotapro ANA      '; grep '^ *ANA' ana.lst
have_r=no; have_gretl=no
if command -v Rscript >/dev/null 2>&1 && Rscript -e 'library(tseries)' >/dev/null 2>&1; then
  have_r=yes; printf 'tseries (demeaned) '; Rscript check.R 2>/dev/null | grep '^FIT'
fi
if command -v gretlcli >/dev/null 2>&1; then
  have_gretl=yes; printf 'gretl            '; gretlcli -b fit.inp 2>/dev/null | grep '^FIT'
fi
set -- "zotapro GARCH|taskset -c $cpu $zotapro RUN $work/fit.zpf|taskset -c $cpu $zotapro RUN $work/read.zpf" \
  "zotapro GARCH, ANA|taskset -c $cpu $zotapro RUN $work/ana.zpf|taskset -c $cpu $zotapro RUN $work/read.zpf"
[ $have_r = yes ] && set -- "$@" "R tseries::garch|taskset -c $cpu Rscript $work/fit.R|taskset -c $cpu Rscript $work/read.R"
[ $have_gretl = yes ] && set -- "$@" "gretl garch|taskset -c $cpu gretlcli -b $work/fit.inp|taskset -c $cpu gretlcli -b $work/read.inp"
echo "on core $cpu:"
OMP_NUM_THREADS=1 python3 "$root/bench/support/paired.py" "${RUNS:-7}" "$@"
