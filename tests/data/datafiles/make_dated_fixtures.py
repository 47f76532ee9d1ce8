# Makes the fixtures Python users bring: a quarterly CSV from pandas (a date index written
# as 2010-01-01, 2010-04-01, ...), a monthly workbook from xlwt with date cells, and a
# version-5 .mat from scipy cut short inside its array. Run from this folder with
# Debian's python3-pandas, python3-xlwt and python3-scipy: /usr/bin/python3 make_dated_fixtures.py.
# The outputs are committed.
import datetime

import numpy as np
import pandas as pd
import scipy.io
import xlwt

quarters = pd.date_range("2010-01-01", periods=12, freq="QS")
gdp = 1000 + 10 * np.arange(1, 13, dtype=float)
gdp[2] = np.nan
pd.DataFrame({"GDP": gdp}, index=pd.Index(quarters, name="date")).to_csv("pandas_quarterly_dates.csv")

book = xlwt.Workbook()
sheet = book.add_sheet("Data")
dates = xlwt.easyxf(num_format_str="yyyy-mm-dd")
sheet.write(0, 0, "date")
sheet.write(0, 1, "IP")
for t in range(1, 37):
    day = datetime.date(2010 + (t - 1) // 12, (t - 1) % 12 + 1, 1)
    sheet.write(t, 0, day, dates)
    if t != 5:
        sheet.write(t, 1, 100 + t / 4)
book.save("xlwt_monthly_dates.xls")

scipy.io.savemat("scipy_cut.mat", {"X": np.arange(1.0, 201.0).reshape(100, 2)})
with open("scipy_cut.mat", "rb") as f:
    whole = f.read()
with open("scipy_cut.mat", "wb") as f:
    f.write(whole[: len(whole) - 800])
