#!/bin/bash
# The news window from the Help menu, against the local TLS server: Help > News... reads the
# feed at NEWSURL (the server's certificate trusted through CAFILE) and opens "News Update"
# holding each item's headline. A second check against a missing page is said in an alert, and no window opens.
# Screenshots go to the work folder.
# Usage: with_xvfb.sh news_run.sh ZOTAPRO WORK
set -u
. "$(dirname "$0")/probe_env.sh"
. "$(dirname "$0")/program_window.sh"
. "$(dirname "$0")/popups.sh"
ZOTAPRO=$PROBE
. "$(dirname "$0")/tls_server.sh"
SITE="$WORK/site"
mkdir -p "$SITE" "$XDG_CONFIG_HOME/zota"
cat > "$SITE/feed.xml" <<'XML'
<?xml version="1.0"?>
<news>
<item><lead>First headline</lead><url>https://example.org/one</url><date>1 May</date><details>Details one</details></item>
<item><lead>Second headline</lead><url>https://example.org/two</url><date>2 May</date><details>Details two</details></item>
</news>
XML
printf '/feed.xml 200 feed.xml\n' > "$SITE/routes.txt"
start_tls_server
# start_zotapro empties the preferences: the program is started here on the server's.
start_on() {
  printf 'NEWSURL=https://127.0.0.1:%s/%s\nCAFILE=%s\n' "$PORT" "$1" "$SITE/server.pem" \
    > "$XDG_CONFIG_HOME/zota/zotapro.conf"
  chmod 600 "$XDG_CONFIG_HOME/zota/zotapro.conf"
  "$ZOTAPRO" >"$WORK/zotapro.log" 2>&1 &
  APP=$!
  WINDOW=$(wait_for_window '^noname01\.txt\{io\}')
  [ -n "$WINDOW" ] || fail "no noname01.txt{io}"
  xdotool windowfocus --sync "$WINDOW"
}
help_news() { choose alt+h n; }

start_on feed.xml
help_news
NEWS=$(wait_for_window '^News Update' 20)
[ -n "$NEWS" ] || fail "Help > News... opened no News Update window: $(cat "$SITE/log" 2>/dev/null)"
xdotool windowfocus --sync "$NEWS"
text=$(wait_for_text 'Second headline') || fail "the news window lacks the second headline: $text"
printf '%s\n' "$text" | grep -q 'First headline' || fail "the news window lacks the first headline: $text"
import -window root "$WORK/news.png"
stop_zotapro

start_on missing.xml
help_news
ALERT=$(wait_for_window '^zotapro$' 20)
[ -n "$ALERT" ] || fail "a missing feed was passed over in silence"
import -window root "$WORK/news_missing.png"
[ "$(xdotool search --onlyvisible --name '^News Update' | wc -l)" = 0 ] || fail "a missing feed still opened a news window"
stop_zotapro
echo "PASS: Help > News... against the local server"
