# Reference values for the quadratic programming test (R with the quadprog package):
# Nocedal and Wright's example 16.4, min x'Qx/2 + c'x with Q = 2I, c = (-2, -5),
# -x1 + 2x2 <= 2, x1 + 2x2 <= 6, x1 - 2x2 <= 2, x >= 0.
# Prints the solution (1.4, 1.7), the minimum -6.45 and the multipliers (0.8, 0, 0, 0, 0).
# Run: Rscript tests/numerics/optimisers/quadratic_program_reference.R
library(quadprog)
A <- rbind(c(-1, 2), c(1, 2), c(1, -2))
# solve.QP minimises -d'x + x'Dx/2 subject to t(Amat) x >= bvec.
s <- solve.QP(diag(2, 2), c(2, 5), t(rbind(-A, diag(2))), c(-c(2, 6, 2), 0, 0))
print(s$solution, digits = 15)
print(s$value, digits = 15)
print(s$Lagrangian, digits = 15)
