#!/bin/bash
# Random series: 10 series of 10^6 uniform draws (SET X = %UNIFORM(0.0,1.0)) and 10 of normal
# draws (SET X = %RAN(1.0)) made by "zotapro RUN", beside R (runif, rnorm) and gretl
# (uniform(), normal()). Whole processes are timed in pairs by bench/support/paired.py, each
# side once with the draws and once setting up the data set alone, so a figure is the draws
# net of start-up. Every side runs pinned to one core (the first of the script's own; gretl
# starts extra threads even when told to use one) at one thread. The generators differ, so
# the same-number check is each side's mean and variance of its 10^7 draws, made in runs of
# their own (0.5 and 1/12 for the uniforms, 0 and 1 for the normals). ZOTAPRO names a
# Release zotapro to time instead of building one; RUNS pairs (default 7). Needs r-base-core
# and gretl (Debian; a peer that is missing is said and skipped); not part of the tests.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
N=1000000
. bench/support/zotapro_timing.sh
if [ -z "$ZOTAPRO" ]; then
  zota_build zotapro
  ZOTAPRO="$root/build-rel/bin/zotapro"
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
have_r=0; command -v Rscript >/dev/null 2>&1 && have_r=1
have_gretl=0; command -v gretlcli >/dev/null 2>&1 && have_gretl=1

# draws KIND UNIFORM NORMAL: the ten lines that make KIND's draws (none for "none"), from the
# line formats given for each kind, %d the series' number.
draws() {
  [ "$1" = none ] && return
  local format=$2
  [ "$1" = normal ] && format=$3
  for i in $(seq 10); do printf "$format\n" "$i"; done
}

# <side>_<kind>: none (the data set alone), uniform or normal draws; <side>_<kind>_check
# adds the mean and variance of all the draws.
sum=$(seq -s+ -f 'X%g' 10)
squares=$(for i in $(seq 10); do printf '+X%d*X%d' "$i" "$i"; done | cut -c2-)
for kind in none uniform normal; do
  for check in "" _check; do
    {
      echo "ALLOCATE $N"
      echo "SEED 1"
      draws $kind 'SET X%d = %%UNIFORM(0.0,1.0)' 'SET X%d = %%RAN(1.0)'
      if [ -n "$check" ]; then
        echo "SSTATS / $sum>>S1 $squares>>S2"
        echo "COMPUTE M = S1/(10.0*$N), V = S2/(10.0*$N) - M*M"
        echo 'DISPLAY "DRAWS" *.###### M V'
      fi
      echo "DISPLAY 1"
    } > "z_$kind$check.zpf"
    {
      echo "set.seed(1); n <- $N"
      draws $kind 'x%d <- runif(n)' 'x%d <- rnorm(n)'
      if [ -n "$check" ]; then
        echo "a <- c($(for i in $(seq 10); do printf 'x%d,' "$i"; done | sed 's/,$//'))"
        echo 'cat(sprintf("DRAWS %.6f %.6f\n", mean(a), mean(a * a) - mean(a)^2))'
      fi
      echo "cat(1, '\n')"
    } > "r_$kind$check.R"
    {
      echo "nulldata $N --preserve"
      echo "set seed 1"
      draws $kind 'series x%d = uniform()' 'series x%d = normal()'
      if [ -n "$check" ]; then
        echo "scalar m = ($(for i in $(seq 10); do printf 'sum(x%d)+' "$i"; done | sed 's/+$//')) / (10 * $N)"
        echo "scalar v = ($(for i in $(seq 10); do printf 'sum(x%d^2)+' "$i"; done | sed 's/+$//')) / (10 * $N) - m^2"
        printf '%s\n' 'printf "DRAWS %.6f %.6f\n", m, v'
      fi
      # printf(1) keeps the backslash that sh's echo would turn into a newline.
      printf '%s\n' 'printf "1\n"'
    } > "g_$kind$check.inp"
  done
done

pin=$(zota_pin)
export ZOTA_THREADS=1 OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1
for kind in uniform normal; do
  what="%UNIFORM(0.0,1.0)"
  [ $kind = normal ] && what="%RAN(1.0)"
  echo "== SET X = $what, 10 series of $N"
  echo "same-number check (mean and variance of the 10^7 draws):"
  $pin "$ZOTAPRO" RUN "z_${kind}_check.zpf" >/dev/null 2>&1 || true
  line=$(grep '^ *DRAWS' "z_${kind}_check.lst" | sed 's/^ *DRAWS *//')
  [ -n "$line" ] || { echo "zotapro failed:"; tail -n 5 "z_${kind}_check.lst"; exit 1; }
  printf '  zotapro %s\n' "$line"
  set -- "zotapro|$pin $ZOTAPRO RUN $work/z_$kind.zpf|$pin $ZOTAPRO RUN $work/z_none.zpf"
  if [ $have_gretl = 1 ]; then
    printf '  gretl   %s\n' "$($pin gretlcli -b "g_${kind}_check.inp" 2>/dev/null | sed -n 's/^DRAWS //p')"
    set -- "$@" "gretl (1 core)|$pin gretlcli -b $work/g_$kind.inp|$pin gretlcli -b $work/g_none.inp"
  else
    echo "  gretl: not installed (gretlcli not found)"
  fi
  if [ $have_r = 1 ]; then
    printf '  R       %s\n' "$($pin Rscript "r_${kind}_check.R" 2>/dev/null | sed -n 's/^DRAWS //p')"
    set -- "$@" "R|$pin Rscript $work/r_$kind.R|$pin Rscript $work/r_none.R"
  else
    echo "  R: not installed (Rscript not found)"
  fi
  python3 "$root/bench/support/paired.py" "${RUNS:-7}" "$@"
done
