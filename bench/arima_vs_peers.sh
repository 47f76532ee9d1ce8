#!/bin/sh
# The airline model, (0,1,1)(0,1,1)_12 on a simulated series of 20,000 months, by exact
# maximum likelihood and by conditional least squares, side by side in one run: BOXJENK
# (zotapro, Release), R's arima (ML on the differenced series; CSS), gretl's arima (exact
# ML; conditional ML) and statsmodels' SARIMAX when it is installed. Prints seconds and
# the log likelihood or sum of squares each reached. Needs r-base-core and gretl
# (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
# ZOTAPRO names a Release zotapro already built (then nothing is built here).
if [ -z "$ZOTAPRO" ]; then
  cmake -S . -B build-bench-arima -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF >/dev/null
  cmake --build build-bench-arima --target zotapro -j3 >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
Rscript -e 'set.seed(20261218); n <- 20000
  w <- arima.sim(list(order = c(0, 0, 13), ma = c(-0.4, rep(0, 10), -0.56, 0.224)), n = n - 13, sd = 0.037)
  y <- diffinv(diffinv(as.numeric(w), lag = 12), lag = 1) + 5
  write.csv(data.frame(LG = y[1:n]), "air.csv", row.names = FALSE)' >/dev/null
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
read_data='ALLOCATE 20000
OPEN DATA air.csv
DATA(FORMAT=CSV,ORG=COLUMNS) / LG
'
seconds() { /usr/bin/time -f "%e" "$@" 2>&1 >/dev/null | tail -1; }
printf '%s' "$read_data" > read.zpf
printf '%sCALENDAR(M) 1900:1\nBOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG\nDISPLAY %%LOGL %%BETA\n' "$read_data" > ml.zpf
printf '%sCALENDAR(M) 1900:1\nBOXJENK(DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG\nDISPLAY %%RSS %%BETA\n' "$read_data" > cls.zpf
zota=${ZOTAPRO:-$root/build-bench-arima/bin/zotapro}
"$zota" RUN read.zpf >/dev/null 2>&1  # the first run pays for the cold file cache: not timed
base=$(seconds "$zota" RUN read.zpf)
echo "zotapro BOXJENK (seconds, less $base s reading the file):"
for m in ml cls; do
  t=$(seconds "$zota" RUN $m.zpf)
  printf '  %-4s %7.2f  %s\n' "$m" "$(echo "$t - $base" | bc)" "$(tail -1 $m.lst)"
done
echo "R arima (seconds):"
Rscript -e 'y <- ts(read.csv("air.csv")$LG, frequency = 12); w <- diff(diff(y, lag = 12))
  t <- system.time(a <- arima(w, order = c(0, 0, 1), seasonal = c(0, 0, 1), include.mean = FALSE, method = "ML"))
  cat(sprintf("  ml   %7.2f  %.5f %.5f %.5f\n", t[["elapsed"]], a$loglik, coef(a)[1], coef(a)[2]))
  t <- system.time(a <- arima(y, order = c(0, 1, 1), seasonal = c(0, 1, 1), method = "CSS"))
  cat(sprintf("  cls  %7.2f  %.5f %.5f %.5f\n", t[["elapsed"]], a$sigma2 * (length(y) - 13), coef(a)[1], coef(a)[2]))'
echo "gretl arima (seconds):"
cat > g.inp <<'G'
open air.csv --quiet
setobs 12 1900:01 --time-series
set stopwatch
arima 0 1 1 ; 0 1 1 ; LG --nc --quiet
printf "  ml   %7.2f  %.5f %.5f %.5f\n", $stopwatch, $lnl, $coeff[1], $coeff[2]
set stopwatch
arima 0 1 1 ; 0 1 1 ; LG --nc --conditional --quiet
printf "  cls  %7.2f  %.5f %.5f %.5f\n", $stopwatch, $ess, $coeff[1], $coeff[2]
G
gretlcli -b g.inp 2>/dev/null | grep -E "^  (ml|cls)"
if python3 -c "import statsmodels" 2>/dev/null; then
  echo "statsmodels SARIMAX (seconds):"
  python3 - <<'PY'
import time, pandas as pd, statsmodels.api as sm
y = pd.read_csv("air.csv")["LG"].values
s = time.perf_counter()
r = sm.tsa.SARIMAX(y, order=(0, 1, 1), seasonal_order=(0, 1, 1, 12)).fit(disp=False)
print("  ml   %7.2f  %.5f %.5f %.5f" % (time.perf_counter() - s, r.llf, r.params[0], r.params[1]))
PY
fi
# The airline model on the 144 months of air passengers, 200 exact ML fits in one run (the
# per-fit cost of a short series, which never freezes its variance recursion).
air="$root/tests/instructions/timeseries/data/airpassengers.csv"
printf 'CALENDAR(M) 1949:1\nALLOCATE 1960:12\nOPEN DATA %s\nDATA(FORMAT=CSV,ORG=COLUMNS) / PASS\nSET LG = LOG(PASS)\n' "$air" > ap0.zpf
{ cat ap0.zpf; for i in $(seq 200); do echo 'BOXJENK(MAXL,DIFFS=1,SDIFFS=1,MA=1,SMA=1,NOPRINT) LG'; done
  echo 'DISPLAY %LOGL %BETA'; } > ap.zpf
base=$(seconds "$zota" RUN ap0.zpf)
t=$(seconds "$zota" RUN ap.zpf)
echo "air passengers, exact ML, milliseconds per fit of 200:"
printf '  zotapro  %7.2f  %s\n' "$(echo "($t - $base) * 5" | bc -l)" "$(tail -1 ap.lst)"
Rscript -e 'y <- ts(log(read.csv("'"$air"'")$PASS), frequency = 12)
  t <- system.time(for (i in 1:200) a <- arima(y, order = c(0, 1, 1), seasonal = c(0, 1, 1), method = "ML"))
  cat(sprintf("  R        %7.2f  %.5f %.5f %.5f\n", t[["elapsed"]] * 5, a$loglik, coef(a)[1], coef(a)[2]))'
cat > ga.inp <<G
open $air --quiet
setobs 12 1949:01 --time-series
series LG = log(PASS)
set stopwatch
loop 200 --quiet
  arima 0 1 1 ; 0 1 1 ; LG --nc --quiet
endloop
printf "  gretl    %7.2f  %.5f %.5f %.5f\n", \$stopwatch * 5, \$lnl, \$coeff[1], \$coeff[2]
G
gretlcli -b ga.inp 2>/dev/null | grep -E "^  gretl"
rm -rf "$root/build-bench-arima"
