#!/bin/sh
# The native data file beside gretl's binary .gdtb, two ways.
# 1. Storing and reopening 1,000 series of 1,000 values: our native data file
#    (bench_data_file_edit: store, save with the flush, reopen, read every series) and gretl
#    storing the same amount as .gdtb and opening it again (gretl's own stopwatch).
# 2. 10^6 rows by 10 series (80 MB of values), whole runs: DATA(FORMAT=ZOTA) of a file COPY
#    wrote against gretl's open of the same values as .gdtb, and COPY(FORMAT=ZOTA) against
#    gretl's store, each replacing the file its last run wrote. Our safe write syncs the new
#    file to disk before it takes the old one's place, and gretl's store does not; so the
#    writes are timed on disk and again in memory (/dev/shm, where a sync costs nothing and
#    no disk is waited for), which gives the sync's share. Each figure is paired
#    (bench/support/paired.py: RUNS runs, with and without the work, order alternating), both
#    sides pinned to one core; peak memory is GNU time's maximum resident size; both sides
#    print the same sums and values of the data they read, which are checked.
# Builds the benchmark and zotapro in Release first. Needs gretl (Debian); not part of the
# tests.
# Usage: bench/data_file_vs_gretl.sh [runs]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-7}
. bench/support/zotapro_timing.sh
zota_build bench_data_file_edit zotapro
root=$(pwd)
echo "zota native data file (median of 5):"
./build-rel/bench/bench_data_file_edit --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep -E "median"
command -v gretlcli >/dev/null 2>&1 || { echo "gretlcli not found: no side by side"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat > "$work/gdtb.inp" <<INP
nulldata 1000 --preserve
set seed 1
loop i=1..1000 --quiet
  series S\$i = normal()
endloop
set stopwatch
store "$work/bench.gdtb"
printf "STORE %.1f\n", 1000 * \$stopwatch
open "$work/bench.gdtb" --quiet
printf "OPEN %.1f\n", 1000 * \$stopwatch
INP
echo "gretl .gdtb (median of 3):"
for k in 1 2 3; do gretlcli -b "$work/gdtb.inp" 2>/dev/null | grep -E "^(STORE|OPEN)"; done |
  sort -k1,1 -k2n | awk '{v[$1]=v[$1]" "$2} END {for (k in v) {split(v[k],a," "); print "  " k " " a[2] " ms"}}'

# 2. The large file. The values are made once by zotapro and handed to gretl through a CSV.
zotapro="$root/build-rel/bin/zotapro"
pin=$(zota_pin)
cd "$work"
list="X1 X2 X3 X4 X5 X6 X7 X8 X9 X10"
{
  echo "ALLOCATE 1000000"
  echo "SEED 7"
  for s in $list; do echo "SET $s = %ran(1.0)"; done
  echo "OPEN COPY big.zot"
  echo "COPY(FORMAT=ZOTA) 1 1000000 $list"
  echo "CLOSE COPY"
  echo "OPEN COPY big.csv"
  echo "COPY(FORMAT=CSV,ORG=COL) 1 1000000 $list"
  echo "CLOSE COPY"
} > make.zpf
"$zotapro" RUN make.zpf >/dev/null
printf 'open %s/big.csv --quiet\nstore %s/big.gdtb\n' "$work" "$work" > make.inp
gretlcli -b make.inp >/dev/null 2>&1
read_zpf() { printf 'ALLOCATE 1000000\nOPEN DATA big.zot\nDATA(FORMAT=ZOTA) 1 1000000\n'; }
read_zpf > read.zpf
printf 'ALLOCATE 1000000\n' > none.zpf
copy_zpf() { read_zpf; printf 'OPEN COPY out.zot\nCOPY(FORMAT=ZOTA) 1 1000000 %s\nCLOSE COPY\n' "$list"; }
copy_zpf > copy.zpf
{ read_zpf; printf 'SSTATS 1 1000000 X1>>S1 X10>>S10\nDISPLAY *.######### S1 S10 X1(1) X10(1000000)\n'; } > check.zpf
printf 'open %s/big.gdtb --quiet\n' "$work" > read.inp
printf 'nulldata 10\n' > none.inp
printf 'open %s/big.gdtb --quiet\nstore %s/out.gdtb\n' "$work" "$work" > store.inp
printf 'open %s/big.gdtb --quiet\nprintf "%%.9f %%.9f %%.9f %%.9f\\n", sum(X1), sum(X10), X1[1], X10[1000000]\n' "$work" > check.inp
"$zotapro" RUN check.zpf >/dev/null
ours=$(tail -n 1 check.lst)
theirs=$(gretlcli -b check.inp 2>/dev/null | grep -E '^-?[0-9]' | tail -n 1)
echo "the values read: zotapro $ours; gretl $theirs"
[ "$ours" = "$theirs" ] || { echo "the two sides read different values"; exit 1; }
peak() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1; }
echo "peak memory (MB, whole process; 80 MB of values): DATA $(($(peak $pin "$zotapro" RUN read.zpf) / 1024))," \
  "COPY $(($(peak $pin "$zotapro" RUN copy.zpf) / 1024)); gretl open $(($(peak $pin gretlcli -b read.inp) / 1024))," \
  "store $(($(peak $pin gretlcli -b store.inp) / 1024))"
echo "10^6 x 10, read, $pin:"
python3 "$root/bench/support/paired.py" "$RUNS" \
  "zotapro DATA(FORMAT=ZOTA)|$pin $zotapro RUN read.zpf|$pin $zotapro RUN none.zpf" \
  "gretl open .gdtb|$pin gretlcli -b read.inp|$pin gretlcli -b none.inp"
# write FOLDER: COPY and store into FOLDER, from files there.
write() {
  [ "$1" = "$work" ] || cp big.zot big.gdtb "$1"/
  (cd "$1" &&
    copy_zpf > copy.zpf &&
    read_zpf > read.zpf &&
    printf 'open %s/big.gdtb --quiet\n' "$1" > read.inp &&
    printf 'open %s/big.gdtb --quiet\nstore %s/out.gdtb\n' "$1" "$1" > store.inp &&
    python3 "$root/bench/support/paired.py" "$RUNS" \
      "zotapro COPY(FORMAT=ZOTA)|$pin $zotapro RUN copy.zpf|$pin $zotapro RUN read.zpf" \
      "gretl store .gdtb|$pin gretlcli -b store.inp|$pin gretlcli -b read.inp")
}
echo "10^6 x 10, write on disk ($work), $pin:"
write "$work"
if [ -d /dev/shm ] && memory=$(mktemp -d -p /dev/shm 2>/dev/null); then
  trap 'rm -rf "$work" "$memory"' EXIT
  echo "10^6 x 10, write in memory ($memory: no sync, no disk), $pin:"
  write "$memory"
fi
