# Reference values of the shipped unit-root and cointegration procedures from statsmodels,
# on statsmodels' macrodata (tests/data/procedures/macrodata.csv is that set without its year
# and quarter columns). Run with /usr/bin/python3; the output is procedures_reference.out.
import numpy as np
import statsmodels.api as sm
from statsmodels.tsa.stattools import adfuller, coint, kpss, zivot_andrews

d = sm.datasets.macrodata.load_pandas().data
lgdp = np.log(d.realgdp.values)
infl = d.infl.values
lc = np.log(d.realcons.values)
ly = np.log(d.realdpi.values)
dgdp = np.diff(lgdp)


def show(name, *values):
    print(name, " ".join(repr(float(v)) for v in values))


def adf(name, x, **kw):
    r = adfuller(x, **kw)
    show(name, r[0], r[1], r[2], r[3], r[4]["1%"], r[4]["5%"], r[4]["10%"])


# stat p-value lags nobs cv1 cv5 cv10
adf("adf_c0", lgdp, maxlag=0, regression="c", autolag=None)
adf("adf_ct4", lgdp, maxlag=4, regression="ct", autolag=None)
adf("adf_ct12aic", lgdp, maxlag=12, regression="ct", autolag="AIC")
adf("adf_c8bic", infl, maxlag=8, regression="c", autolag="BIC")
adf("adf_n6tstat", dgdp, maxlag=6, regression="n", autolag="t-stat")
# stat
show("kpss_c4", kpss(infl, regression="c", nlags=4)[0])
show("kpss_ct8", kpss(lgdp, regression="ct", nlags=8)[0])
# stat p-value cv1 cv5 cv10
for name, trend, lag, auto in (("eg_c4aic", "c", 4, "aic"), ("eg_ct2", "ct", 2, None)):
    r = coint(lc, ly, trend=trend, maxlag=lag, autolag=auto)
    show(name, r[0], r[1], *r[2])
# Zivot-Andrews: stat, lags, the break as statsmodels gives it (the 0-based index of the last
# entry of the old regime, so the 1-based entry is one more)
for name, reg, lag, auto in (("za_c4", "c", 4, None), ("za_ct8aic", "ct", 8, "AIC")):
    r = zivot_andrews(lgdp.copy(), maxlag=lag, regression=reg, autolag=auto)
    show(name, r[0], r[3], r[4])
