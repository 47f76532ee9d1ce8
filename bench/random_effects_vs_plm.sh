#!/bin/bash
# Random effects (Swamy-Arora components) on a balanced panel of 10^6 rows (10^4 individuals
# of 100 periods, 3 regressors) by PREGRESS(MET=RAN,VCO=SA) under "zotapro RUN", beside R's
# plm(model="random", random.method="swar") on the same data. Both sides make the data from the
# same formulas; zota's figure is the run with the fit less the run without it, R's the fit
# alone. Medians of RUNS runs of wall time. Builds zotapro in Release first (build-rel).
# Needs r-cran-plm; not part of the tests. Usage: bench/random_effects_vs_plm.sh [runs]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-3}
cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF \
  -DZOTA_BENCH=OFF >/dev/null
cmake --build build-rel --target zotapro -j3 >/dev/null
ZOTAPRO=$PWD/build-rel/bin/zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The data: individual i = (t-1)/100, period s = (t-1) mod 100, with effects in y.
cat > "$work/data.zpf" <<'ZPF'
ALLOCATE 1000000
SET ID = %IDIV(T-1,100)
SET PD = %MOD(T-1,100)
SET X1 = SIN(0.001*T)+COS(ID)
SET X2 = COS(0.37*T)+0.01*PD
SET X3 = SIN(1.3*T)*0.5+SIN(ID*PD)
SET Y = 1+0.5*X1-0.3*X2+0.2*X3+COS(3*ID)+0.02*PD+SIN(T*T*0.0001)
ZPF
{ cat "$work/data.zpf"; printf 'PREGRESS(BLO=100,MET=RAN,VCO=SA,NOPRINT) Y\n# CONSTANT X1 X2 X3\nDISPLAY %%BETA\n'; } \
  > "$work/fit.zpf"
cat > "$work/fit.R" <<'R'
suppressMessages(library(plm))
t <- as.numeric(1:1000000)
id <- (t - 1) %/% 100
pd <- (t - 1) %% 100
x1 <- sin(0.001 * t) + cos(id)
x2 <- cos(0.37 * t) + 0.01 * pd
x3 <- sin(1.3 * t) * 0.5 + sin(id * pd)
y <- 1 + 0.5 * x1 - 0.3 * x2 + 0.2 * x3 + cos(3 * id) + 0.02 * pd + sin(t * t * 0.0001)
d <- pdata.frame(data.frame(id, pd, y, x1, x2, x3), index = c("id", "pd"))
m <- NULL
times <- replicate(as.integer(commandArgs(TRUE)[1]),
  system.time(m <<- plm(y ~ x1 + x2 + x3, data = d, model = "random", random.method = "swar"))[["elapsed"]])
cat("R plm coefficients:", sprintf("%.10g", coef(m)), "\n")
cat(sprintf("R plm random swar (median of %d): %.0f ms\n", length(times), 1000 * median(times)))
R

wall() {  # milliseconds of one run of a command
  local s=$(date +%s%N)
  "$@" >/dev/null 2>&1
  echo $(( ($(date +%s%N) - s) / 1000000 ))
}
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
"$ZOTAPRO" RUN "$work/fit.zpf" >/dev/null 2>&1 || true
echo "zota coefficients:"; tail -3 "$work/fit.lst"
fit=$(for i in $(seq "$RUNS"); do wall "$ZOTAPRO" RUN "$work/fit.zpf"; done | median)
data=$(for i in $(seq "$RUNS"); do wall "$ZOTAPRO" RUN "$work/data.zpf"; done | median)
echo "zota PREGRESS(MET=RAN,VCO=SA) (median of $RUNS): $((fit - data)) ms (run $fit ms, data alone $data ms)"
if command -v Rscript >/dev/null 2>&1; then Rscript "$work/fit.R" "$RUNS"; fi
