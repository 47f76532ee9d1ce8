# What the scripts that end the program or read its data files share, sourced after
# probe_env.sh: a data file made by a batch run, and the wait for the program to end.

PROGRAM_END_SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# make_longley_zot: longley.zot (GNP, annual from 1947) in the work folder, written by a batch
# COPY from the examples' CSV.
make_longley_zot() {
  cp "$PROGRAM_END_SOURCE/examples/data/longley.csv" "$WORK/"
  printf 'CALENDAR(A) 1947\nOPEN DATA longley.csv\nDATA(FORMAT=CSV,ORG=COL) 1947:1 1962:1\nOPEN COPY longley.zot\nCOPY(FORMAT=ZOTA) / GNP\nCLOSE COPY\n' > "$WORK/make.zpf"
  (cd "$WORK" && "$PROBE" RUN make.zpf >/dev/null 2>&1) || fail "the batch run made no data file"
}

# wait_for_end SHOT [TENTHS]: waits up to TENTHS tenths of a second (50) for the program to
# end and sets STATUS to its exit status; when it is still running, a screenshot SHOT.png
# goes to the work folder and the status is 1.
wait_for_end() {
  for _ in $(seq "${2:-50}"); do kill -0 $APP 2>/dev/null || break; sleep 0.1; done
  if kill -0 $APP 2>/dev/null; then
    import -window root "$WORK/$1.png"
    return 1
  fi
  wait $APP
  STATUS=$?
  APP=
}
