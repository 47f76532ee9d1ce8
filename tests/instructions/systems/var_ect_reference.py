#!/usr/bin/python3
# The levels data of the error-correction test: 100 x log real GDP and real consumption
# from statsmodels' macrodata, entries 1..203, written to data/macro_levels.csv.
import os

import numpy as np
from statsmodels.datasets import macrodata

here = os.path.dirname(os.path.abspath(__file__))
d = macrodata.load_pandas().data
y = 100 * np.log(d[["realgdp", "realcons"]].values)
with open(os.path.join(here, "data", "macro_levels.csv"), "w") as f:
    f.write('"LG","LC"\n')
    for row in y:
        f.write(",".join("%.17g" % v for v in row) + "\n")
