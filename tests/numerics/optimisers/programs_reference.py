# Reference values for the linear and quadratic programming tests (scipy).
# Run: /usr/bin/python3 tests/numerics/optimisers/programs_reference.py
import numpy as np
from scipy.optimize import linprog, minimize

# min -3x1 - 5x2, x1 <= 4, 2x2 <= 12, 3x1 + 2x2 <= 18, x >= 0
r = linprog([-3, -5], A_ub=[[1, 0], [0, 2], [3, 2]], b_ub=[4, 12, 18], method="highs")
print("LP x", r.x, "f", r.fun, "multipliers", r.ineqlin.marginals)

# Infeasible: x1 + x2 <= 1 and x1 + x2 >= 3
r = linprog([1, 1], A_ub=[[1, 1], [-1, -1]], b_ub=[1, -3], method="highs")
print("LP infeasible status", r.status)
# Unbounded: min -x1, x1 - x2 <= 1
r = linprog([-1, 0], A_ub=[[1, -1]], b_ub=[1], method="highs")
print("LP unbounded status", r.status)
# Equalities and a free variable: x1 + x2 = 3, x1 - x2 = 1 (x2 free), min x1 + 2 x2
r = linprog([1, 2], A_eq=[[1, 1], [1, -1]], b_eq=[3, 1], bounds=[(0, None), (None, None)],
            method="highs")
print("LP equalities x", r.x, "f", r.fun, "multipliers", r.eqlin.marginals)

# Nocedal-Wright example 16.4: min (x1-1)^2 + (x2-2.5)^2 as x'Qx/2 + c'x with Q = 2I,
# c = (-2, -5), rows -x1+2x2 <= 2, x1+2x2 <= 6, x1-2x2 <= 2, x >= 0.
A = np.array([[-1, 2], [1, 2], [1, -2]])
b = np.array([2, 6, 2])
cons = [{"type": "ineq", "fun": lambda x, i=i: b[i] - A[i] @ x} for i in range(3)]
q = minimize(lambda x: x @ x - 2 * x[0] - 5 * x[1], [2, 0], constraints=cons,
             bounds=[(0, None), (0, None)], method="SLSQP", tol=1e-14)
x = q.x
grad = 2 * x + np.array([-2, -5])
lam = np.linalg.lstsq(A[[0]].T, -grad, rcond=None)[0]
print("QP x", x, "f", q.fun, "multiplier of row 1", lam)
