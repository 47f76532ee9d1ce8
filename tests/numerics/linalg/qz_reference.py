# Reference numbers for the QZ and EIGEN tests: the generalised eigenvalues of the 4 x 4
# pair in test_qz.cpp, ordqz's count of roots inside the unit circle, and the eigenvalues
# of the 50 x 50 matrix with element (i, j) = sin(0.37 i j + 0.91 i + 1), i, j from 1.
# Run: /usr/bin/python3 qz_reference.py > qz_reference.txt
import numpy as np
from scipy import linalg

A = np.array([0.5, 1, 0, 2, -1, 0.3, 1, 0, 0.2, 0, 1.5, 1, 0, 0.4, -0.7, 2.5]).reshape(4, 4).T
B = np.array([2, 0, 1, 0, 0, 1, 0, 0.5, 0.5, 0, 3, 0, 0, 1, 0, 1]).reshape(4, 4).T
for k, w in enumerate(sorted(linalg.eigvals(A, B), key=lambda z: (round(z.real, 9), z.imag))):
    print(f"qz_eig{k} {w.real:.17g} {w.imag:.17g}")
out = linalg.ordqz(A, B, sort="iuc", output="real")
print(f"qz_inside {int(sum(abs(a) < abs(b) for a, b in zip(out[2], out[3])))} 0")
M = np.array([[np.sin(0.37 * i * j + 0.91 * i + 1) for j in range(1, 51)] for i in range(1, 51)])
for k, w in enumerate(sorted(np.linalg.eigvals(M), key=lambda z: (round(z.real, 9), z.imag))):
    print(f"eig50_{k} {w.real:.17g} {w.imag:.17g}")
# EIGEN GENERAL: the eigenvalues of B^-1 A for a symmetric A and positive definite B.
GA = np.array([[4, 1], [1, 3.0]])
GB = np.array([[2, 0.5], [0.5, 1.0]])
for k, w in enumerate(sorted(np.linalg.eigvals(np.linalg.solve(GB, GA)).real, reverse=True)):
    print(f"general{k} {w:.17g} 0")
