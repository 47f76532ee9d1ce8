#!/usr/bin/python3
# Reference numbers for the VAR(2) tests of the forecast family: 100 x log changes of real
# GDP, consumption and investment from statsmodels' macrodata, a VAR(2) with a constant.
# Writes data/macro_growth.csv (entries 1..202) and var_reference.txt ("name value" lines).
# The covariance the tests give GROUP is U'U/T, so orthogonal responses are statsmodels'
# times sqrt(df_resid / nobs); decompositions do not depend on that scale.
import os

import numpy as np
from statsmodels.datasets import macrodata
from statsmodels.tsa.api import VAR

here = os.path.dirname(os.path.abspath(__file__))
d = macrodata.load_pandas().data
y = 100 * np.diff(np.log(d[["realgdp", "realcons", "realinv"]].values), axis=0)
with open(os.path.join(here, "data", "macro_growth.csv"), "w") as f:
    f.write('"DG","DC","DI"\n')
    for row in y:
        f.write(",".join("%.17g" % v for v in row) + "\n")

res = VAR(y).fit(2, trend="c")
scale = np.sqrt(res.df_resid / res.nobs)
out = []
def put(name, values):
    for i, v in enumerate(np.ravel(values)):
        out.append("%s%d %.17g" % (name, i + 1, v))

sigma = res.resid.T @ res.resid / res.nobs
put("sigma", [sigma[i, j] for i in range(3) for j in range(i + 1)])
# Responses: step s, shock j, variable i -> irf[s, i, j]; stored shock-major, variable, step.
irf = res.irf(10).orth_irfs * scale
put("irf", [irf[s, i, j] for j in range(3) for i in range(3) for s in range(10)])
# Shares: decomp[i, s, j] for variable i, horizon s, shock j; stored variable, shock, horizon.
dec = res.fevd(10).decomp
put("fevd", [dec[i, s, j] for i in range(3) for j in range(3) for s in range(10)])
# Standard errors of the h-step forecasts under U'U/T.
mse = res.mse(10) * res.df_resid / res.nobs
put("fse", [np.sqrt(mse[s, i, i]) for i in range(3) for s in range(10)])
# Fitted values at entries 3..202 of the CSV, by equation.
put("fit", [res.fittedvalues[t, i] for i in range(3) for t in range(res.nobs)])
# Forecasts of entries 203..210 from the end of the data.
put("fcst", [v for i in range(3) for v in res.forecast(y[-2:], 8)[:, i]])
with open(os.path.join(here, "var_reference.txt"), "w") as f:
    f.write("\n".join(out) + "\n")
