#!/bin/sh
# Installs what is missing, builds in Release and runs the example programs in batch mode,
# printing their listings.
set -e
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
. scripts/build-env.sh
configure_release_tree build
cmake --build build --target zotapro
# Each program runs from a copy of examples/, so its listing and what it writes (the graphs of
# timeseries.zpf among them) stay in build/examples.
rm -rf build/examples
cp -r examples build/examples
for program in build/examples/*.zpf; do
  name=$(basename "$program" .zpf)
  (cd build/examples && ../bin/zotapro RUN "$name.zpf" && cat "$name.lst")
done
