# Reference values for the cross-product kernel tests (numpy): entries 1..6 read through the
# reversing entry map, entry 3 out of the sample, weights and spreads by data index.
# Run: /usr/bin/python3 tests/numerics/optimisers/cross_products_reference.py
import numpy as np

x1 = [0, 1.5, -2, 3.25, 0.5, 4, -1]
x2 = [0, 2, 1, -0.5, 3, 1.5, 2.5]
y = [0, 1, 2, 0.5, -1, 3, 2]
w = [0, 1, 2, 0.5, 1.5, 0, 1]
s = [0, 1, 4, 0.25, 2, 1, 0.5]
mask = [0, 1, 1, 0, 1, 1, 1]
emap = [0, 6, 5, 4, 3, 2, 1]

rows, ws, ss, ys = [], [], [], []
for t in range(1, 7):
    if not mask[t]:
        continue
    i = emap[t]
    rows.append([x1[i], x2[i], 1.0])
    ws.append(w[i]); ss.append(s[i]); ys.append(y[i])
X, W, S, Y = np.array(rows), np.array(ws), np.array(ss), np.array(ys)
H = X / np.sqrt(S)[:, None]
mean = (W[:, None] * H).sum(0) / W.sum()
C = H - mean
XX = (W[:, None, None] * C[:, :, None] * C[:, None, :]).sum(0) / W.sum()
raw = (W[:, None, None] * H[:, :, None] * H[:, None, :]).sum(0)
Z = np.column_stack([X[:, 1], np.ones(len(X))])
XZ = (X.T * (W / S)) @ Z
XY = X.T @ (W / S * Y)
np.set_printoptions(precision=17)
print("mean", repr(mean))
print("centred averaged XX (lower by rows)", [repr(XX[i, j]) for i in range(3) for j in range(i + 1)])
print("raw XX", [repr(raw[i, j]) for i in range(3) for j in range(i + 1)])
print("XZ by columns", [repr(v) for v in XZ.T.ravel()])
print("XY", [repr(v) for v in XY])
