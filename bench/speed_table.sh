#!/bin/bash
# The speed table in one sitting: runs every row's side-by-side script against one Release
# zotapro, prints each script's whole output with the machine's load before and after it, each
# script's same-number check (and peak memory, where it gives it) gathered, then the table:
# workload, project, peers, best peer / project (above 1: the project is ahead), load before
# and after. A script that is absent, fails or prints no figure for a row is said so in its
# row, and the sitting goes on; a peer that is not installed is said by its script and left
# out of its row.
#
# Every script is run from a copy of bench/ and tests/ of the tree this file is in (or of
# BENCH_TREE), whose build-rel is the build measured: ZOTAPRO names its zotapro, in a Release
# build with the benchmarks on (the default), where the programs the rows need are brought up
# to date once, first; without ZOTAPRO this tree's build-rel is built. The scripts' own build
# and configure steps are then skipped, so every row times the same binaries. The scripts
# that take BENCH_CPUS / BENCH_CPU get the first core this script may use, so every side of a
# row runs pinned to one core, at one thread, except the reading rows at all the cores given.
# RUNS, if set, is every script's number of pairs. SPEED_TABLE_SCRIPTS, if set, names the
# scripts to run, the other rows made from the logs already in SPEED_TABLE_LOGS (set and
# empty: none run); the logs stay there (default a new folder, printed). Needs the scripts'
# peers (r-base-core, r-cran-tseries, r-cran-data.table, gretl, gnuplot; Debian); not part of
# the tests. Usage: bench/speed_table.sh
set -e
cd "$(dirname "$0")/.."
tree=${BENCH_TREE:-$(pwd)}
targets="zotapro bench_csv_read bench_kalman"
if [ -z "$ZOTAPRO" ]; then
  . bench/support/zotapro_timing.sh
  zota_build $targets
  ZOTAPRO="$(pwd)/build-rel/bin/zotapro"
