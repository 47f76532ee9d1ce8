# What the side-by-side scripts share (sourced from the repository root, POSIX sh): the Release
# build of zotapro and wall-clock timing. A zota figure is the median run of a program with the
# fit less the median run of the same program without it, so data generation and start-up
# cancel out.

# zota_build TARGET...: builds the Release targets a script times in build-rel. The folder is
# shared with the tests, so it is configured only when it is new and the benchmarks are
# switched on only when a bench_ target is asked for; nothing else it holds is changed.
zota_build() {
  [ -f build-rel/CMakeCache.txt ] || cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  for target in "$@"; do
    case $target in
      bench_*)
        grep -q '^ZOTA_BENCH:BOOL=ON' build-rel/CMakeCache.txt ||
          cmake -S . -B build-rel -DZOTA_BENCH=ON >/dev/null
        break ;;
    esac
  done
  nice -n 5 cmake --build build-rel --target "$@" -j3 >/dev/null
}

# zota_pin: the taskset command that pins a program to the first core this shell may use
# (gretl starts extra threads even when told to use one, so every side runs on one core).
zota_pin() { echo "taskset -c $(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')"; }

zota_ms() { echo $(($(date +%s%N) / 1000000)); }

# zota_median_ms ZOTAPRO DIR FILE RUNS: median wall time in ms of "ZOTAPRO RUN FILE" run in
# DIR, RUNS times (the listing lands in DIR; a failed run is caught by what it lists).
zota_median_ms() {
  k=0
  while [ "$k" -lt "$4" ]; do
    start=$(zota_ms)
    (cd "$2" && "$1" RUN "$3" >/dev/null 2>&1) || true
    echo $(( $(zota_ms) - start ))
    k=$((k + 1))
  done | sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'
}
