#!/usr/bin/env python3
"""Reference numbers for the example programs' tests (test_examples.cpp), from the same data
files with numpy alone: the fixed-effects (within) fit of panel.zpf and the two-step SUR of
macro.zpf (OLS, then GLS with the residual covariance over T). Longley's numbers are NIST's
certified values and need no script."""
import csv

import numpy as np
import openpyxl

DATA = "examples/data/"


def within():
    rows = list(csv.DictReader(open(DATA + "grunfeld.csv")))
    firm = np.array([r["FIRM"] for r in rows])
    y = np.array([float(r["INVEST"]) for r in rows])
    X = np.array([[float(r["VALUE"]), float(r["CAPITAL"])] for r in rows])
    for f in set(firm):
        m = firm == f
        y[m] -= y[m].mean()
        X[m] -= X[m].mean(axis=0)
    b = np.linalg.lstsq(X, y, rcond=None)[0]
    print("within", repr(b[0]), repr(b[1]))


def sur():
    sheet = openpyxl.load_workbook(DATA + "usmacro.xlsx").active
    head = [c.value for c in sheet[1]]
    cols = {h: np.array([r[i] for r in sheet.iter_rows(min_row=2, values_only=True)])
            for i, h in enumerate(head) if h != "DATE"}
    lc, ly, li = np.log(cols["REALCONS"]), np.log(cols["REALDPI"]), np.log(cols["REALINV"])
    s = slice(4, None)  # 1960:1 on
    one = np.ones(len(lc))[s]
    X1 = np.column_stack([one, ly[s], np.roll(lc, 1)[s]])
    X2 = np.column_stack([one, ly[s], cols["TBILRATE"][s], np.roll(li, 1)[s]])
    y1, y2 = lc[s], li[s]
    e = np.column_stack([y1 - X1 @ np.linalg.lstsq(X1, y1, rcond=None)[0],
                         y2 - X2 @ np.linalg.lstsq(X2, y2, rcond=None)[0]])
    T = len(y1)
    W = np.linalg.inv(e.T @ e / T)
    X = np.block([[X1, np.zeros((T, 4))], [np.zeros((T, 3)), X2]])
    Om = np.kron(W, np.eye(T))
    b = np.linalg.solve(X.T @ Om @ X, X.T @ Om @ np.concatenate([y1, y2]))
    print("sur", " ".join(repr(v) for v in b))


within()
sur()
