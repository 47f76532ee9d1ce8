# The exact regression F of data/nearfit.csv (Y on a constant and X): least squares in
# rational arithmetic on the doubles as written, so the reference has no rounding of its
# own. Run from this folder: python3 nearfit_exact.py
import csv
from fractions import Fraction

rows = list(csv.DictReader(open("data/nearfit.csv")))
x = [Fraction(float(r["X"])) for r in rows]
y = [Fraction(float(r["Y"])) for r in rows]
n = len(x)
mx, my = sum(x) / n, sum(y) / n
sxx = sum((a - mx) ** 2 for a in x)
sxy = sum((a - mx) * (b - my) for a, b in zip(x, y))
tss = sum((b - my) ** 2 for b in y)
rss = tss - sxy * sxy / sxx
print("nearfit_exact_f1 %.17g" % float((tss - rss) / (rss / (n - 2))))
