#!/bin/sh
# Spectra and filters side by side, on one Gaussian AR(1) series per length: a periodogram
# of the series tapered with a split cosine bell over 10% at each end, smoothed by a flat
# window of width 21, over 2^20 and 10^6 + 3 points (a length with a large prime factor),
# the raw periodogram |X(k)|^2 / n (no taper, no window) over the same lengths, and a
# Henderson-23 average and the Hodrick-Prescott trend (lambda 1600) over 10^6 points.
# Our side is "zotapro RUN" (Release): each figure is the run less a run that only reads the
# data. R: spec.pgram (fast=FALSE, so the length is not padded) with the same taper and
# window, and filter; gretl: pergm without a bandwidth, its raw periodogram (so the raw rows
# are the ones to set side by side with gretl), and hpfilt. Each figure is the median of 3,
# in ms. Every program runs pinned to
# one core (BENCH_CPUS, taskset's list; else the first core the script may use), since gretl
# runs extra threads even with OMP_NUM_THREADS=1. The same numbers: the raw periodogram
# |X(k)|^2 / n of each series at four ordinates, ours against R's spec.pgram (2^20; R takes
# time of order n^2 at 10^6 + 3) and gretl's pergm, which is ours over 2 pi; the relative
# gap must stay below 1e-9. Needs r-base-core and gretl (Debian; a peer that is missing is
# skipped); not part of the tests.
set -e
cd "$(dirname "$0")/.."
build=${ZOTA_BENCH_BUILD:-build-rel}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_BENCH=OFF >/dev/null
cmake --build "$build" --target zotapro -j3 >/dev/null
zotapro="$(pwd)/$build/bin/zotapro"
cpus=${BENCH_CPUS:-$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')}
pin="taskset -c $cpus"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
for n in 1048576 1000003 1000000; do
  /usr/bin/python3 - "$n" <<'PY'
import random, sys
n = int(sys.argv[1]); random.seed(n); x = 0.0
with open("x%d.csv" % n, "w") as f:
    f.write("x\n")
    for _ in range(n):
        x = 0.6 * x + random.gauss(0, 1)
        f.write("%r\n" % x)
PY
done

# Milliseconds of the median of three runs of a program.
run_ms() {
  for i in 1 2 3; do
    s=$(date +%s%N); $pin "$zotapro" RUN "$1" >/dev/null 2>&1; e=$(date +%s%N)
    echo $(( (e - s) / 1000000 ))
  done | sort -n | sed -n 2p
}
ours() {  # name, length, instructions
  printf 'OPEN DATA "x%s.csv"\nDATA(FORMAT=CSV,ORG=COLUMNS) 1 %s X\n' "$2" "$2" > read.zpf
  cp read.zpf run.zpf
  printf '%b' "$3" >> run.zpf
  base=$(run_ms read.zpf); full=$(run_ms run.zpf)
  printf '  %-28s %8d\n' "$1" $((full - base))
}
spectrum='FREQUENCY 2 %s\nRTOC\n# X\n# 1\nTAPER(TYPE=COS,FRA=0.1) 1\nFFT 1\nCMULT(SCALE=1.0/%s) 1 1 / 2\nWINDOW(WIDTH=21) 2 / 1\n'
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg); pinned to cores $cpus"
echo "zotapro (ms):"
raw='FREQUENCY 2 %s\nRTOC\n# X\n# 1\nFFT 1\nCMULT(SCALE=1.0/%s) 1 1 / 2\n'
ours "periodogram 2^20" 1048576 "$(printf "$spectrum" 1048576 1048576)"
ours "periodogram 10^6+3" 1000003 "$(printf "$spectrum" 1000003 1000003)"
ours "raw periodogram 2^20" 1048576 "$(printf "$raw" 1048576 1048576)"
ours "raw periodogram 10^6+3" 1000003 "$(printf "$raw" 1000003 1000003)"
ours "Henderson-23 10^6" 1000000 'FILTER(TYPE=HENDERSON,WIDTH=23) X / H\n'
ours "HP 10^6" 1000000 'FILTER(TYPE=HP,TUNING=1600) X / H\n'

