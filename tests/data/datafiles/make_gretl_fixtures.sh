#!/bin/sh
# Makes the fixtures of dated text files as other programs export them: gretl's own CSV of
# its quarterly sample greene5_1 (labels 1950Q1) and of the monthly airline series bjg
# (labels 1949M01), and the quarterly file again as R writes it with its dates as ISO days
# (1950-01-01); gretl's Grunfeld panel (200 rows, no dates) and the wives' ages of its mroz87
# (753 rows, whole years 30 to 60) as its CSVs. Needs gretl and R;
# run from this folder; the outputs are committed.
set -e
work=$(mktemp -d)
cat > "$work/export.inp" <<INP
open greene5_1.gdt
store "$work/greene5_1.csv"
open bjg.gdt
store "$work/bjg.csv"
open grunfeld.gdt
store "$work/grunfeld.csv" firm year invest value kstock
open mroz87.gdt
store "$work/mroz87_wa.csv" WA
INP
gretlcli -b "$work/export.inp" > /dev/null
cp "$work/greene5_1.csv" gretl_quarterly_labels.csv
cp "$work/bjg.csv" gretl_monthly_labels.csv
cp "$work/grunfeld.csv" gretl_grunfeld.csv
cp "$work/mroz87_wa.csv" gretl_mroz87_wa.csv
Rscript -e '
d <- read.csv("gretl_quarterly_labels.csv", check.names = FALSE)
d$obs <- seq(as.Date("1950-01-01"), by = "quarter", length.out = nrow(d))
write.csv(d, "r_quarterly_iso_dates.csv", row.names = FALSE)'
rm -r "$work"
