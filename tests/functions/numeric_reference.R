# Reference values for test_fn_matrix_stats.cpp and test_fn_decompositions.cpp
# (R's quantile type 7, solve, svd, eigen); run with Rscript and copy the printed numbers.
options(digits = 17)
v <- c(3, 1, 4, 1, 5, 9, 2, 6)
print(quantile(v, c(0, 0.25, 0.5, 0.9, 1), type = 7, names = FALSE))
print(rank(v))
x <- c(0, 0.5, 1.5, 2, 3); y <- x^2
print(sum(diff(x) * (head(y, -1) + tail(y, -1)) / 2))
A <- matrix(c(4, 2, 1, 1, 5, 3, 2, 1, 6), 3)
print(solve(A, c(1, 2, 3)))
G <- matrix(c(1, 2, 3, 4, 5, 7), 3)
s <- svd(G); print(s$v %*% diag(1 / s$d) %*% t(s$u))
S <- matrix(c(4, 1, 2, 1, 5, 3, 2, 3, 6), 3)
print(eigen(S)$values)
print(svd(G)$d)
# Transforms
A <- matrix(c(1, 2, 3, 4), 2); B <- matrix(c(0, 1, 5, 2, 1, 3), 2)
print(as.vector(kronecker(A, B)))
C <- matrix(c(1, 0, 2, 1, 1, 1, 3, 0, 1, 2, 0, 1), 6)
print(as.vector(kronecker(A, matrix(c(1, 2, 3, 4, 5, 6), 2, 3)) %*% C))
S <- matrix(c(4, 1, 2, 1, 5, 3, 2, 3, 6), 3); Bq <- matrix(c(1, 0, 1, 2, 1, 0), 3)
print(as.vector(t(Bq) %*% S %*% Bq))
print(as.vector(cov2cor(S)))
# Complex matrices
Z <- matrix(c(1+2i, 3-1i, 0+1i, 2+0i, 1-1i, 4+2i), 3)
print(svd(Z)$d)
