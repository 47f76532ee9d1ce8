#!/bin/sh
# 100 line graphs of a random walk of 10,000 points, each written as a PNG file and then as
# a PDF file, side by side in one run: GRAPH with GSAVE (zotapro, Release), R's png() and
# pdf() around plot(type = "l"), and gnuplot's pngcairo and pdfcairo terminals when gnuplot
# is installed. Every program draws the same data at 8 x 6 inches (768 x 576 pixels).
# Prints seconds and the size of the files written. Needs r-base-core (Debian), gnuplot
# optional; not part of the tests.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
build=build-bench-graphs
cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF >/dev/null
cmake --build $build --target zotapro -j3 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
Rscript -e 'set.seed(20261218); write.csv(data.frame(RW = cumsum(rnorm(10000))), "rw.csv", row.names = FALSE)' >/dev/null
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
seconds() { /usr/bin/time -f "%e" "$@" 2>&1 >/dev/null | tail -1; }
summary() { printf '%4d files, %9d bytes' "$(ls "$1" | wc -l)" "$(cat "$1"/* | wc -c)"; }

read_data='ALLOCATE 10000
OPEN DATA rw.csv
DATA(FORMAT=CSV,ORG=COLUMNS) / RW
'
printf '%s' "$read_data" > read.zpf
for format in PNG PDF; do
  lower=$(echo $format | tr A-Z a-z)
  printf '%sGSAVE(FORMAT=%s) "zota_%s/g*.%s"\nDO I=1,100\nGRAPH(WID=8,HEI=6)\n# RW\nEND DO\n' \
    "$read_data" $format $lower $lower > graphs_$lower.zpf
done
zota="$root/$build/bin/zotapro"
base=$(seconds "$zota" RUN read.zpf)
echo "zotapro GRAPH + GSAVE (seconds, less $base s reading the data):"
for f in png pdf; do
  mkdir -p zota_$f
  t=$(seconds "$zota" RUN graphs_$f.zpf)
  printf '  %-4s %7.2f  %s\n' $f "$(echo "$t - $base" | bc)" "$(summary zota_$f)"
done

echo "R png()/pdf() with plot(type = \"l\") (seconds):"
mkdir -p r_png r_pdf
Rscript -e 'x <- read.csv("rw.csv")$RW
  t <- system.time(for (i in 1:100) { png(sprintf("r_png/g%d.png", i), width = 768, height = 576)
    plot(x, type = "l"); dev.off() })
  cat(sprintf("  png  %7.2f\n", t[["elapsed"]]))
  t <- system.time(for (i in 1:100) { pdf(sprintf("r_pdf/g%d.pdf", i), width = 8, height = 6)
    plot(x, type = "l"); dev.off() })
  cat(sprintf("  pdf  %7.2f\n", t[["elapsed"]]))'
printf '  files: png %s; pdf %s\n' "$(summary r_png)" "$(summary r_pdf)"

if command -v gnuplot >/dev/null; then
  echo "gnuplot pngcairo/pdfcairo (seconds):"
  mkdir -p gp_png gp_pdf
  tail -n +2 rw.csv > rw.dat
  for f in png pdf; do
    : > plot_$f.gp
    for i in $(seq 1 100); do
      if [ $f = png ]; then
        echo "set terminal pngcairo size 768,576; set output 'gp_png/g$i.png'; plot 'rw.dat' with lines notitle" >> plot_$f.gp
      else
        echo "set terminal pdfcairo size 8in,6in; set output 'gp_pdf/g$i.pdf'; plot 'rw.dat' with lines notitle" >> plot_$f.gp
      fi
    done
    printf '  %-4s %7.2f  %s\n' $f "$(seconds gnuplot plot_$f.gp)" "$(summary gp_$f)"
  done
fi
rm -rf "$root/$build"
