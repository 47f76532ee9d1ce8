#!/bin/sh
# The airline model, (0,1,1)(0,1,1)_12, by BOXJENK (zotapro RUN) beside gretl's arima and R's
# arima (when Rscript is installed): 200 exact ML fits of log air passengers in one process
# (the per-fit cost of a short series, whose variance recursion never settles), and one
# exact ML and one conditional least squares fit of a simulated series of 20,000 months.
# Whole processes are timed in pairs by bench/support/paired.py, each side once with the fits
# and once reading the data alone, so a figure is the fits net of start-up and reading; the
# air passengers figure is for 200 fits. Every side runs pinned to one core (the first of
# the script's own; gretl starts extra threads even when told to use one). ZOTAPRO names a
# Release zotapro to time instead of building one; ZOTAPRO_BEFORE an earlier build timed beside
# it in the same run (before and after). RUNS pairs (default 7). Prints each side's log
# likelihood (sum of squares for CLS) and coefficients, the same-number check. Needs gretl
# (Debian) and optionally r-base-core; not part of the tests.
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
# A seasonal moving average of 20,000 - 13 shocks, summed back by (1 - L^12) and (1 - L).
python3 - air.csv <<'PY'
import random, sys
random.seed(20261218)
n = 20000
e = [random.gauss(0, 0.037) for _ in range(n)]
w = [e[t] - 0.4 * e[t - 1] - 0.56 * e[t - 12] + 0.224 * e[t - 13] for t in range(13, n)]
y = [0.0] * 13 + w
for t in range(12, n):
    y[t] += y[t - 12]
for t in range(1, n):
    y[t] += y[t - 1]
with open(sys.argv[1], "w") as f:
    f.write('"LG"\n')
    for v in y:
        f.write("%.12g\n" % (v + 5))
PY
cp "$root/tests/instructions/timeseries/data/airpassengers.csv" ap.csv

# program FILE READ LINE...: the reading program READ, then the lines given.
program() {
  out=$1 read=$2
  shift 2
  { cat "$read"; printf '%s\n' "$@"; } > "$out"
}
printf 'ALLOCATE 20000\nOPEN DATA air.csv\nDATA(FORMAT=CSV,ORG=COLUMNS) / LG\nCALENDAR(M) 1900:1\n' > read.zpf
printf 'CALENDAR(M) 1949:1\nALLOCATE 1960:12\nOPEN DATA ap.csv\nDATA(FORMAT=CSV,ORG=COLUMNS) / PASS\nSET LG = LOG(PASS)\n' > ap0.zpf
fit='BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG'
show='DISPLAY "FIT" *.########## %LOGL %BETA'
program ml.zpf read.zpf "$fit" "$show"
program cls.zpf read.zpf 'BOXJENK(DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG' 'DISPLAY "FIT" *.########## %RSS %BETA'
program ap.zpf ap0.zpf "$(for i in $(seq 200); do echo "$fit"; done)" "$show"

printf 'open air.csv --quiet\nsetobs 12 1900:01 --time-series\n' > read.inp
printf 'open ap.csv --quiet\nsetobs 12 1949:01 --time-series\nseries LG = log(PASS)\n' > ap0.inp
fit='arima 0 1 1 ; 0 1 1 ; LG --nc --quiet'
show='printf "FIT %.10f %.10f %.10f\n", $lnl, $coeff[1], $coeff[2]'
program ml.inp read.inp "$fit" "$show"
program cls.inp read.inp 'arima 0 1 1 ; 0 1 1 ; LG --nc --conditional --quiet' \
  'printf "FIT %.10f %.10f %.10f\n", $ess, $coeff[1], $coeff[2]'
program ap.inp ap0.inp 'loop 200 --quiet' "  $fit" 'endloop' "$show"

cat > r.R <<'R'
args <- commandArgs(TRUE)
if (args[1] == "ap") {
  y <- ts(log(read.csv("ap.csv")$PASS), frequency = 12)
  if (args[2] == "fit") for (i in 1:200) a <- arima(y, order = c(0, 1, 1), seasonal = c(0, 1, 1), method = "ML")
} else {
  y <- ts(read.csv("air.csv")$LG, frequency = 12)
  if (args[2] == "fit") a <- arima(y, order = c(0, 1, 1), seasonal = c(0, 1, 1),
                                   method = if (args[1] == "ml") "ML" else "CSS")
}
if (args[2] == "fit") cat(sprintf("FIT %.10f %.10f %.10f\n", if (args[1] == "cls") a$sigma2 * (length(y) - 13) else a$loglik,
                                  coef(a)[1], coef(a)[2]))
R

pin=$(zota_pin)
have_gretl=$(command -v gretlcli >/dev/null 2>&1 && echo 1 || true)
have_r=$(command -v Rscript >/dev/null 2>&1 && echo 1 || true)
for row in ap ml cls; do
  case $row in
    ap) title="air passengers, 200 exact ML fits" zread=ap0.zpf gread=ap0.inp ;;
    ml) title="20,000 months, exact ML" zread=read.zpf gread=read.inp ;;
    cls) title="20,000 months, conditional least squares" zread=read.zpf gread=read.inp ;;
  esac
  echo "== $title"
  echo "same-number check (log likelihood or sum of squares, then the two MA coefficients):"
  "$ZOTAPRO" RUN $row.zpf >/dev/null 2>&1
  printf '  zotapro %s\n' "$(grep '^ *FIT' $row.lst | sed 's/^ *FIT *//')"
  set -- "zotapro|$pin $ZOTAPRO RUN $work/$row.zpf|$pin $ZOTAPRO RUN $work/$zread"
  if [ -n "$ZOTAPRO_BEFORE" ]; then
    "$ZOTAPRO_BEFORE" RUN $row.zpf >/dev/null 2>&1
    printf '  before  %s\n' "$(grep '^ *FIT' $row.lst | sed 's/^ *FIT *//')"
    set -- "$@" "zotapro before|$pin $ZOTAPRO_BEFORE RUN $work/$row.zpf|$pin $ZOTAPRO_BEFORE RUN $work/$zread"
  fi
  if [ -n "$have_gretl" ]; then
    printf '  gretl   %s\n' "$($pin gretlcli -b $row.inp 2>/dev/null | grep '^FIT' | sed 's/^FIT //')"
    set -- "$@" "gretl|$pin gretlcli -b $work/$row.inp|$pin gretlcli -b $work/$gread"
  fi
  if [ -n "$have_r" ]; then
    printf '  R       %s\n' "$(Rscript r.R $row fit 2>/dev/null | sed 's/^FIT //')"
    set -- "$@" "R arima|$pin Rscript $work/r.R $row fit|$pin Rscript $work/r.R $row read"
  fi
  OMP_NUM_THREADS=1 python3 "$root/bench/support/paired.py" "${RUNS:-7}" "$@"
done
