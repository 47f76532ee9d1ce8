#!/bin/bash
# The grid view (bench_grid, offscreen) beside LibreOffice Calc on a private X server, in one
# run, over the same numbers: the first screen of a 10^6 x 4 table; paging through 10^5 rows;
# select all and copy of 10^5 x 4 cells. Calc's figures are taken from outside with xdotool:
# open = from the start to its window titled with the file; paging = PAGES Page Down keys and
# a copy sent at once, until the copy reaches the clipboard (the keys are handled in order, so
# all pages were processed); copy = Ctrl+A Ctrl+C until the whole text reaches the clipboard.
# Needs Xvfb, xdotool, xclip and soffice. Not part of the tests.
set -e
cd "$(dirname "$0")/.."
. bench/support/zotapro_timing.sh
. bench/support/desktop.bash
zota_build bench_grid
bench="$PWD/build-rel/bench/bench_grid"
zota_need Xvfb xdotool xclip soffice
work=$(mktemp -d)
calc="" xvfb=""
trap '[ -n "$calc" ] && kill -- -"$calc" 2>/dev/null; [ -n "$xvfb" ] && kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
zota_start_xvfb
python3 - "$work" <<'PY'
import sys
for rows, name in ((1000000, "big.csv"), (100000, "small.csv")):
    with open(sys.argv[1] + "/" + name, "w") as f:
        for r in range(rows):
            f.write("%.6f,%.6f,%.6f,%.6f\n" % (r * 0.25, r * 0.25 + 1, r * 0.25 + 2, r * 0.25 + 3))
PY
ms() { echo $(($(date +%s%N) / 1000000)); }
# calc_open FILE: Calc started on FILE in a process group of its own (its id in $calc); the ms
# to its window titled with the file in $calc_ms.
# Each start gets its own copy of the profile made by the first, so no start sees another's lock.
starts=0
calc_open() {
  starts=$((starts + 1))
  profile="$work/lo$starts"
  [ -d "$work/lo0" ] && cp -r "$work/lo0" "$profile"
  [ -d "$work/lo0" ] || profile="$work/lo0"
  start=$(ms)
  setsid soffice "-env:UserInstallation=file://$profile" --norestore --nologo --calc --infilter="CSV:44,34,76,1" "$work/$1" >/dev/null 2>&1 &
  calc=$!
  until xdotool search --onlyvisible --name "^$1" >/dev/null 2>&1; do
    kill -0 "$calc" 2>/dev/null || { echo "Calc ended before its window for $1 showed" >&2; exit 1; }
    sleep 0.005
  done
  calc_ms=$(( $(ms) - start ))
}
calc_close() {
  if [ -n "$calc" ]; then
    kill -- -"$calc" 2>/dev/null || true
    wait "$calc" 2>/dev/null || true
  fi
  calc=""
  # A Calc ended this way leaves its lock beside the file.
  rm -f "$work"/.~lock.*
  sleep 1
}
# until_copied: ms until the clipboard holds something else than the marker.
until_copied() {
  while [ "$(timeout 30 xclip -selection clipboard -o 2>/dev/null | head -c 6)" = "marker" ]; do sleep 0.01; done
}
# Calc's first start creates its profile: not counted.
calc_open small.csv
sleep 3
calc_close

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
ours_open=$("$bench" open 1000000 2>/dev/null)
calc_open big.csv
calc_open_ms=$calc_ms
calc_close

ours_page=$("$bench" page 100000 2>/dev/null)
calc_open small.csv
sleep 3
window=$(xdotool search --onlyvisible --name "^small.csv" | head -1)
pages=$(echo "$ours_page" | awk '{print $4}')
printf marker | xclip -selection clipboard -i
start=$(ms)
xdotool windowfocus "$window"
xdotool key --delay 0 --repeat "$pages" Next
xdotool key ctrl+c
until_copied
calc_page_ms=$(( $(ms) - start ))
calc_close

ours_copy=$("$bench" copy 100000 2>/dev/null)
calc_open small.csv
sleep 3
window=$(xdotool search --onlyvisible --name "^small.csv" | head -1)
printf marker | xclip -selection clipboard -i
start=$(ms)
xdotool windowfocus "$window"
xdotool key ctrl+a ctrl+c
until_copied
bytes=$(xclip -selection clipboard -o | wc -c)
calc_copy_ms=$(( $(ms) - start ))
calc_close

echo "first screen of 10^6 x 4:  zota ${ours_open}   |  Calc open ${calc_open_ms} ms"
echo "paging 10^5 rows:          zota ${ours_page}   |  Calc ${calc_page_ms} ms for ${pages} pages"
echo "select all + copy 10^5x4:  zota ${ours_copy}   |  Calc ${calc_copy_ms} ms (${bytes} bytes)"
