#!/bin/bash
# The online windows of the desktop program against the local TLS server, each reached from
# its menu as a user reaches it:
# - Data > FRED Sources...: "FRED - Data Sources"; Return on a source opens its releases,
#   Return on a release its series window; the key shows in no title;
# - Help > Update Procedures...: the offered procedures listed; Download with both selected
#   leaves the unchanged one's file as it was (same inode, same time) and replaces the
#   changed one whole;
# - Data > OECD Download...: a folder that does not exist is refused with an alert; the work
#   folder taken, the download writes its data files there, read back in batch.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh online_windows_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
. "$(dirname "$0")/tls_server.sh"
FIXTURES="$(cd "$(dirname "$0")/../online/fixtures" && pwd)"
KEY=Zk3yOnlineE2e9
SITE="$WORK/site"
PROCS="$WORK/procs"
OECD="$WORK/oecd"
mkdir -p "$SITE" "$PROCS" "$OECD" "$XDG_CONFIG_HOME/zota"

# FRED: one source, one release, one series.
cat > "$SITE/sources.xml" <<'XML'
<sources>
  <source id="1" name="Board of Governors of the Federal Reserve System"/>
</sources>
XML
cat > "$SITE/releases.xml" <<'XML'
<releases>
  <release id="13" name="G.17 Industrial Production and Capacity Utilization"/>
</releases>
XML
cat > "$SITE/release_series.xml" <<'XML'
<seriess>
  <series id="INDPRO" title="Industrial Production Index" observation_start="2000-01-01" observation_end="2003-01-01" frequency_short="A"/>
</seriess>
XML

# The procedure updater: two procedures offered; one the folder already holds as it is, the
# other an older copy.
printf 'PROCEDURE SAME\nDISPLAY "same"\nEND\n' > "$SITE/same.src"
printf 'PROCEDURE CHANGED\nDISPLAY "new version"\nEND\n' > "$SITE/changed.src"
cp "$SITE/same.src" "$PROCS/same.src"
printf 'PROCEDURE CHANGED\nDISPLAY "old version"\nEND\n' > "$PROCS/changed.src"
touch -d '2001-02-03 04:05:06' "$PROCS/same.src" "$PROCS/changed.src"

# The OECD download: a mapping workbook of one row over one dataflow, its reply and codelist.
python3 - "$SITE/mapping.xlsx" <<'PY'
import sys, zipfile
rows = [["test mapping"],
        ["stem", "suffix", "description", "dataflow", "agency", "MEASURE", "ADJUSTMENT"],
        ["PRD", "NSA", "production", "FLOW_A@DF", "AG.ONE", "PRD", "N"]]
cells = ""
for r, row in enumerate(rows, 1):
    cells += '<row r="%d">' % r
    for c, text in enumerate(row):
        cells += '<c r="%s%d" t="inlineStr"><is><t>%s</t></is></c>' % (chr(65 + c), r, text)
    cells += "</row>"
