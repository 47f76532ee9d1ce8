#!/bin/sh
# 10^5 listing lines printed to PDF by the desktop's printer (bench_print_pdf: paging,
# footers, replay) beside LibreOffice's headless conversion of the same text to PDF, in one
# run. Only LibreOffice's Calc is installed here, so it converts the text as a one-column
# sheet (listing.csv: the lines hold no commas). Page counts are printed with the times.
# Builds in Release first; not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
zota_build bench_print_pdf
bench="$(pwd)/build-rel/bench/bench_print_pdf"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
python3 - listing.txt <<'PY'
import sys
with open(sys.argv[1], "w") as f:
    for i in range(1, 100001):
        f.write("%6d  X%-8d %14.6f %14.6f %14.6f\n" % (i, i % 97, i * 0.5, i / 7.0, (i % 13) * 1.25))
PY
ours=$("$bench" listing.txt ours.pdf)
cp listing.txt listing.csv
start=$(date +%s%N)
soffice --headless -env:UserInstallation="file://$work/lo" --convert-to pdf:calc_pdf_Export \
  --outdir "$work/lo_out" "$work/listing.csv" >/dev/null 2>&1
lo=$(( ($(date +%s%N) - start) / 1000000 ))
echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "zota print to PDF:      ${ours} ms, $(pdfinfo ours.pdf | awk '/^Pages/ {print $2}') pages"
echo "LibreOffice to PDF:     ${lo} ms, $(pdfinfo lo_out/listing.pdf | awk '/^Pages/ {print $2}') pages"
