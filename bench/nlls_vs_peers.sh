#!/bin/sh
# NLLS on 10^6 simulated entries, run by "zotapro RUN" beside gretl's nls and R's nls, each
# from the same start: the exponential model y = b1 + b2 exp(b3 x) (start 0, 1, -1) and
# y = b1 (1 - exp(-b2 x)) + b3 x (start 1, 1, 0). Whole processes are timed in pairs by
# bench/support/paired.py, each side once with the fit and once reading the data alone, so a
# figure is the fit net of start-up and reading (%CPUTIME counts whole seconds, too coarse for
# it). Every side runs pinned to one core (the first of the script's own; gretl starts extra
# threads even when told to use one). The same-number check prints each side's iterations (as
# each counts them), coefficients and sum of squared residuals; a side whose fit fails says so
# and is not timed. ZOTAPRO names a Release zotapro to time instead of building one; RUNS
# pairs (default 5). Needs gretl and r-base-core (Debian; a peer that is missing is said and
# skipped); not part of the tests.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
. bench/support/zotapro_timing.sh
if [ -z "$ZOTAPRO" ]; then
  zota_build zotapro
  ZOTAPRO="$root/build-rel/bin/zotapro"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - <<'PY'
import math, random
random.seed(12345)
with open("decay.csv", "w") as f, open("exp.csv", "w") as g:
    f.write('"x","y"\n')
    g.write('"x","y"\n')
    for _ in range(1000000):
        x = random.uniform(0, 10)
        f.write("%.10g,%.10g\n" % (x, 3 * (1 - math.exp(-0.7 * x)) + 0.2 * x + random.gauss(0, 0.1)))
        x = random.uniform(0, 10)
        g.write("%.10g,%.10g\n" % (x, 1 + 2 * math.exp(-0.5 * x) + random.gauss(0, 0.1)))
PY

# model NAME DATA ZOTA_FORMULA START GRETL_AND_R_FORMULA B1 B2 B3: writes NAME's programs.
model() {
  printf 'OPEN DATA %s\nDATA(FORMAT=CSV,ORG=COL)\n' "$2" > "$1_read.zpf"
  { cat "$1_read.zpf"
    printf 'NONLIN B1 B2 B3\nFRML F Y = %s\nCOMPUTE %s\nNLLS(FRML=F,NOPRINT) Y\n' "$3" "$4"
    printf 'DISPLAY "FIT" %%ITERS *.########## B1 B2 B3 %%RSS\n'
  } > "$1_fit.zpf"
  printf 'open %s --quiet\n' "$2" > "$1_read.inp"
  { cat "$1_read.inp"
    printf 'scalar b1 = %s\nscalar b2 = %s\nscalar b3 = %s\n' "$6" "$7" "$8"
    printf 'nls y = %s\n  params b1 b2 b3\nend nls\n' "$5"
    printf '%s\n' 'printf "FIT %.10f %.10f %.10f %.10f\n", $coeff[1], $coeff[2], $coeff[3], $ess'
  } > "$1_fit.inp"
  cat > "$1.R" <<R
d <- read.csv("$2")
if (commandArgs(TRUE)[1] == "fit") {
  f <- nls(y ~ $5, data = d, start = list(b1 = $6, b2 = $7, b3 = $8))
  cat(sprintf("FIT %d %.10f %.10f %.10f %.10f\n", f\$convInfo\$finIter, coef(f)[1], coef(f)[2],
              coef(f)[3], deviance(f)))
}
R
}
model exp exp.csv 'B1+B2*EXP(B3*X)' 'B1=0.0, B2=1.0, B3=-1.0' 'b1 + b2*exp(b3*x)' 0 1 -1
model decay decay.csv 'B1*(1-EXP(-B2*X))+B3*X' 'B1=1.0, B2=1.0, B3=0.0' \
  'b1*(1-exp(-b2*x)) + b3*x' 1 1 0

pin=$(zota_pin)
export ZOTA_THREADS=1 OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1
for m in exp decay; do
  case $m in
    exp) echo "== NLLS y = b1 + b2*exp(b3*x), 10^6 entries" ;;
    decay) echo "== NLLS y = b1*(1-exp(-b2*x)) + b3*x, 10^6 entries" ;;
  esac
  echo "same-number check (iterations as each side counts them, b1 b2 b3, sum of squares):"
  $pin "$ZOTAPRO" RUN ${m}_fit.zpf >/dev/null 2>&1 || true
  line=$(grep '^ *FIT' ${m}_fit.lst | sed 's/^ *FIT *//')
  [ -n "$line" ] || { echo "zotapro failed:"; tail -n 5 ${m}_fit.lst; exit 1; }
  grep -q 'NO CONVERGENCE' ${m}_fit.lst && line="$line (not converged)"
  printf '  zotapro %s\n' "$line"
  set -- "zotapro NLLS|$pin $ZOTAPRO RUN $work/${m}_fit.zpf|$pin $ZOTAPRO RUN $work/${m}_read.zpf"
  if command -v gretlcli >/dev/null 2>&1; then
    out=$($pin gretlcli -b ${m}_fit.inp 2>&1 || true)
    fit=$(echo "$out" | sed -n 's/^FIT //p')
    if [ -n "$fit" ]; then
      printf '  gretl   %s %s\n' "$(echo "$out" | sed -n 's/.*Convergence achieved after \([0-9]*\).*/\1/p')" "$fit"
      set -- "$@" "gretl nls (1 core)|$pin gretlcli -b $work/${m}_fit.inp|$pin gretlcli -b $work/${m}_read.inp"
    else
      printf '  gretl   failed: %s\n' "$(echo "$out" | grep -i error | head -n 1)"
    fi
  else
    echo "  gretl: not installed (gretlcli not found)"
  fi
  if command -v Rscript >/dev/null 2>&1; then
    out=$($pin Rscript $m.R fit 2>&1 || true)
    fit=$(echo "$out" | sed -n 's/^FIT //p')
    if [ -n "$fit" ]; then
      printf '  R       %s\n' "$fit"
      set -- "$@" "R nls|$pin Rscript $work/$m.R fit|$pin Rscript $work/$m.R read"
    else
      # R's nls gives up from the second model's start (its step factor falls below minFactor).
      printf '  R       failed: %s\n' "$(echo "$out" | grep -i error | head -n 1)"
    fi
  else
    echo "  R: not installed (Rscript not found)"
  fi
  python3 "$root/bench/support/paired.py" "${RUNS:-5}" "$@"
done
