#!/usr/bin/env python3
"""Writes the example data files from public-domain sources.

longley.csv   NIST StRD "Longley" (annual 1947-1962; US Bureau of Labor Statistics series),
              the columns of the NIST file with a leading year column.
usmacro.xlsx  US quarterly macroeconomic series 1959:1-2009:3 (FRED of the Federal Reserve
              Bank of St. Louis; unemployment from the Bureau of Labor Statistics), as
              distributed with statsmodels (datasets.macrodata, public domain).
grunfeld.csv  Grunfeld's investment data, 11 US firms 1935-1954 (statsmodels
              datasets.grunfeld, public domain).
Needs python3-statsmodels (for the source files) and python3-openpyxl (for the workbook).
"""
import csv
import os

import openpyxl

SRC = "/usr/lib/python3/dist-packages/statsmodels/datasets"


def rows(name):
    with open(os.path.join(SRC, name, name + ".csv"), newline="") as f:
        return list(csv.DictReader(f))


def longley():
    cols = ["TOTEMP", "GNPDEFL", "GNP", "UNEMP", "ARMED", "POP", "YEAR"]
    with open("longley.csv", "w", newline="") as f:
        f.write(",".join(["DATE"] + cols) + "\n")
        for r in rows("longley"):
            f.write(",".join([r["YEAR"]] + [r[c] for c in cols]) + "\n")


def usmacro():
    cols = ["realgdp", "realcons", "realinv", "realgovt", "realdpi", "cpi", "m1", "tbilrate",
            "unemp", "pop"]
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "macro"
    sheet.append(["DATE"] + [c.upper() for c in cols])
    for r in rows("macrodata"):
        sheet.append([f"{int(float(r['year']))}:{int(float(r['quarter']))}"] +
                     [float(r[c]) for c in cols])
    book.save("usmacro.xlsx")


def grunfeld():
    with open("grunfeld.csv", "w", newline="") as f:
        f.write("FIRM,YEAR,INVEST,VALUE,CAPITAL\n")
        for r in rows("grunfeld"):
            f.write(f"\"{r['firm']}\",{r['year']},{r['invest']},{r['value']},{r['capital']}\n")


if __name__ == "__main__":
    os.chdir(os.path.dirname(os.path.abspath(__file__)))
    longley()
    usmacro()
    grunfeld()
