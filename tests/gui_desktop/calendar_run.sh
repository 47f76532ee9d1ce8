#!/bin/bash
# The calendar dialog from the data-file editor's menu, under a private X server: a native file
# written by a batch run opens from zotadata's command line; its first series selected, Series >
# Redate... shows "Calendar" on the series' annual calendar; a year typed into it and the
# Quarterly button clicked, OK dates the series anew; Ctrl+S saves, and a batch run then reads
# the series on its new dates. Screenshots go to the work folder.
# Usage: with_xvfb.sh calendar_run.sh ZOTADATA ZOTAPRO WORK
set -u
ZOTAPRO=$2
set -- "$1" "$3"
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
. "$(dirname "$0")/popups.sh"
cd "$WORK"
open_sales "$PROBE" "$ZOTAPRO"
choose alt+s d
DIALOG=$(wait_for_window '^Calendar$')
[ -n "$DIALOG" ] || fail "Series > Redate... showed no calendar dialog"
import -window root "$WORK/calendar_annual.png"
# The year field, then the Quarterly button, where the dialog lays them out.
xdotool mousemove --window "$DIALOG" 129 113 click --repeat 3 --delay 60 1
xdotool key ctrl+a
xdotool type --delay 30 1990
xdotool mousemove --window "$DIALOG" 183 60 click 1
import -window root "$WORK/calendar_quarterly.png"
xdotool key Return
wait_none '^Calendar$' 5 || fail "OK left the calendar dialog open"
import -window root "$WORK/redated.png"
xdotool windowfocus --sync "$DATA"
touch saved_after
xdotool key ctrl+s
# The save is done when the file is newer than the program that made it.
wait_written sales.zot saved_after 5
stop_zotapro
printf 'CALENDAR(Q) 1990:1\nALLOCATE 1991:4\nOPEN DATA sales.zot\nDATA(FORMAT=ZOTA) / SALES\nPRINT / SALES\n' > read.zpf
"$ZOTAPRO" RUN read.zpf >/dev/null 2>&1
grep -Eq '^ *1990:01 +10\.5' read.lst || fail "the saved series is not dated 1990:1 quarterly: $(cat read.lst)"
grep -Eq '^ *1990:04 +40\.5' read.lst || fail "the saved series' fourth entry is not 1990:4: $(cat read.lst)"
echo "PASS: calendar dialog from Series > Redate..., saved and read back"
