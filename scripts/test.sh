#!/bin/sh
# Installs what is missing, builds every test with AddressSanitizer and UBSan, and runs them;
# then the floors' globals check, the thread checker's programs and the fuzz targets.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
. scripts/build-env.sh
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# No include may point up the floors of the tree (also a test, for runs of ctest alone).
python3 tools/check_layering.py
# No function past 100 lines that tools/long_functions.allow does not name (also a test).
python3 tools/check_function_sizes.py
BUILD="${BUILD_DIR:-build-test}"
# At -O1 the sanitized tests run in a fraction of their -O0 time for a sixth more compile
# time; line tables are all a sanitizer's report needs. The test programs' own files, mostly
# checks around the floors' calls, compile at -O0 in half their -O1 time, and the run takes
# about as long. The test programs' files, and the floors' and the GUI's under them, compile a
# few to a unit (a third of the time file by file).
# The benchmark programs are built here too, so that they still build (they are not run here:
# bench/ times them by hand in a Release tree); the GUI's libraries under them are this tree's.
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZOTA_SANITIZE=ON -DZOTA_BENCH=ON \
  -DZOTA_TEST_BATCHES=ON "-DZOTA_TEST_PROGRAM_FLAGS=${ZOTA_TEST_PROGRAM_FLAGS:--O0}" \
  "-DCMAKE_CXX_FLAGS_DEBUG=${ZOTA_TEST_FLAGS:--O1 -g1}" "-DCMAKE_C_FLAGS_DEBUG=${ZOTA_TEST_FLAGS:--O1 -g1}"
# No file of a unit may take another's file-local function or macro without a word (each tree
# below is checked too: the thread checker's units differ).
python3 scripts/check_batches.py . "$BUILD"
cmake --build "$BUILD" -j "$JOBS"
cd "$BUILD"
ctest --output-on-failure -j "$JOBS"
cd "$OLDPWD"  # back to the source folder, wherever the build folder is
# No writable global outside the interpreter's state that the floors' allow-list does not
# name: the list is the Release build's, so the check reads the README's Release tree (its
# floors are built already after the README's first command). The GUI's list was checked by
# ctest above, on this tree's units.
RELEASE_BUILD="${RELEASE_BUILD_DIR:-build}"
configure_release_tree "$RELEASE_BUILD"
cmake --build "$RELEASE_BUILD" -j "$JOBS" --target check_globals
# The session's threads (submit, stop and snapshots from several threads) under
# ThreadSanitizer, in a build of their own: any report fails the run. Only the three programs
# it runs are built, a few files to a unit, at -O0 with line tables: they compile in about
# three quarters of their -O1 time, and the run takes a few seconds longer.
TSAN_BUILD="${TSAN_BUILD_DIR:-build-tsan}"
cmake -S . -B "$TSAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZOTA_SANITIZE_THREAD=ON \
  -DZOTA_BENCH=OFF -DZOTA_TEST_BATCHES=ON "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O0 -g1" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O0 -g1"
python3 scripts/check_batches.py . "$TSAN_BUILD"
cmake --build "$TSAN_BUILD" -j "$JOBS" --target test_session_threads test_gui_threads test_gui_session_threads
TSAN_OPTIONS=halt_on_error=1:exitcode=66 "$TSAN_BUILD/tests/test_session_threads" --gtest_filter='SessionTest.*'
# And the GUI thread's hand-offs: the loop's stop requests and many rounds from two threads.
# (Qt itself is not built for the checker: tests/gui/tsan.supp leaves its allocations out.)
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1:exitcode=66:suppressions="$PWD/tests/gui/tsan.supp" \
  "$TSAN_BUILD/tests/test_gui_threads"
# And a real session's program running while graph windows repaint and the workspace lists
# refresh from their snapshots (the font libraries' own thread is left out there too).
QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1:exitcode=66:suppressions="$PWD/tests/gui/tsan.supp" \
  "$TSAN_BUILD/tests/test_gui_session_threads"
# Fuzz targets: built with clang in their own folder (only the targets, at -O1 with line
# tables, the floors a few files to a unit), then each run from a copy of its committed
# corpus, several at once; a crash fails the run.
FUZZ_BUILD="${FUZZ_BUILD_DIR:-build-fuzz}"
cmake -S . -B "$FUZZ_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -gline-tables-only" \
  -DZOTA_FUZZ=ON -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF -DZOTA_SANITIZE=OFF -DZOTA_GUI=OFF \
  -DZOTA_TEST_BATCHES=ON
python3 scripts/check_batches.py . "$FUZZ_BUILD"
cmake --build "$FUZZ_BUILD" -j "$JOBS" --target zota_fuzz_targets
sh tests/fuzz/run_fuzzers.sh "$FUZZ_BUILD/tests/fuzz"
