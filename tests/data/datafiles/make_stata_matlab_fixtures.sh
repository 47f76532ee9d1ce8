#!/bin/sh
# Makes the statistics-file fixtures with other programs' writers: a .dta by pandas'
# to_stata (days, months, a labelled category, missing values), a version-5 .mat by
# scipy's savemat, and a version-7.3 .mat by the matio library's own writer. Run from
# this folder with Debian's python3 (python3-pandas, python3-scipy) and a C compiler;
# the outputs are committed.
set -e
/usr/bin/python3 - <<'PY'
import numpy as np, pandas as pd, scipy.io
d = pd.DataFrame({
    "day": pd.to_datetime(["2001-01-01", "2001-01-02", "2001-01-03", "2001-01-04"]),
    "month": pd.to_datetime(["2001-01-01", "2001-02-01", "2001-03-01", "2001-04-01"]),
    "gdp": [1.5, np.nan, 1e-300, 0.125],
    "region": pd.Categorical(["north", "south", "north", "east"]),
    "count": np.array([1, 2, 3, 4], dtype=np.int32),
})
d.to_stata("pandas.dta", write_index=False, convert_dates={"day": "td", "month": "tm"}, version=117)
scipy.io.savemat("scipy_v5.mat", {
    "X": np.array([[1.5, 2.0], [np.nan, -4.0], [1e-300, 6.25]]),
    "K": np.array([[1, -2, 3]], dtype=np.int32),
    "name": "text",
})
PY
cat > make_mat73.c <<'C'
#include <matio.h>
int main(void) {
  double x[6] = {1.5, 0.0 / 0.0, 1e-300, 2.0, -4.0, 6.25};  /* 3 x 2, by column */
  size_t dims[2] = {3, 2};
  mat_t* mat = Mat_CreateVer("matio_v73.mat", NULL, MAT_FT_MAT73);
  if (mat == NULL) return 1;
  matvar_t* v = Mat_VarCreate("X", MAT_C_DOUBLE, MAT_T_DOUBLE, 2, dims, x, 0);
  Mat_VarWrite(mat, v, MAT_COMPRESSION_NONE);
  Mat_VarFree(v);
  Mat_Close(mat);
  return 0;
}
C
cc -o make_mat73 make_mat73.c -lmatio
./make_mat73
rm -f make_mat73 make_mat73.c
