#!/bin/sh
# 500 x 500 matrix products and inverses written in the language and run by `zotapro RUN`,
# side by side with the same work in R (r-base-core, for this comparison only). Each side
# is timed with and without the work, so start-up and the random fill cancel out.
# Builds zotapro in Release first. Not part of the tests.
set -e
cd "$(dirname "$0")/.."
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF \
  -DZOTA_BENCH=OFF >/dev/null
cmake --build build-release --target zotapro -j3 >/dev/null
ZOTAPRO=./build-release/bin/zotapro
REPS=10
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

program() {  # $1: 1 with the work, 0 without
  echo "declare rectangular a b c"
  echo "dimension a(500,500) b(500,500)"
  echo "compute a = %ran(1.0)"
  echo "compute b = %ran(1.0)"
  if [ "$1" = 1 ]; then
    i=0
    while [ $i -lt $REPS ]; do
      echo "compute c = a*b"
      echo "compute c = inv(a)"
      i=$((i + 1))
    done
  fi
}
rprogram() {
  echo "a <- matrix(rnorm(250000), 500); b <- matrix(rnorm(250000), 500)"
  if [ "$1" = 1 ]; then
    echo "for (i in 1:$REPS) { c <- a %*% b; c <- solve(a) }"
  fi
}
program 1 > "$work/with.zpf"; program 0 > "$work/without.zpf"
rprogram 1 > "$work/with.R"; rprogram 0 > "$work/without.R"

seconds() {  # wall time of a command, in seconds
  start=$(date +%s.%N); "$@" > /dev/null 2>&1; end=$(date +%s.%N)
  echo "$end - $start" | bc -l
}
z=$(echo "$(seconds "$ZOTAPRO" RUN "$work/with.zpf") - $(seconds "$ZOTAPRO" RUN "$work/without.zpf")" | bc -l)
r=$(echo "$(seconds Rscript "$work/with.R") - $(seconds Rscript "$work/without.R")" | bc -l)
printf "%d products and inverses of 500 x 500 matrices\n" $REPS
printf "  zotapro: %.3f s\n  R:       %.3f s\n" "$z" "$r"
