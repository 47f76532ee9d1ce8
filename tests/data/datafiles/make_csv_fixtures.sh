#!/bin/sh
# Makes the CSV fixtures: the same small table written by R's write.csv and by Python's
# csv module (R writes 15 significant digits, so the values need no more). Run from this
# folder; the outputs are committed.
set -e
Rscript -e '
d <- data.frame(date = c("2001:09", "2001:10", "2001:11", "2001:12"),
                gdp = c(1.5, NA, 1e-300, 0.125),
                "rate, pct" = c(-2.25, 1e300, 3, 123456.5),
                check.names = FALSE)
write.csv(d, "r_write_csv.csv", row.names = FALSE)'
python3 - <<'PY'
import csv
rows = [("2001:09", 1.5, -2.25), ("2001:10", "NA", 1e300),
        ("2001:11", 1e-300, 3.0), ("2001:12", 0.125, 123456.5)]
with open("python_csv.csv", "w", newline="") as f:
    w = csv.writer(f)  # the module's default dialect ends lines with CR LF
    w.writerow(["date", "gdp", "rate, pct"])
    for date, gdp, rate in rows:
        w.writerow([date, repr(gdp) if isinstance(gdp, float) else gdp, repr(rate)])
PY
