# Reference values for the matrix-layer tests: determinants, inverses and Cholesky
# factors of fixed matrices, computed with R's LAPACK routines.
options(digits = 17)
show <- function(name, x) cat(name, "=", paste(sprintf("%.17g", as.vector(x)), collapse = ", "), "\n")
A3 <- matrix(c(4, 2, 1, 3, 5, 2, 1, 1, 6), 3)          # by columns
A4 <- matrix(c(2, -1, 0, 3, 1, 4, 2, -2, 0.5, 1, 3, 1, -1, 2, 1, 5), 4)
S3 <- matrix(c(4, 2, 0.6, 2, 5, 1.5, 0.6, 1.5, 3), 3)
show("det A3", det(A3)); show("inv A3", solve(A3))
show("det A4", det(A4)); show("inv A4", solve(A4))
show("det S3", det(S3)); show("logdet S3", determinant(S3)$modulus)
show("chol S3 (lower, by columns)", t(chol(S3))); show("inv S3", solve(S3))
show("inv chol S3", solve(t(chol(S3))))
show("A3^3", A3 %*% A3 %*% A3)