with zipfile.ZipFile(sys.argv[1], "w") as z:
    z.writestr("xl/workbook.xml", '<workbook><sheets><sheet name="M" sheetId="1" r:id="rId1"/></sheets></workbook>')
    z.writestr("xl/_rels/workbook.xml.rels", '<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
    z.writestr("xl/worksheets/sheet1.xml", "<worksheet><sheetData>" + cells + "</sheetData></worksheet>")
PY
cp "$FIXTURES/oecd/flow_a.xml" "$FIXTURES/oecd/codelist_a.xml" "$SITE/"

cat > "$SITE/routes.txt" <<'ROUTES'
/fred/sources 200 sources.xml
/fred/source/releases?source_id=1 200 releases.xml
/fred/release/series?release_id=13 200 release_series.xml
/cgi-bin/procupdater.cgi?Version=1110 200 update.xml
/same.src 200 same.src
/changed.src 200 changed.src
/downloads/data/oecd/MEI_cube_mapping.xlsx 200 mapping.xlsx
/public/rest/data/AG.ONE,FLOW_A@DF,/........./?startPeriod=1960 200 flow_a.xml
/downloads/data/oecd/FLOW_A@DF.xml 200 codelist_a.xml
ROUTES
start_tls_server
# The update list names the server's port, known once it runs (a file is read when asked for).
HOSTPORT="127.0.0.1:$PORT"
cat > "$SITE/update.xml" <<XML
<Root>
  <Ignored><Procedure>TRUE</Procedure><Short>ignored.src</Short><Long>$HOSTPORT/ignored.src</Long></Ignored>
  <File><Procedure>TRUE</Procedure><Short>same.src</Short><Long>$HOSTPORT/same.src</Long><Description>Unchanged since the last update</Description></File>
  <File><Procedure>TRUE</Procedure><Short>changed.src</Short><Long>$HOSTPORT/changed.src</Long><Description>A new version</Description></File>
  <File><Procedure>true</Procedure><Short>lower.src</Short><Long>$HOSTPORT/lower.src</Long></File>
</Root>
XML

BASE="https://$HOSTPORT"
start_zotapro "FRED=$KEY\nFREDBASE=$BASE\nCAFILE=$SITE/server.pem\nPROCUPDATEURL=$BASE\nSEARCH=$PROCS\nOECDBASE=$BASE\nDOWNLOADBASE=$BASE\n"

# --- FRED by source: sources, a source's releases, a release's series.
choose alt+d o
front '^FRED - Data Sources$' "Data > FRED Sources... opened no FRED - Data Sources window: $(tail -3 "$SITE/log" 2>/dev/null)" fred_sources 20
SOURCES=$FRONT
xdotool key Return
front '^FRED - Releases from Board of Governors of the Federal Reserve System$' "Return on a source opened no releases window" fred_releases 20
RELEASES=$FRONT
xdotool key Return
front '^FRED - Series from G\.17 Industrial Production and Capacity Utilization$' "Return on a release opened no series window" fred_release_series 20
SERIES=$FRONT
[ -z "$(xdotool search --name "$KEY" 2>/dev/null)" ] || fail "a window title holds the key"
grep -q "$KEY" "$WORK/zotapro.log" && fail "the program's output holds the key"
for w in "$SERIES" "$RELEASES" "$SOURCES"; do
  to_front "$w"
  xdotool key ctrl+w
done

# --- The procedure updater: both offered procedures downloaded into the search folder.
to_front "$WINDOW"
SAME_BEFORE=$(stat -c '%i %Y' "$PROCS/same.src")
CHANGED_BEFORE=$(stat -c '%i %Y' "$PROCS/changed.src")
choose alt+h p
front '^Update Procedures$' "Help > Update Procedures... opened no dialog: $(tail -3 "$SITE/log" 2>/dev/null)" "" 20
UPDATER=$FRONT
# The list as wide as its layout asks (520), so that the Description column shows.
WIDE=$(xdotool getwindowgeometry --shell "$UPDATER" | grep '^WIDTH=' | cut -d= -f2)
[ "$WIDE" -ge 520 ] || fail "the Update Procedures dialog is $WIDE pixels wide: its list hides the descriptions"
# By mouse: the first row clicked, the second added with Shift, then Download.
xdotool mousemove --window "$UPDATER" 60 57 click 1
xdotool keydown shift mousemove --window "$UPDATER" 60 75 click 1 keyup shift
import -window root "$WORK/updater.png"
xdotool mousemove --window "$UPDATER" 490 335 click 1
wait_until 10 'grep -q "new version" "$PROCS/changed.src"'
grep -q 'new version' "$PROCS/changed.src" || fail "Download did not replace the changed procedure: $(cat "$PROCS/changed.src")"
import -window root "$WORK/updater_done.png"
[ "$(stat -c '%i %Y' "$PROCS/same.src")" = "$SAME_BEFORE" ] || fail "the unchanged procedure's file was written again"
[ "$(stat -c '%i %Y' "$PROCS/changed.src")" != "$CHANGED_BEFORE" ] || fail "the changed procedure kept its file"
cmp -s "$SITE/changed.src" "$PROCS/changed.src" || fail "the changed procedure is not the one served"
[ -e "$PROCS/ignored.src" ] && fail "an entry before the first File was downloaded"
[ -e "$PROCS/lower.src" ] && fail "an entry whose Procedure is not TRUE was offered"
[ -z "$(ls -A "$PROCS" | grep -v '^same\.src$' | grep -v '^changed\.src$')" ] ||
  fail "the folder holds more than the two procedures: $(ls -A "$PROCS")"
to_front "$UPDATER"
xdotool key Escape
wait_until 5 '! xdotool search --onlyvisible --name "^Update Procedures\$" >/dev/null 2>&1'

# --- The OECD download: a missing folder refused, then the folder taken and the files made.
to_front "$WINDOW"
SHOWN=$(visible_windows)
choose alt+d e
front '^OECD Download$' "Data > OECD Download... opened no dialog" "" 10
DIALOG=$FRONT
xdotool key ctrl+a
xdotool type --delay 10 "$WORK/no/such/folder"
xdotool key Return
take_alert "a folder that does not exist was taken without a word" oecd_refused
to_front "$DIALOG"
xdotool key ctrl+a
xdotool type --delay 10 "$OECD"
import -window root "$WORK/oecd_dialog.png"
xdotool key Return
# The download's working window shows while it runs ("Downloading OECD MEI") and closes at
# its end: then the files are complete.
wait_until 3 '[ "$(visible_windows)" -gt "$SHOWN" ]'
import -window root "$WORK/oecd_working.png"
wait_until 20 '[ "$(visible_windows)" -le "$SHOWN" ]'
[ "$(visible_windows)" -le "$SHOWN" ] || fail "the OECD download's window never closed"
[ -s "$OECD/allcountries.zot" ] || fail "the OECD download wrote no allcountries.zot: $(ls "$OECD") $(tail -3 "$SITE/log")"
import -window root "$WORK/oecd_done.png"
stop_zotapro
read_in_batch 'CALENDAR(M) 1990:1\nALLOCATE 1990:12\nOPEN DATA oecd/allcountries.zot\nDATA(FORMAT=ZOTA) 1990:1 1990:3 USAPRDNS\nPRINT 1990:1 1990:3 USAPRDNS\n'
grep -Eq '1990:0?3 +103' "$WORK/check.out" || fail "the downloaded file does not read back: $(cat "$WORK/check.out")"
echo "PASS: FRED by source, the procedure updater and the OECD download against the local server"
