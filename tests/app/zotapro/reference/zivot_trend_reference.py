# Zivot-Andrews with the trend breaking at the first admissible entry of a 250-entry series:
# Run from the tree's top with Debian's python3-statsmodels (0.13.5). Its output, the
# statistic, the lags and the break (for a trend break, the entry of the last old regime):
#   t -6.865843373754907 2 37
#   c -6.7692607803516704 2 93
#   ct -7.185345035503624 2 93
# y = 0.02 t + 0.08 max(t-37,0) + AR(1) noise (rho 0.6), numpy's generator seeded 4.
import numpy as np
from statsmodels.tsa.stattools import zivot_andrews
rng = np.random.default_rng(4)
n = 250
t = np.arange(1, n + 1)
e = rng.standard_normal(n)
u = np.zeros(n)
for i in range(n):
    u[i] = (0.6 * u[i - 1] if i > 0 else 0.0) + e[i]
y = 0.02 * t + 0.08 * np.maximum(t - 37, 0) + u
np.savetxt("tests/data/procedures/zivot_trend.csv", y, header="Y", comments="", fmt="%.17g")
for reg in ("t", "c", "ct"):
    r = zivot_andrews(y, maxlag=2, regression=reg, autolag=None)
    print(reg, repr(float(r[0])), r[3], r[4])
