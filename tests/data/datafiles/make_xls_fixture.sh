#!/bin/sh
# Makes the binary-workbook fixture with another program's writer (Debian's python3-xlwt):
# a sheet "Data" with a row of names, dates in a date format, numbers, a text, a blank and
# a formula, and a second sheet "Other". Run from this folder; the output is committed.
set -e
/usr/bin/python3 - <<'PY'
import datetime, xlwt
book = xlwt.Workbook()
data = book.add_sheet("Data")
other = book.add_sheet("Other")
dates = xlwt.easyxf(num_format_str="yyyy-mm-dd")
for column, name in enumerate(["date", "gdp", "rate", "note"]):
    data.write(0, column, name)
rows = [(datetime.date(2001, 1, 1), 1.5, 2, "first"),
        (datetime.date(2001, 2, 1), None, -3.25, "Größe"),
        (datetime.date(2001, 3, 1), 1e-300, 1000000, "x" * 300)]
for r, (day, gdp, rate, note) in enumerate(rows, start=1):
    data.write(r, 0, day, dates)
    if gdp is not None:
        data.write(r, 1, gdp)
    data.write(r, 2, rate)
    data.write(r, 3, note)
data.write(4, 0, datetime.date(2001, 4, 1), dates)
data.write(4, 1, xlwt.Formula("B2*2"))
data.write(4, 2, 7)
other.write(0, 0, 99.5)
book.save("xlwt.xls")
PY
