#!/bin/sh
# 100 line graphs of a random walk of 10,000 points, each written as a PNG file and then as
# a PDF file, and one graph of 1,000,000 points as a PNG file, side by side in one run, at one
# thread: GRAPH with GSAVE (zotapro, Release), R's png() and pdf() around plot(type = "l"),
# and gnuplot's pngcairo and pdfcairo terminals when gnuplot is installed. Every program draws
# the same data at 8 x 6 inches (768 x 576 pixels). Prints wall-clock and CPU seconds, the
# largest resident memory of the one-graph runs and the size of the files written. zotapro
# writes every file through its safe write, which syncs it to disk; the others do not sync.
# Needs r-base-core (Debian), gnuplot optional; not part of the tests.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
. bench/support/zotapro_timing.sh
zota_build zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export ZOTA_THREADS=1 OMP_NUM_THREADS=1 OPENBLAS_NUM_THREADS=1
Rscript -e 'set.seed(20261218); write.csv(data.frame(RW = cumsum(rnorm(10000))), "rw.csv", row.names = FALSE)
  write.csv(data.frame(RW = cumsum(rnorm(1000000))), "rw6.csv", row.names = FALSE)' >/dev/null
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
# wall seconds, CPU seconds (user + system), largest resident set in MB
measure() { /usr/bin/time -f "%e %U %S %M" "$@" 2>&1 >/dev/null | tail -1 |
  awk '{printf "%7.2f %7.2f %6.0f", $1, $2 + $3, $4 / 1024}'; }
summary() { printf '%4d files, %9d bytes' "$(ls "$1" | wc -l)" "$(cat "$1"/* | wc -c)"; }
less() { echo "$1 $2" | awk '{printf "%7.2f %7.2f", $1 - $3, $2 - $4}'; }

read_data() { printf 'ALLOCATE %s\nOPEN DATA %s\nDATA(FORMAT=CSV,ORG=COLUMNS) / RW\n' "$1" "$2"; }
read_data 10000 rw.csv > read.zpf
read_data 1000000 rw6.csv > read6.zpf
for format in PNG PDF; do
  lower=$(echo $format | tr A-Z a-z)
  { read_data 10000 rw.csv
    printf 'GSAVE(FORMAT=%s) "zota_%s/g*.%s"\nDO I=1,100\nGRAPH(WID=8,HEI=6)\n# RW\nEND DO\n' $format $lower $lower
  } > graphs_$lower.zpf
done
{ read_data 1000000 rw6.csv; printf 'GSAVE(FORMAT=PNG) "big.png"\nGRAPH(WID=8,HEI=6)\n# RW\n'; } > big.zpf
zota="$root/build-rel/bin/zotapro"
base=$(measure "$zota" RUN read.zpf | awk '{print $1, $2}')
echo "zotapro GRAPH + GSAVE (wall and CPU seconds, less $base s reading the data):"
for f in png pdf; do
  mkdir -p zota_$f
  t=$(measure "$zota" RUN graphs_$f.zpf | awk '{print $1, $2}')
  printf '  %-4s %s  %s\n' $f "$(less "$t" "$base")" "$(summary zota_$f)"
done
# The files read back: every chunk's check sum, and the pixels' rows inflated to their size.
python3 - zota_png/g1.png zota_png/g100.png <<'PY'
import struct, sys, zlib
for path in sys.argv[1:]:
    data, at, idat, size = open(path, "rb").read(), 8, b"", None
    while at < len(data):
        (n,) = struct.unpack(">I", data[at:at + 4])
        kind, body = data[at + 4:at + 8], data[at + 8:at + 8 + n]
        assert zlib.crc32(kind + body) == struct.unpack(">I", data[at + 8 + n:at + 12 + n])[0], path
        size = struct.unpack(">II", body[:8]) if kind == b"IHDR" else size
        idat += body if kind == b"IDAT" else b""
        at += 12 + n
    assert len(zlib.decompress(idat)) == size[1] * (1 + 3 * size[0]), path
    print("  %s reads back: %d x %d" % (path, size[0], size[1]))
PY
base6=$(measure "$zota" RUN read6.zpf | awk '{print $1, $2}')
t=$(measure "$zota" RUN big.zpf)
printf '  10^6 points png %s  (%s MB; less %s s reading the data)\n' \
  "$(less "$(echo $t | awk '{print $1, $2}')" "$base6")" "$(echo $t | awk '{print $3}')" "$base6"

echo "R png()/pdf() with plot(type = \"l\") (elapsed seconds, inside R):"
mkdir -p r_png r_pdf
Rscript -e 'x <- read.csv("rw.csv")$RW
  t <- system.time(for (i in 1:100) { png(sprintf("r_png/g%d.png", i), width = 768, height = 576)
    plot(x, type = "l"); dev.off() })
  cat(sprintf("  png  %7.2f\n", t[["elapsed"]]))
  t <- system.time(for (i in 1:100) { pdf(sprintf("r_pdf/g%d.pdf", i), width = 8, height = 6)
    plot(x, type = "l"); dev.off() })
  cat(sprintf("  pdf  %7.2f\n", t[["elapsed"]]))
  x <- read.csv("rw6.csv")$RW
  t <- system.time({ png("r_big.png", width = 768, height = 576); plot(x, type = "l"); dev.off() })
  cat(sprintf("  10^6 points png %7.2f\n", t[["elapsed"]]))'
printf '  files: png %s; pdf %s\n' "$(summary r_png)" "$(summary r_pdf)"
printf 'x <- read.csv("rw6.csv")$RW; png("r_big.png", width = 768, height = 576); plot(x, type = "l"); invisible(dev.off())\n' > big.R
printf '  10^6 points png, whole run with reading: %s (wall, CPU, MB)\n' "$(measure Rscript big.R)"

if command -v gnuplot >/dev/null; then
  echo "gnuplot pngcairo/pdfcairo (wall and CPU seconds):"
  mkdir -p gp_png gp_pdf
  tail -n +2 rw.csv > rw.dat
  tail -n +2 rw6.csv > rw6.dat
  for f in png pdf; do
    : > plot_$f.gp
    for i in $(seq 1 100); do
      if [ $f = png ]; then
        echo "set terminal pngcairo size 768,576; set output 'gp_png/g$i.png'; plot 'rw.dat' with lines notitle" >> plot_$f.gp
      else
        echo "set terminal pdfcairo size 8in,6in; set output 'gp_pdf/g$i.pdf'; plot 'rw.dat' with lines notitle" >> plot_$f.gp
      fi
    done
    t=$(measure gnuplot plot_$f.gp)
    printf '  %-4s %s  %s\n' $f "$(echo $t | awk '{printf "%7.2f %7.2f", $1, $2}')" "$(summary gp_$f)"
  done
  echo "set terminal pngcairo size 768,576; set output 'gp_big.png'; plot 'rw6.dat' with lines notitle" > big.gp
  printf '  10^6 points png %s (wall, CPU, MB, reading included)\n' "$(measure gnuplot big.gp)"
fi