fi
ZOTAPRO=$(readlink -f "$ZOTAPRO")
build=$(dirname "$(dirname "$ZOTAPRO")")
[ -f "$build/CMakeCache.txt" ] || { echo "no zotapro in a build tree at $ZOTAPRO"; exit 1; }
logs=${SPEED_TABLE_LOGS:-$(mktemp -d)}
mkdir -p "$logs"
nice -n 5 cmake --build "$build" --target $targets > "$logs/build.log" 2>&1 ||
  { echo "the build at $build does not build $targets: see $logs/build.log"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The copy the scripts run in: their build folders are the measured build.
mkdir -p "$scratch/tree" "$scratch/bin"
cp -r "$tree/bench" "$tree/tests" "$scratch/tree/"
ln -s "$build" "$scratch/tree/build-rel"
cat > "$scratch/bin/cmake" <<EOF
#!/bin/sh
# The measured build is used as it is: a new build folder is linked to it, nothing is built.
dir=
while [ \$# -gt 0 ]; do
  case \$1 in -B) dir=\$2; shift ;; -B*) dir=\${1#-B} ;; esac
  shift
done
[ -n "\$dir" ] && [ ! -e "\$dir" ] && ln -s "$build" "\$dir"
exit 0
EOF
chmod +x "$scratch/bin/cmake"
# Debian's programs first (python3 among them), whatever else the caller's PATH holds.
export PATH="$scratch/bin:/usr/bin:/bin:$PATH"
export BENCH_CPUS=${BENCH_CPUS:-$(taskset -pc $$ | sed 's/.*: //; s/[,-].*//')}
export BENCH_CPU=$BENCH_CPUS ZOTAPRO

load() { echo "$(cut -d' ' -f1-3 /proc/loadavg)"; }
# run SCRIPT: its output into its log and here, with the load before and after.
run() {
  local script=$1 log="$logs/${1%.sh}.log"
  echo
  echo "######## bench/$script"
  if [ ! -f "$scratch/tree/bench/$script" ]; then
    echo "absent" | tee "$log"
    return
  fi
  echo "load before: $(load)" | tee "$log"
  local status how=sh
  [ -x "$scratch/tree/bench/$script" ] && how=env
  set +e
  (cd "$scratch/tree" && timeout 3600 $how "bench/$script") 2>&1 | tee -a "$log"
  status=${PIPESTATUS[0]}
  set -e
  echo "load after:  $(load)" | tee -a "$log"
  [ "$status" = 0 ] || echo "the script stopped with status $status" | tee -a "$log"
}

echo "speed table: $(date -u '+%Y-%m-%d %H:%M UTC'), zotapro $ZOTAPRO, scripts of $tree" \
  "$(git -C "$tree" log -1 --format='at %h %cd' --date=iso 2>/dev/null)"
echo "machine: $(nproc --all) cores, this sitting on cores $(taskset -pc $$ | sed 's/.*: //')" \
  "($(nproc) for the all-core rows), each side of a row on core $BENCH_CPUS; load $(load)"
all_scripts="set_random_vs_peers.sh arima_vs_peers.sh dlm_filter_vs_r.sh garch_vs_peers.sh
  nlls_vs_peers.sh csv_vs_peers.sh spectrum_vs_r.sh graphs_vs_r.sh"
scripts=${SPEED_TABLE_SCRIPTS-$all_scripts}
for s in $scripts; do run "$s"; done

# paired LOG SECTION LABEL: a paired.py figure in ms ("-", then the net CPU ms, when below the
# noise) for the case
# LABEL, in the part of LOG after the first line matching SECTION (every line when empty).
paired() {
  [ -f "$1" ] || return 0
  SEC=$2 LABEL=$3 awk '
    BEGIN { sec = ENVIRON["SEC"]; label = ENVIRON["LABEL"] }
    sec == "" || $0 ~ sec { on = 1 }
    on && index($0, label) == 1 {
      rest = substr($0, length(label) + 1)
      if (rest !~ /^ +(net|whole run) /) next
      if (rest ~ /below the noise/) {  # with its net CPU time, where paired.py gives it
        print match(rest, /CPU [0-9.]+ ms/) ? "-" substr(rest, RSTART + 4, RLENGTH - 7) : "-"
        exit
      }
      if (match(rest, /[0-9.]+ ms/)) { print substr(rest, RSTART, RLENGTH - 3) + 0; exit }
    }' "$1"
}
# headed LOG SIDE KEY [SCALE]: the first number after KEY on an indented line under a heading
# line that starts with SIDE, times SCALE (1000 for seconds).
headed() {
  [ -f "$1" ] || return 0
  SIDE=$2 KEY=$3 SCALE=${4:-1} awk '
    BEGIN { side = ENVIRON["SIDE"]; key = ENVIRON["KEY"]; scale = ENVIRON["SCALE"] }
    /^[^ ]/ { under = index($0, side) == 1; next }
    under && match($0, key) {
      n = split(substr($0, RSTART + RLENGTH), f, " ")
      for (i = 1; i <= n; i++) {
        if (f[i] ~ /^[0-9.]+$/) { print f[i] * scale; exit }
        if (f[i] ~ /^>[0-9.]+$/) { print ">" substr(f[i], 2) * scale; exit }  # stopped at a limit
      }
    }' "$1"
}
# loadline LOG: the load before and after a script.
loadline() { echo "$(sed -n 's/^load before: //p' "$1" | head -n 1) / $(sed -n 's/^load after:  //p' "$1" | tail -n 1)"; }

table="$logs/table.md"
ms() { awk -v a="$1" 'BEGIN { printf(a < 10 ? "%.2f ms" : a < 100 ? "%.1f ms" : "%.0f ms", a) }'; }
row() {  # workload, project ms, log, then peer name and ms pairs
  local work=$1 ours=$2 log=$3 best="" bestname="" text="" name ms
  shift 3
  while [ $# -ge 2 ]; do
    name=$1 ms=$2
    shift 2
    if [ -z "$ms" ]; then text="$text${text:+, }$name: no figure"; continue; fi
    case $ms in
      -) text="$text${text:+, }$name: below the noise"; continue ;;
      -*) text="$text${text:+, }$name: below the noise (CPU $(ms "${ms#-}"))"; continue ;;
      '>'*) text="$text${text:+, }$name over $(ms "${ms#>}") (stopped)"; continue ;;
    esac
    text="$text${text:+, }$name $(ms "$ms")"
    if [ -z "$best" ] || awk -v a="$ms" -v b="$best" 'BEGIN { exit !(a < b) }'; then
      best=$ms bestname=$name
    fi
  done
  local ratio="-"
  if [ ! -f "$log" ]; then
    ours="not run"
  elif grep -qx absent "$log"; then
    ours="script absent"
  elif [ -z "$ours" ]; then
    ours="no figure (see the log)"
  elif [ "$ours" = - ]; then
    ours="below the noise"
  elif [ "${ours#-}" != "$ours" ]; then
    ours="below the noise (CPU $(ms "${ours#-}"))"
  else
    [ -n "$best" ] && ratio=$(awk -v a="$best" -v b="$ours" 'BEGIN { printf "%.2f", a / b }')
    ours=$(ms "$ours")
  fi
  [ -n "$text" ] || text="no peer ran"
  printf '| %s | %s | %s | %s | %s |\n' "$work" "$ours" "$text" "$ratio" \
    "$([ -f "$log" ] && loadline "$log")" >> "$table"
}
per_fit() {  # a figure for 200 fits made one fit's (a CPU time below the noise too)
  case $1 in
    ""|-) echo "$1" ;;
    -*) awk -v a="${1#-}" 'BEGIN { print "-" a / 200 }' ;;
    *) awk -v a="$1" 'BEGIN { print a / 200 }' ;;
  esac
}

