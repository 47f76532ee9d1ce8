#!/bin/bash
# Random series: 10 series of 10^6 uniform draws and 10 of normal draws made by SET in
# "zotapro RUN", beside R (runif, rnorm) and gretl (uniform(), normal()). Each side runs a
# program that makes the draws and one that only sets up the data set, RUNS times
# interleaved; a figure is the median of (with - without) in wall time, so start-up cancels
# out. Builds zotapro in Release first. Needs r-base-core and gretl (Debian); not part of
# the tests. Usage: bench/set_random_vs_peers.sh [runs]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-5}
N=1000000
. bench/support/zotapro_timing.sh
# ZOTAPRO names a zotapro already built (no build then).
[ -n "$ZOTAPRO" ] || zota_build zotapro
ZOTAPRO=${ZOTAPRO:-$PWD/build-rel/bin/zotapro}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
have_r=0; command -v Rscript >/dev/null 2>&1 && have_r=1
have_gretl=0; command -v gretlcli >/dev/null 2>&1 && have_gretl=1

# <side>_<kind>: none (the data set alone), uniform or normal draws.
for kind in none uniform normal; do
  {
    echo "ALLOCATE $N"
    echo "SEED 1"
    for i in $(seq 10); do
      [ $kind = uniform ] && echo "SET X$i = %UNIFORM(0.0,1.0)"
      [ $kind = normal ] && echo "SET X$i = %RAN(1.0)"
    done
    echo "DISPLAY 1"
  } > "$work/z_$kind.zpf"
  {
    echo "set.seed(1); n <- $N"
    for i in $(seq 10); do
      [ $kind = uniform ] && echo "x$i <- runif(n)"
      [ $kind = normal ] && echo "x$i <- rnorm(n)"
    done
    echo "cat(1, '\n')"
  } > "$work/r_$kind.R"
  {
    echo "nulldata $N --preserve"
    echo "set seed 1"
    for i in $(seq 10); do
      [ $kind = uniform ] && echo "series x$i = uniform()"
      [ $kind = normal ] && echo "series x$i = normal()"
    done
    # printf(1) keeps the backslash that sh's echo would turn into a newline.
    printf '%s\n' 'printf "1\n"'
  } > "$work/g_$kind.inp"
done

# gretl starts extra threads even when told to use one: it runs pinned to one core.
gretl_cpu=$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')
seconds() { local s=$(date +%s%N); "$@" >/dev/null 2>&1; echo "$(( $(date +%s%N) - s ))"; }
for run in $(seq "$RUNS"); do
  (cd "$work" && for kind in none uniform normal; do
    echo "z $kind $(seconds "$ZOTAPRO" RUN "z_$kind.zpf")"
    [ $have_r = 1 ] && echo "r $kind $(seconds Rscript "r_$kind.R")"
    [ $have_gretl = 1 ] && echo "g $kind $(seconds taskset -c "$gretl_cpu" gretlcli -b "g_$kind.inp")"
  done) >> "$work/times"
done
grep -q "^ *1" "$work/z_normal.lst" || { echo "zotapro failed:"; cat "$work/z_normal.lst"; exit 1; }
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) cores"
# Pairs each run's draws with its run without them: milliseconds for the 10 series.
awk '
  { n[$1,$2]++; t[$1,$2,n[$1,$2]] = $3 }
  END {
    split("z r g", sides, " "); split("uniform normal", kinds, " ")
    name["z"] = "zotapro SET"; name["r"] = "R"; name["g"] = "gretl (1 core)"
    for (q = 1; q <= 2; q++) for (k = 1; k <= 3; k++) {
      s = sides[k]; c = kinds[q]; m = n[s,c]; if (m == 0) continue
      for (i = 1; i <= m; i++) d[i] = (t[s,c,i] - t[s,"none",i]) / 1e6
      for (i = 1; i <= m; i++) for (j = i + 1; j <= m; j++) if (d[j] < d[i]) { x = d[i]; d[i] = d[j]; d[j] = x }
      med[s,c] = d[int((m + 1) / 2)]
      printf "%-8s %-12s %8.1f ms for 10 series of %d (median of %d)\n", c, name[s], med[s,c], '"$N"', m
    }
    for (q = 1; q <= 2; q++) {
      c = kinds[q]
      if (med["r",c] > 0) printf "%-8s ratio R / zotapro:     %.2f\n", c, med["r",c] / med["z",c]
      if (med["g",c] > 0) printf "%-8s ratio gretl / zotapro: %.2f\n", c, med["g",c] / med["z",c]
    }
  }' "$work/times"
