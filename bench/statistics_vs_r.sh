#!/bin/bash
# Descriptive statistics side by side, run by "zotapro RUN" beside R (r-base-core with
# r-cran-e1071) and gretl (gretlcli): STATISTICS(FRACTILES) on 10^7 values against R's var,
# quantile and e1071's skewness and kurtosis and gretl's summary; CORRELATE(NUMBER=100,
# QSTATS) on 10^6 against acf and Box.test and gretl's corrgm; MVSTATS(WIDTH=25,MEDIANS)
# on 10^6 against runmed (gretl has no running median). Each program runs RUNS times
# interleaved with its empty twin (the same data made, nothing computed), so start-up and
# data creation cancel out; the figures are medians of wall time in ms. Builds zotapro in
# Release first. Not part of the tests. Usage: bench/statistics_vs_r.sh [runs]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-5}
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF \
  -DZOTA_BENCH=OFF >/dev/null
cmake --build build-release --target zotapro -j3 >/dev/null
ZOTAPRO=$PWD/build-release/bin/zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
command -v Rscript >/dev/null 2>&1 || { echo "Rscript not found (apt-get install r-base-core r-cran-e1071)"; exit 1; }
HAVE_GRETL=0
command -v gretlcli >/dev/null 2>&1 && HAVE_GRETL=1

# The same values in every language: a deterministic mix of a sine and a saw.
data_zpf() { printf 'ALLOCATE %s\nSET X = SIN(T*0.37)*10.0+%%MOD(T,101)*0.01\n' "$1"; }
data_r() { printf 'suppressMessages(library(e1071))\nn <- %s; t <- 1:n\nx <- sin(t*0.37)*10+(t %%%% 101)*0.01\n' "$1"; }
data_gretl() { printf 'nulldata %s --preserve\nseries x = sin(index*0.37)*10+(index%%101)*0.01\n' "$1"; }

# name, size, zotapro instruction, R code, gretl code (empty: none)
tasks=(
  "statistics|10000000|STATISTICS(FRACTILES,NOPRINT) X|v <- var(x); q <- quantile(x, c(0,.01,.05,.1,.25,.5,.75,.9,.95,.99,1), type = 7); s <- skewness(x, type = 2); k <- kurtosis(x, type = 2)|summary x"
  "correlate|1000000|CORRELATE(NUMBER=100,QSTATS,NOPRINT) X|a <- acf(x, lag.max = 100, plot = FALSE); b <- Box.test(x, lag = 100, type = \"Ljung-Box\")|corrgm x 100 --quiet"
  "mvstats|1000000|MVSTATS(WIDTH=25,MEDIANS=M) X|m <- runmed(x, 25)|"
)
seconds() {
  local start end
  start=$(date +%s%N)
  "$@" > /dev/null 2>&1 || true
  end=$(date +%s%N)
  echo "($end - $start) / 1000000" | bc
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf "%-11s %10s %10s %10s\n" task zotapro R gretl
for task in "${tasks[@]}"; do
  IFS='|' read -r name size zota rcode gcode <<< "$task"
  { data_zpf "$size"; echo "$zota"; } > "$work/$name.zpf"
  data_zpf "$size" > "$work/${name}0.zpf"
  { data_r "$size"; echo "$rcode"; } > "$work/$name.R"
  data_r "$size" > "$work/${name}0.R"
  if [ -n "$gcode" ]; then
    { data_gretl "$size"; echo "$gcode"; } > "$work/$name.inp"
    data_gretl "$size" > "$work/${name}0.inp"
  fi
  declare -A s=()
  for run in $(seq "$RUNS"); do
    s[z]+="$(seconds "$ZOTAPRO" RUN "$work/$name.zpf") "
    s[z0]+="$(seconds "$ZOTAPRO" RUN "$work/${name}0.zpf") "
    s[r]+="$(seconds Rscript "$work/$name.R") "
    s[r0]+="$(seconds Rscript "$work/${name}0.R") "
    if [ -n "$gcode" ] && [ $HAVE_GRETL = 1 ]; then
      s[g]+="$(seconds gretlcli -b "$work/$name.inp") "
      s[g0]+="$(seconds gretlcli -b "$work/${name}0.inp") "
    fi
  done
  if grep -q "^##" "$work/$name.lst"; then
    echo "zotapro refused $name: $(grep -m1 "^##" "$work/$name.lst")"
    exit 1
  fi
  m() { echo "${s[$1]}" | tr ' ' '\n' | grep . | median; }
  z=$(( $(m z) - $(m z0) )); r=$(( $(m r) - $(m r0) )); g="-"
  [ -n "${s[g]}" ] && g=$(( $(m g) - $(m g0) ))
  printf "%-11s %10s %10s %10s\n" "$name" "$z" "$r" "$g"
  unset s
done
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), cores: $(nproc)"