: > "$table"
echo "| workload | project | peers | best peer / project | load before / after |" >> "$table"
echo "|---|---|---|---|---|" >> "$table"
L="$logs/set_random_vs_peers.log"
for kind in RAN UNIFORM; do
  what="SET X = %RAN(1.0), 10 series of 10^6"
  [ $kind = UNIFORM ] && what="SET X = %UNIFORM(0,1), the same"
  row "$what" "$(paired "$L" "%$kind" zotapro)" "$L" \
    "gretl (1 core)" "$(paired "$L" "%$kind" "gretl (1 core)")" R "$(paired "$L" "%$kind" R)"
done
L="$logs/arima_vs_peers.log"
row "BOXJENK exact ML, airline model, AirPassengers, per fit" \
  "$(per_fit "$(paired "$L" "air passengers" zotapro)")" "$L" \
  gretl "$(per_fit "$(paired "$L" "air passengers" gretl)")" \
  "R arima" "$(per_fit "$(paired "$L" "air passengers" "R arima")")"
row "the same on 2x10^4 months" "$(paired "$L" "20,000 months, exact" zotapro)" "$L" \
  gretl "$(paired "$L" "20,000 months, exact" gretl)" "R arima" "$(paired "$L" "20,000 months, exact" "R arima")"
row "the same by conditional least squares" "$(paired "$L" "conditional" zotapro)" "$L" \
  gretl "$(paired "$L" "conditional" gretl)" "R arima" "$(paired "$L" "conditional" "R arima")"
L="$logs/dlm_filter_vs_r.log"
row "Kalman filter, local level 10^6 with the state series" \
  "$(paired "$L" "^filter" "zotapro DLM filter")" "$L" "R KalmanRun" "$(paired "$L" "^filter" "R KalmanRun")"
row "Kalman smoother, the same" "$(paired "$L" "^smooth" "zotapro DLM smooth")" "$L" \
  "R KalmanSmooth" "$(paired "$L" "^smooth" "R KalmanSmooth")"
