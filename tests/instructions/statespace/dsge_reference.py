"""Reference numbers for the DSGE tests: a three-equation New Keynesian model with an AR(1)
cost-push process and an identity, solved two independent ways.

1. The SIM-form system written out by hand, solved by the generalised Schur decomposition
   with scipy.linalg.ordqz in the manner of Sims (2002): stable roots first, the unstable
   block pinned at zero, the expectational errors eliminated through Q2 Pi.
2. Undetermined coefficients: with iid shocks, x, pi, i and y are linear in u(t) and the
   current shocks, and E(t) x(t+1) = cx rho u(t).

Run: python3 dsge_reference.py  (prints the A and F matrices the test compares with).
"""
import numpy as np
from scipy.linalg import ordqz, svd

beta, sig, kappa, phip, phix, rho = 0.99, 1.0, 0.1, 1.5, 0.5, 0.8
# State order of the instruction's layout: X PI I U Y, then E x(t+1), E pi(t+1).
X, P, I, U, Y, EX, EP = range(7)
n, neps, neta = 7, 4, 2
g0 = np.zeros((n, n)); g1 = np.zeros((n, n)); psi = np.zeros((n, neps)); pi = np.zeros((n, neta))
# FX: X = EX - (I - EP)/sig; residual f - x = e1 (so x takes -e1).
g0[X, EX] = 1; g0[X, I] = -1 / sig; g0[X, EP] = 1 / sig; g0[X, X] = -1; psi[X, 0] = 1
# FP (no dependent): pi - beta EP - kappa x - u = e2.
g0[P, P] = 1; g0[P, EP] = -beta; g0[P, X] = -kappa; g0[P, U] = -1; psi[P, 1] = 1
# FI: I = phip pi + phix x; residual f - i = e3.
g0[I, P] = phip; g0[I, X] = phix; g0[I, I] = -1; psi[I, 2] = 1
# FU: U = rho U{1}; residual rho u(t-1) - u = e4.
g1[U, U] = -rho; g0[U, U] = -1; psi[U, 3] = 1
# FY (identity): Y = X + PI, no shock.
g0[Y, X] = 1; g0[Y, P] = 1; g0[Y, Y] = -1
# The lead positions: x(t) = E(t-1) x(t) + eta1, pi likewise.
g0[EX, X] = 1; g1[EX, EX] = 1; pi[EX, 0] = 1
g0[EP, P] = 1; g1[EP, EP] = 1; pi[EP, 1] = 1

# The pencil (G1, G0): roots S_kk / T_kk, stable inside the unit circle.
S, T, alpha, betas, Q, Z = ordqz(g1, g0, sort=lambda a, b: np.abs(a) < np.abs(b), output="real")
m = int(np.sum(np.abs(alpha) < np.abs(betas)))
nu = n - m
Qt = Q.T
q1, q2 = Qt[:m], Qt[m:]
u_, d_, vt = svd(q2 @ pi)
phi = q1 @ pi @ vt.T @ np.diag(1 / d_) @ u_.T
t11i = np.linalg.inv(T[:m, :m])
G = np.block([[t11i, -t11i @ (T[:m, m:] - phi @ T[m:, m:])], [np.zeros((nu, m)), np.eye(nu)]])
lagged = np.block([[S[:m, :m], S[:m, m:] - phi @ S[m:, m:]], [np.zeros((nu, n))]])
A = Z @ G @ lagged @ Z.T
F = Z @ G @ np.vstack([q1 - phi @ q2, np.zeros((nu, n))]) @ psi
assert nu == 2, nu

# Undetermined coefficients on u(t): cx = rho cx - (ci - rho cp)/sig, cp = beta rho cp + kappa cx + 1,
# ci = phip cp + phix cx; on the iid shocks the expectations drop out.
Mu = np.array([[1 - rho, 1 / sig, -rho / sig], [-kappa, 0, 1 - beta * rho], [phix, -1, phip]])
cx, ci, cp = np.linalg.solve(Mu, [0, 1, 0])
Me = np.array([[1, 1 / sig, 0], [-kappa, 0, 1], [phix, -1, phip]])  # unknowns (x, i, pi)
resp = {}
for k, rhs in enumerate([[-1, 0, 0], [0, 1, 0], [0, 0, 1]]):
    resp[k] = np.linalg.solve(Me, rhs)
Auc = np.zeros(5); Fuc = np.zeros((5, 4))
Auc[[X, I, P]] = np.array([cx, ci, cp]) * rho; Auc[U] = rho; Auc[Y] = (cx + cp) * rho
for k in range(3):
    x_, i_, p_ = resp[k]
    Fuc[[X, I, P], k] = [x_, i_, p_]; Fuc[Y, k] = x_ + p_
Fuc[[X, I, P], 3] = -np.array([cx, ci, cp]); Fuc[U, 3] = -1; Fuc[Y, 3] = -(cx + cp)
assert np.allclose(A[:5, U], Auc, atol=1e-10), (A[:5, U], Auc)
assert np.allclose(F[:5], Fuc, atol=1e-10), (F[:5], Fuc)
assert np.allclose(np.delete(A[:5], U, axis=1), 0, atol=1e-10)

np.set_printoptions(precision=17)
print("A column U (rows X PI I U Y):", repr(A[:5, U]))
print("F rows X PI I U Y:\n", repr(F[:5]))
print("A rows EX EP:\n", repr(A[5:]))
print("F rows EX EP:\n", repr(F[5:]))
