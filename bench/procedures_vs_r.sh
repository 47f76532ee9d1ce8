#!/bin/sh
# @DFUNIT(DET=TREND,LAGS=12,METHOD=AIC) on a 1,000-entry random walk beside R's
# ur.df(type = "trend", lags = 12, selectlags = "AIC") (urca), on the same data in one run.
# R times each of 20 calls in process and prints their median. zotapro has no clock finer
# than a second inside a program, so it runs a program of 1 call and one of 21 calls, each 5
# times; a call costs the difference of the two medians over 20 (the first call, which reads
# the procedure files, is in both). Prints milliseconds a call. The two may choose other lags:
# ur.df chooses among 1 to 12 lags and keeps the common sample, DFUNIT among 0 to 12 and
# refits on every usable observation, as statsmodels and gretl do. Needs r-base-core and
# r-cran-urca (Debian); not part of the tests.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
build=build-bench-procedures
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF >/dev/null
cmake --build $build --target zotapro -j3 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
Rscript -e 'set.seed(20261218); write.csv(data.frame(Y = cumsum(rnorm(1000))), "rw.csv", row.names = FALSE)' >/dev/null
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
for calls in 1 21; do
  printf 'ALLOCATE 1000\nOPEN DATA rw.csv\nDATA(FORMAT=CSV,ORG=COLUMNS) / Y\nDO I=1,%d\n@DFUNIT(DET=TREND,LAGS=12,METHOD=AIC,NOPRINT) Y\nEND DO\nDISPLAY "tau" %%CDSTAT "lags" %%%%LAGS\n' \
    $calls > calls$calls.zpf
done
zota="$root/$build/bin/zotapro"
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
run() { for i in 1 2 3 4 5; do
  s=$(date +%s%N); "$zota" RUN calls$1.zpf; e=$(date +%s%N); echo $(( (e - s) / 1000 )); done | median; }
one=$(run 1)
many=$(run 21)
grep tau calls21.lst | sed 's/^/zotapro: /'
echo "zotapro @DFUNIT: $(echo "scale=2; ($many - $one) / 20 / 1000" | bc) ms a call (median runs: 1 call $one us, 21 calls $many us)"
Rscript -e 'suppressMessages(library(urca)); y <- read.csv("rw.csv")$Y
  r <- ur.df(y, type = "trend", lags = 12, selectlags = "AIC")
  cat(sprintf("R: tau %.5f lags %d\n", r@teststat[1], ncol(r@testreg$coefficients) * 0 + nrow(r@testreg$coefficients) - 3))
  t <- sapply(1:20, function(i) { s <- proc.time()[["elapsed"]]
    ur.df(y, type = "trend", lags = 12, selectlags = "AIC"); proc.time()[["elapsed"]] - s })
  cat(sprintf("R ur.df: %.2f ms a call (median of 20)\n", 1000 * median(t)))'
rm -rf "$root/$build"