L="$logs/garch_vs_peers.log"
row "GARCH(1,1), 10^5, defaults" "$(paired "$L" "" "zotapro GARCH")" "$L" \
  tseries "$(paired "$L" "" "R tseries::garch")" "gretl (1 core)" "$(paired "$L" "" "gretl garch")"
row "the same with ANA" "$(paired "$L" "" "zotapro GARCH, ANA")" "$L" \
  tseries "$(paired "$L" "" "R tseries::garch")" "gretl (1 core)" "$(paired "$L" "" "gretl garch")"
L="$logs/nlls_vs_peers.log"
row "NLLS y = b1 + b2*exp(b3*x), 10^6" "$(paired "$L" "b2\\*exp" "zotapro NLLS")" "$L" \
  "gretl (1 core)" "$(paired "$L" "b2\\*exp" "gretl nls (1 core)")" R "$(paired "$L" "b2\\*exp" "R nls")"
row "NLLS y = b1*(1-exp(-b2*x)) + b3*x, 10^6" "$(paired "$L" "1-exp" "zotapro NLLS")" "$L" \
  "gretl (1 core)" "$(paired "$L" "1-exp" "gretl nls (1 core)")" R "$(paired "$L" "1-exp" "R nls")"
L="$logs/csv_vs_peers.log"
all=$(env -u OMP_NUM_THREADS -u OMP_THREAD_LIMIT nproc)
# On one core the all-thread row is the one-thread row.
threads=1
[ "$all" = 1 ] || threads="1 $all"
for t in $threads; do
  row "CSV 10^6 x 10, reading, $t thread(s)" "$(paired "$L" "^reading, $t thread" "zotapro DATA")" "$L" \
    fread "$(paired "$L" "^reading, $t thread" "R fread")"
done
L="$logs/spectrum_vs_r.log"
# The tapered periodogram smoothed by a window is set beside R's, which computes the same;
# gretl's pergm is the raw periodogram, set beside ours.
key='^ +periodogram (10\^6\+3|1000003)'
row "periodogram of 10^6+3 entries (a prime length): taper, transform, window of 21" \
  "$( (paired "$L" "$key" zotapro; headed "$L" zotapro "$key") | head -n 1)" "$L" \
  R "$( (paired "$L" "$key" R; headed "$L" R "$key") | head -n 1)"
key='^ +raw periodogram (10\^6\+3|1000003)'
row "raw periodogram of 10^6+3 entries (no taper, no window)" \
  "$( (paired "$L" "$key" zotapro; headed "$L" zotapro "$key") | head -n 1)" "$L" \
  gretl "$( (paired "$L" "$key" gretl; headed "$L" gretl "$key") | head -n 1)"
L="$logs/graphs_vs_r.log"
row "100 PNG graphs of 10^4 points" "$(headed "$L" zotapro '^ +png ' 1000)" "$L" \
  gnuplot "$(headed "$L" gnuplot '^ +png ' 1000)" R "$(headed "$L" R '^ +png ' 1000)"

echo
echo "######## each script's same-number check and peak memory (as it printed them)"
for s in $all_scripts; do
  [ -f "$logs/${s%.sh}.log" ] || continue
  echo "bench/$s:"
  # The check's lines, each under its part's title, and the peak memory where a script gives it.
  awk '/^[^ ]/ && /same-number|same numbers/ { on = 1; if (head) print head; print; next }
    /^== / { head = $0 }
    /^peak memory/ { memory = 1; print; next }
    memory && /^ / { print; next }
    { memory = 0 }
    on && /^(load|on core|peak|reading|[a-z]+, net|[A-Za-z]+ \(ms\))/ { on = 0 }
    on || /last state|reads back/' "$logs/${s%.sh}.log" | sed 's/^/  /'
done

echo
echo "######## the table (figures net of start-up and reading; whole processes; each log in $logs)"
cat "$table"
