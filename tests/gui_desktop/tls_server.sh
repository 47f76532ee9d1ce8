# The local TLS server of the desktop tests that read the web, sourced after probe_env.sh:
# start_tls_server serves SITE/routes.txt (tests/online/fixture_server.py), trusts nothing but
# its own certificate (SITE/server.pem), sets SERVER and PORT, and stops it with the program.
start_tls_server() {
  /usr/bin/python3 "$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/online/fixture_server.py" \
    --routes "$SITE/routes.txt" --port-file "$SITE/port" \
    --log "$SITE/log" --tls --lifetime 110 >"$WORK/server.log" 2>&1 &
  SERVER=$!
  trap '[ -n "${APP:-}" ] && kill -9 $APP 2>/dev/null; kill $SERVER 2>/dev/null' EXIT
  for _ in $(seq 100); do [ -s "$SITE/port" ] && break; sleep 0.1; done
  [ -s "$SITE/port" ] || fail "no server"
  PORT=$(cat "$SITE/port")
}
