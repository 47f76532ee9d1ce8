#!/bin/sh
# Installs what is missing, builds every test with AddressSanitizer and UBSan, and runs them.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
# A fresh clone in another folder still hits the cache: paths are taken relative to here.
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
# No include may point up the floors of the tree (also a test, for runs of ctest alone).
python3 tools/check_layering.py
# No function past 100 lines that tools/long_functions.allow does not name (also a test).
python3 tools/check_function_sizes.py
BUILD="${BUILD_DIR:-build-test}"
# The benchmark programs are built once, in Release, below: under the sanitizers each would
# be a 250 MB copy of the whole core.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOTA_SANITIZE=ON -DZOTA_BENCH=OFF
cmake --build "$BUILD"
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)"
cd "$OLDPWD"  # back to the source folder, wherever the build folder is
# The benchmark programs still build (they are not run here: bench/ times them by hand).
BENCH_BUILD="${BENCH_BUILD_DIR:-build-bench}"
cmake -S . -B "$BENCH_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=ON
cmake --build "$BENCH_BUILD"
# The session's threads (submit, stop and snapshots from several threads) under
# ThreadSanitizer, in a build of their own: any report fails the run.
TSAN_BUILD="${TSAN_BUILD_DIR:-build-tsan}"
cmake -S . -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOTA_SANITIZE_THREAD=ON \
  -DZOTA_BENCH=OFF
cmake --build "$TSAN_BUILD" --target test_language test_gui_threads test_gui_session_threads
TSAN_OPTIONS=halt_on_error=1:exitcode=66 "$TSAN_BUILD/tests/test_language" --gtest_filter='SessionTest.*'
# And the GUI thread's hand-offs: the loop's stop requests and many rounds from two threads.
# (Qt itself is not built for the checker: tests/gui/tsan.supp leaves its allocations out.)
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1:exitcode=66:suppressions="$PWD/tests/gui/tsan.supp" \
  "$TSAN_BUILD/tests/test_gui_threads"
# And a real session's program running while graph windows repaint and the workspace lists
# refresh from their snapshots (the font libraries' own thread is left out there too).
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1:exitcode=66:suppressions="$PWD/tests/gui/tsan.supp" \
  "$TSAN_BUILD/tests/test_gui_session_threads"
# Fuzz targets: built with clang in their own folder, each run for 40 seconds from a copy of
# its committed corpus; a crash fails the run. The time a target gets keeps the whole run
# of every target within eight minutes.
FUZZ_BUILD="${FUZZ_BUILD_DIR:-build-fuzz}"
cmake -S . -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DZOTA_FUZZ=ON -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF -DZOTA_SANITIZE=OFF -DZOTA_GUI=OFF
cmake --build "$FUZZ_BUILD"
for fuzzer in "$FUZZ_BUILD"/tests/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name="${fuzzer##*/fuzz_}"
  work="$(mktemp -d)"
  if [ -d "tests/fuzz/corpus_$name" ]; then cp -r "tests/fuzz/corpus_$name/." "$work/"; fi
  "$fuzzer" -max_total_time=40 -rss_limit_mb=4096 -print_final_stats=0 "$work"
  rm -rf "$work"
done
echo "fuzz: every target ran 40 seconds from its corpus without a crash"
