#!/bin/bash
# The FRED browser of the desktop program end to end under a private X server, against the
# local TLS server: a program pasted into the program window and run with Return reads a
# series by DATA(FORMAT=FRED) and prints its dates and values; Data > FRED Browser... opens
# "FRED - Main Categories"; Return on its first line opens that category's series
# window; the key shows in no window's title or text. Screenshots go to the work folder.
# Usage: with_xvfb.sh fred_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/waits.sh"
ZOTAPRO=$PROBE
. "$(dirname "$0")/tls_server.sh"
KEY=Zk3yDesktopE2e7
SITE="$WORK/site"
mkdir -p "$SITE" "$XDG_CONFIG_HOME/zota"

cat > "$SITE/main.xml" <<'XML'
<categories>
  <category id="32991" name="Money, Banking, &amp; Finance" parent_id="0"/>
  <category id="10" name="Population" parent_id="0"/>
</categories>
XML
printf '<categories>\n</categories>\n' > "$SITE/empty.xml"
cat > "$SITE/list.xml" <<'XML'
<seriess>
  <series id="GDPA" title="Gross Domestic Product" observation_start="2000-01-01" observation_end="2003-01-01" frequency_short="A"/>
</seriess>
XML
cat > "$SITE/obs.xml" <<'XML'
<observations>
  <observation date="2000-01-01" value="10.25"/>
  <observation date="2001-01-01" value="11.5"/>
  <observation date="2002-01-01" value="12.75"/>
  <observation date="2003-01-01" value="13"/>
</observations>
XML
cat > "$SITE/routes.txt" <<'ROUTES'
/fred/category/children?category_id=0 200 main.xml
/fred/category/children?category_id=32991 200 empty.xml
/fred/category/series?category_id=32991 200 list.xml
/fred/series?series_id=GDPA 200 list.xml
/fred/series/observations?series_id=GDPA 200 obs.xml
ROUTES
start_tls_server

printf 'FRED=%s\nFREDBASE=https://127.0.0.1:%s\nCAFILE=%s\n' "$KEY" "$PORT" "$SITE/server.pem" \
  > "$XDG_CONFIG_HOME/zota/zotapro.conf"
chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
"$ZOTAPRO" >"$WORK/zotapro.log" 2>&1 &
APP=$!
WINDOW=$(timeout 10 xdotool search --sync --onlyvisible --name '^noname01\.txt\{io\}' | head -1)
[ -n "$WINDOW" ] || fail "no noname01.txt{io} within 10 s"
wait_for_focus "$WINDOW" || fail "window never took the keyboard"

# A program pasted into the program window (it has the keyboard at start), run with Return.
xdotool key ctrl+End
printf 'CALENDAR(A) 2000\nALLOCATE 2003:1\nDATA(FORMAT=FRED) / GDPA\nPRINT / GDPA' | put_clipboard
xdotool key ctrl+v
xdotool key shift+Up shift+Up shift+Up shift+Home
xdotool key Return
# The run's output comes below the lines (the first run starts the interpreter).
TEXT=$(wait_for_text '12\.75' 15)
xdotool key ctrl+End
import -window root "$WORK/program_run.png"
printf '%s\n' "$TEXT" > "$WORK/program_window.txt"
grep -q '2001' "$WORK/program_window.txt" || fail "no dates printed: '$TEXT'"
grep -q '11\.5' "$WORK/program_window.txt" || fail "no values printed: '$TEXT'"
grep -q '12\.75' "$WORK/program_window.txt" || fail "no values printed: '$TEXT'"

# Data > FRED Browser... by its mnemonics.
xdotool key --delay 200 alt+d f
MAIN=$(timeout 10 xdotool search --sync --onlyvisible --name '^FRED - Main Categories$' | head -1)
[ -n "$MAIN" ] || fail "no FRED - Main Categories window"
wait_drawn "$MAIN"
import -window root "$WORK/main_categories.png"
# The first line, chosen when the window opens, activated by Return (the list has the
# keyboard; a double click does the same, tested offscreen).
xdotool key Return
SERIES=$(timeout 10 xdotool search --sync --onlyvisible --name '^FRED - Series from Money, Banking, & Finance$' | head -1)
[ -n "$SERIES" ] || fail "no series window for the first category"
wait_drawn "$SERIES"
import -window root "$WORK/series_window.png"

# The key: in no title, no window text, nothing the program wrote to its log.
[ -z "$(xdotool search --name "$KEY" 2>/dev/null)" ] || fail "a window title holds the key"
grep -q "$KEY" "$WORK/program_window.txt" && fail "the program window shows the key"
grep -q "$KEY" "$WORK/zotapro.log" && fail "the program's output holds the key"
echo "fred run: DATA(FORMAT=FRED) prints, Data > FRED Browser..., the first line opens its series window, key hidden"