if command -v Rscript >/dev/null 2>&1; then
echo "R (ms):"
cat > henderson.R <<'R'
ms <- function(f) 1000 * median(replicate(3, system.time(f())[["elapsed"]]))
henderson <- function(n) {
  m <- (n + 3) / 2; j <- -(n - 1) / 2 + 0:(n - 1)
  315 * ((m - 1)^2 - j^2) * (m^2 - j^2) * ((m + 1)^2 - j^2) * (3 * m^2 - 16 - 11 * j^2) /
    (8 * m * (m^2 - 1) * (4 * m^2 - 1) * (4 * m^2 - 9) * (4 * m^2 - 25))
}
args <- commandArgs(TRUE)
x <- read.csv(sprintf("x%s.csv", args[1]))$x
if (args[2] == "spectrum") {
  t <- ms(function() spec.pgram(x, kernel = kernel("daniell", 10), taper = 0.1, fast = FALSE,
                               detrend = FALSE, demean = TRUE, plot = FALSE))
  cat(sprintf("  %-28s %8.0f\n", paste("periodogram", args[1]), t))
} else {
  cat(sprintf("  %-28s %8.0f\n", "Henderson-23 10^6", ms(function() stats::filter(x, henderson(23), sides = 2))))
}
R
$pin Rscript henderson.R 1048576 spectrum 2>/dev/null
# 10^6 + 3 is prime: R's transform of a prime length takes time of order n^2.
timeout 120 $pin Rscript henderson.R 1000003 spectrum 2>/dev/null ||
  printf '  %-28s %8s\n' "periodogram 1000003" ">120000"
$pin Rscript henderson.R 1000000 filter 2>/dev/null
else
  echo "R: not installed"
fi

# The raw periodogram at ordinates k (frequency 2 pi k/n) on each side, one line each.
ordinates() { echo "1 1000 250000 $(($1 / 2))"; }
our_ordinates() {  # length
  printf 'OPEN DATA "x%s.csv"\nDATA(FORMAT=CSV,ORG=COLUMNS) 1 %s X\nFREQUENCY 2 %s\nRTOC\n# X\n# 1\nFFT 1\n' "$1" "$1" "$1" > ord.zpf
  printf 'CMULT(SCALE=1.0/%s) 1 1 / 2\nDISPLAY "ORD"' "$1" >> ord.zpf
  for k in $(ordinates "$1"); do printf ' *.############### %%REAL(%%Z(%s,2))' $((k + 1)) >> ord.zpf; done
  echo >> ord.zpf
  $pin "$zotapro" RUN ord.zpf >/dev/null 2>&1 && sed -n 's/^ORD //p' ord.lst
}
# Compares a peer's line (times scale) with ours; prints the largest relative gap.
same_numbers() {  # peer, length, scale, peer's line
  ours=$(our_ordinates "$2")
  echo "$ours|$4" | awk -F'|' -v peer="$1" -v n="$2" -v scale="$3" '{
    k = split($1, a, " "); m = split($2, b, " "); worst = (k == 4 && m == 4) ? 0 : 1
    for (i = 1; i <= k && i <= m; i++) { d = (b[i] * scale - a[i]) / a[i]; if (d < 0) d = -d; if (d > worst) worst = d }
    printf "  %-28s %s (largest relative gap %.1e)\n", peer " at " n, worst < 1e-9 ? "same numbers" : "NUMBERS DIFFER", worst }'
}

echo "same numbers, raw periodogram at ordinates 1, 1000, 250000, n/2:"
if command -v Rscript >/dev/null 2>&1; then
  ks=$(ordinates 1048576 | tr ' ' ',')
  line=$($pin Rscript -e "x <- read.csv('x1048576.csv')\$x; s <- spec.pgram(x, taper = 0, fast = FALSE, detrend = FALSE, demean = FALSE, plot = FALSE)\$spec; cat(sprintf('%.17g', s[c($ks)]))" 2>/dev/null)
  same_numbers R 1048576 1 "$line"
fi
for n in 1048576 1000003; do
  command -v gretlcli >/dev/null 2>&1 || break
  printf 'open x%s.csv --quiet\nmatrix p = pergm(x)\nprintf "ORD"\n' "$n" > o.inp
  for k in $(ordinates "$n"); do printf 'printf " %%.17g", p[%s,2]\n' "$k" >> o.inp; done
  printf 'printf "\\n"\n' >> o.inp
  line=$($pin gretlcli -b o.inp 2>/dev/null | sed -n 's/^ORD //p')
  same_numbers gretl "$n" 6.283185307179586 "$line"
done

echo "gretl (ms; its pergm is the raw periodogram, beside our raw rows):"
for n in 1048576 1000003; do
  [ "$n" = 1048576 ] && label="raw periodogram 2^20" || label="raw periodogram 10^6+3"
  cat > g.inp <<GRETL
open x$n.csv --quiet
set stopwatch
loop 3 --quiet
  matrix p = pergm(x)
endloop
printf "  %-28s %8.0f\n", "$label", 1000 * \$stopwatch / 3
GRETL
  $pin gretlcli -b g.inp 2>/dev/null | grep periodogram || true
done
cat > g.inp <<'GRETL'
open x1000000.csv --quiet
set stopwatch
loop 3 --quiet
  series h = hpfilt(x, 1600)
endloop
printf "  %-28s %8.0f\n", "HP 10^6", 1000 * $stopwatch / 3
GRETL
$pin gretlcli -b g.inp 2>/dev/null | grep "HP" || true
