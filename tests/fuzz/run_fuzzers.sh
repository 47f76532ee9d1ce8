#!/bin/sh
# Runs every fuzz target of a build folder from a copy of its committed corpus, several at
# once, and fails on the first crash, with that target's output. The run takes two minutes
# (each target up to 40 seconds where the cores allow, never under 10 s). At most five run at
# once: each may take up to 4 GB before libFuzzer stops it.
# Usage: run_fuzzers.sh FOLDER_OF_TARGETS
set -eu
here=$(cd "$(dirname "$0")" && pwd)
targets=$(find "$1" -maxdepth 1 -name 'fuzz_*' -type f -perm -u+x | sort)
count=$(printf '%s\n' "$targets" | grep -c . || true)
[ "$count" -gt 0 ] || { echo "fuzz: no target in $1"; exit 1; }
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -le 5 ] || jobs=5
seconds=$(( 120 * jobs / count ))
[ "$seconds" -le 40 ] || seconds=40
[ "$seconds" -ge 10 ] || seconds=10
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
status=0
printf '%s\n' "$targets" | xargs -P "$jobs" -I '{}' sh -c '
  fuzzer=$1; seconds=$2; here=$3; logs=$4
  name=${fuzzer##*/fuzz_}
  work=$(mktemp -d)
  if [ -d "$here/corpus_$name" ]; then cp -r "$here/corpus_$name/." "$work/"; fi
  if "$fuzzer" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=0 "$work" \
      >"$logs/$name.log" 2>&1; then
    rm -rf "$work"; echo "fuzz: $name ran $seconds seconds"
  else
    rm -rf "$work"; echo "fuzz: $name FAILED"; cat "$logs/$name.log"; exit 255
  fi' _ '{}' "$seconds" "$here" "$logs" || status=1
[ "$status" -eq 0 ] || { echo "fuzz: a target crashed"; exit 1; }
echo "fuzz: $count targets ran $seconds seconds each from their corpus without a crash"
