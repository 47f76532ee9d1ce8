#!/bin/sh
# Makes the fixtures whose label rows name columns INF, NA and NAN (inflation is commonly
# named INF): a monthly table written by R's write.csv, by pandas' to_csv and to_excel
# (openpyxl), and the pandas CSV converted to the older binary workbook by LibreOffice.
# Values: DATE 2010-01-01 .. 2010-04-01; INF 1.5 2.5 NA 4.5; NA 10 20 30 Inf; NAN 7 8 9 10;
# GDP 100 101 102 103. Run from this folder with r-base-core, python3-pandas,
# python3-openpyxl and libreoffice-calc; the outputs are committed.
set -e
Rscript -e '
d <- data.frame(DATE = sprintf("2010-%02d-01", 1:4), INF = c(1.5, 2.5, NA, 4.5),
                "NA" = c(10, 20, 30, Inf), NAN = 7:10, GDP = 100:103, check.names = FALSE)
write.csv(d, "r_label_words.csv", row.names = FALSE)'
/usr/bin/python3 - <<'PY'
import numpy as np
import pandas as pd
d = pd.DataFrame({"DATE": ["2010-%02d-01" % m for m in range(1, 5)],
                  "INF": [1.5, 2.5, np.nan, 4.5], "NA": [10, 20, 30, np.inf],
                  "NAN": [7, 8, 9, 10], "GDP": [100, 101, 102, 103]})
d.to_csv("pandas_label_words.csv", index=False)
d.to_excel("pandas_label_words.xlsx", index=False, engine="openpyxl")
PY
dir=$(mktemp -d)
HOME=$dir soffice --headless --convert-to xls --outdir "$dir" pandas_label_words.csv > /dev/null
mv "$dir/pandas_label_words.xls" label_words_calc.xls
rm -rf "$dir"
