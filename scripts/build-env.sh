# What the build scripts share, sourced from the source folder. The compiler cache takes its
# paths relative to here, so a fresh clone in another folder still hits it; it is large enough
# for every tree the tests build (the default 5 GB would evict the first trees' objects before
# the next run reaches them).
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
export CCACHE_BASEDIR="$PWD"
export CCACHE_NOHASHDIR=1
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-30G}"
# Parallel jobs: one a core, for the builds, ctest and the fuzz targets alike.
JOBS="${JOBS:-$(nproc)}"
# The README's Release tree, configured one way wherever a script needs it (the examples' run
# and the globals check): other options there would rebuild it whole.
configure_release_tree() {
  cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF
}
