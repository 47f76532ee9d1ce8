#!/bin/bash
# Cancel on the OECD download's working window, against a local server whose dataflow reply
# never comes: Escape, then the Cancel button, each close the window and end the transfer at
# once (the server sees the connection go), nothing more is said, a new download is taken at
# once (not "already running"), and the folder's earlier files stay byte for byte.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh oecd_cancel_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
. "$(dirname "$0")/tls_server.sh"
FIXTURES="$(cd "$(dirname "$0")/../online/fixtures" && pwd)"
SITE="$WORK/site"
OECD="$WORK/oecd"
mkdir -p "$SITE" "$OECD" "$XDG_CONFIG_HOME/zota"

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
cp "$FIXTURES/oecd/flow_a.xml" "$SITE/"
cat > "$SITE/routes.txt" <<'ROUTES'
/downloads/data/oecd/MEI_cube_mapping.xlsx 200 mapping.xlsx
/public/rest/data/AG.ONE,FLOW_A@DF,/........./?startPeriod=1960 delay:100 flow_a.xml
ROUTES
start_tls_server
# What an earlier download left.
for name in allcountries.zot aggoecd.zot usaoecd.zot; do printf 'earlier %s\n' "$name" > "$OECD/$name"; done
cp -a "$OECD" "$WORK/earlier"

BASE="https://127.0.0.1:$PORT"
start_zotapro "CAFILE=$SITE/server.pem\nOECDBASE=$BASE\nDOWNLOADBASE=$BASE\nOECDDIRECTORY=$OECD\n"
SHOWN=$(visible_windows)

# download SHOT: Data > OECD Download..., the folder taken; waits for the request that never
# gets its reply and for the working window.
download() {
  to_front "$WINDOW"
  choose alt+d e
  front '^OECD Download$' "Data > OECD Download... opened no dialog ($1)" "" 10
  xdotool key Return
  local requests
  requests=$(grep -c '^GET .*FLOW_A@DF' "$SITE/log" 2>/dev/null)
  wait_until 20 '[ "$(grep -c "^GET .*FLOW_A@DF" "$SITE/log" 2>/dev/null)" -gt "${requests:-0}" ]' ||
    { import -window root "$WORK/no_request_$1.png"; fail "the download asked nothing of the service ($1)"; }
  WORKING=$(wait_for_window '^Working$' 10)
  [ -n "$WORKING" ] || { import -window root "$WORK/no_working_$1.png"; fail "no working window ($1)"; }
  import -window root "$WORK/working_$1.png"
}

# cancelled HOW: the working window closed by HOW; it goes at once, the server sees the
# transfer end within 5 s, and no alert follows.
cancelled() {
  local ended
  ended=$(grep -c '^closed .*FLOW_A@DF' "$SITE/log")
  to_front "$WORKING"
  case $1 in
    escape) xdotool key Escape ;;
    button) xdotool key Tab; xdotool key space ;;
  esac
  wait_until 5 '! xdotool search --onlyvisible --name "^Working\$" >/dev/null 2>&1' ||
    { import -window root "$WORK/still_working_$1.png"; fail "Cancel left the working window ($1)"; }
  wait_until 5 '[ "$(grep -c "^closed .*FLOW_A@DF" "$SITE/log")" -gt "$ended" ]' ||
    fail "the transfer went on after Cancel ($1)"
  [ -z "$(wait_for_window '^zotapro$' 3)" ] || { import -window root "$WORK/alert_$1.png"; fail "an alert came after Cancel ($1)"; }
}

download button
cancelled button
# Taken again at once, not refused as "already running".
download again
cancelled escape
diff -r "$WORK/earlier" "$OECD" >/dev/null || fail "the folder's earlier files changed: $(ls -l "$OECD")"
[ "$(visible_windows)" -le "$SHOWN" ] || fail "a window was left: $(visible_windows) against $SHOWN"
import -window root "$WORK/done.png"
stop_zotapro
echo "oecd cancel: Escape and Cancel ended the transfer at once, said nothing and kept the earlier files"
