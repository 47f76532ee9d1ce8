#!/bin/sh
# 200 FRED series of 600 monthly observations each, read from the local fixture server
# (tests/online/fixture_server.py on 127.0.0.1), side by side in one run: DATA(FORMAT=FRED)
# in zotapro (Release) and R with httr and xml2 making the same two requests per series and
# reading the same replies into numeric vectors. Each program prints the mean of the last
# series, so both are seen to have read the same values. Needs r-base-core, r-cran-httr and
# r-cran-xml2 (Debian); not part of the tests. ZOTAPRO=path uses a zotapro already built;
# whole runs are timed in turn by bench/support/paired.py (RUNS of each, default 5),
# BENCH_CPUS (taskset's list) pins both.
set -e
cd "$(dirname "$0")/.."
root=$(pwd)
zotapro="${ZOTAPRO:-}"
if [ -z "$zotapro" ]; then
  build=build-bench-online
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZOTA_TESTS=OFF -DZOTA_BENCH=OFF >/dev/null
  cmake --build $build --target zotapro -j3 >/dev/null
  zotapro="$root/$build/bin/zotapro"
fi
work=$(mktemp -d)
server=""
cleanup() {
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

# The replies, authored here in the service's form: series Snnn, 1970-01 to 2019-12.
python3 - <<'EOF'
import os
os.makedirs("fixtures", exist_ok=True)
with open("routes.txt", "w") as routes:
    for n in range(1, 201):
        name = "S%03d" % n
        with open("fixtures/series_%s.xml" % name, "w") as f:
            f.write('<?xml version="1.0" encoding="utf-8" ?>\n<seriess>\n'
                    '  <series id="%s" title="Benchmark series %d" observation_start="1970-01-01" '
                    'observation_end="2019-12-01" frequency="Monthly" frequency_short="M" units="Index" />\n'
                    '</seriess>\n' % (name, n))
        with open("fixtures/obs_%s.xml" % name, "w") as f:
            f.write('<?xml version="1.0" encoding="utf-8" ?>\n<observations count="600">\n')
            for i in range(600):
                value = "." if i % 97 == 0 else "%.3f" % (100 + n + 0.25 * i + (i * n) % 7)
                f.write('  <observation realtime_start="2024-01-02" realtime_end="2024-01-02" '
                        'date="%d-%02d-01" value="%s"/>\n' % (1970 + i // 12, i % 12 + 1, value))
            f.write('</observations>\n')
        routes.write("/fred/series?series_id=%s 200 series_%s.xml\n" % (name, name))
        routes.write("/fred/series/observations?series_id=%s 200 obs_%s.xml\n" % (name, name))
EOF
python3 "$root/tests/online/fixture_server.py" --routes routes.txt --root fixtures \
  --port-file port --log requests.log --lifetime 3000 &
server=$!
for i in $(seq 1 100); do [ -s port ] && break; sleep 0.1; done
port=$(cat port)
base="http://127.0.0.1:$port"

# The key and the address the programs use, in a preferences file of this run's own.
mkdir -p config/zota
printf 'FRED=benchkey\nFREDBASE=%s\n' "$base" > config/zota/zotapro.conf
chmod 600 config/zota/zotapro.conf
{
  printf 'CALENDAR(M) 1970:1\nALLOCATE 2019:12\n'
  for block in 0 1 2 3; do
    printf 'DATA(FORMAT=FRED) /'
    for n in $(seq $((block * 50 + 1)) $((block * 50 + 50))); do printf ' S%03d' "$n"; done
    printf '\n'
  done
  printf 'STATISTICS S200\n'
} > fred.zpf
cat > fred.R <<EOF
suppressMessages({ library(httr); library(xml2) })
base <- "$base"
key <- "benchkey"
series <- list()
for (n in 1:200) {
  id <- sprintf("S%03d", n)
  head <- read_xml(content(GET(paste0(base, "/fred/series?series_id=", id, "&api_key=", key)), "text", encoding = "UTF-8"))
  s <- xml_find_first(head, "//series")
  start <- as.Date(xml_attr(s, "observation_start"))
  obs <- read_xml(content(GET(paste0(base, "/fred/series/observations?series_id=", xml_attr(s, "id"),
                                     "&api_key=", key)), "text", encoding = "UTF-8"))
  nodes <- xml_find_all(obs, "//observation")
  values <- suppressWarnings(as.numeric(xml_attr(nodes, "value")))
  series[[id]] <- ts(values, start = c(as.integer(format(start, "%Y")), as.integer(format(start, "%m"))), frequency = 12)
}
cat(sprintf("R: %d series, mean of S200 %.6f\n", length(series), mean(series[["S200"]], na.rm = TRUE)))
EOF

echo "machine load: $(cut -d' ' -f1-3 /proc/loadavg)"
XDG_CONFIG_HOME="$work/config" "$zotapro" RUN fred.zpf >/dev/null
grep -A3 "Mean" fred.lst | head -2 | sed 's/^/zotapro: /'
Rscript fred.R
pin=""; [ -n "$BENCH_CPUS" ] && pin="taskset -c $BENCH_CPUS "
echo "zotapro DATA(FORMAT=FRED) beside R httr + xml2, 200 series x 600 observations, whole runs:"
XDG_CONFIG_HOME="$work/config" python3 "$root/bench/support/paired.py" "${RUNS:-5}" \
  "zotapro DATA(FORMAT=FRED)|$pin$zotapro RUN $work/fred.zpf|" \
  "R httr + xml2|${pin}Rscript $work/fred.R|"
