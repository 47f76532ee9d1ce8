#!/usr/bin/env python3
"""Reference numbers for the example programs' tests (test_examples.cpp), from the same data
files (numpy, and statsmodels for timeseries.zpf): the fixed-effects (within) fit of panel.zpf and the two-step SUR of
macro.zpf (OLS, then GLS with the residual covariance over T); the VAR and the ARMA model of
timeseries.zpf by statsmodels. Longley's numbers are NIST's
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

def timeseries():
    """timeseries.zpf: the VAR(2) of the growth rates by statsmodels (its orthogonalised
    responses scaled to the covariance over T), and the ARMA(1,1) of inflation by exact ML."""
    from statsmodels.tsa.api import VAR
    from statsmodels.tsa.arima.model import ARIMA
    sheet = openpyxl.load_workbook(DATA + "usmacro.xlsx").active
    head = [c.value for c in sheet[1]]
    cols = {h: np.array([r[i] for r in sheet.iter_rows(min_row=2, values_only=True)], dtype=float)
            for i, h in enumerate(head) if h != "DATE"}
    growth = np.column_stack([100 * np.diff(np.log(cols[k])) for k in ("REALGDP", "REALCONS", "REALINV")])
    fit = VAR(growth[1:]).fit(2)  # 1959:3 on, so the fit starts at 1960:1
    print("var_dy_di1", repr(fit.params[3, 0]), "var_logl", repr(fit.llf))
    irf = fit.irf(8).orth_irfs * np.sqrt(fit.df_resid / fit.nobs)
    print("irf_di_dy_2", repr(irf[1, 2, 0]), "irf_dc_dc_1", repr(irf[0, 1, 1]))
    infl = 400 * np.diff(np.log(cols["CPI"]))[3:]  # 1960:1 on
    arma = ARIMA(infl, order=(1, 0, 1), trend="c").fit(method="innovations_mle")
    print("arma", " ".join(repr(v) for v in arma.params[:3]), "logl", repr(arma.llf))


within()
sur()
timeseries()
