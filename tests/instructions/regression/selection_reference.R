# Reference numbers for test_selection.cpp (stepwise selection and penalised least squares)
# on data/mroz.csv. The partial F levels come from anova on nested lm fits; ridge from its
# closed form. Run from this folder: Rscript selection_reference.R
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))
m <- read.csv("data/mroz.csv")
m$CONSTANT <- 1
cand <- c("CONSTANT", "EDUC", "EXPER", "EXPERSQ", "MOTHEDUC", "FATHEDUC")
rss <- function(vars) sum(resid(lm(reformulate(c(vars, "-1"), "LWAGE"), data = m))^2)
n <- nrow(m)

# Entry significance of adding v to the set: F(1, n - m - 1).
enter_p <- function(set, v) {
  a <- rss(set); b <- rss(c(set, v)); df <- n - length(set) - 1
  pf((a - b) * df / b, 1, df, lower.tail = FALSE)
}
# Removal significance of dropping v from the set: F(1, n - m).
remove_p <- function(set, v) {
  a <- rss(set); b <- rss(setdiff(set, v)); df <- n - length(set)
  pf((b - a) * df / a, 1, df, lower.tail = FALSE)
}

# Forward from the forced CONSTANT EDUC EXPER EXPERSQ: the better of MOTHEDUC and FATHEDUC
# first, then the other.
base <- cand[1:4]
r5 <- rss(c(base, "MOTHEDUC")); r6 <- rss(c(base, "FATHEDUC"))
first <- if (r6 < r5) "FATHEDUC" else "MOTHEDUC"
second <- setdiff(c("MOTHEDUC", "FATHEDUC"), first)
cat("forward order:", first, second, "\n")
put("fwd_p", c(enter_p(base, first), enter_p(c(base, first), second)))
put("fwd_b", coef(lm(reformulate(c(base, first, second, "-1"), "LWAGE"), data = m)))

# General to specific with the first three forced and nothing allowed to stay.
set <- cand
p <- numeric()
for (v in rev(cand[4:6])) { p <- c(p, remove_p(set, v)); set <- setdiff(set, v) }
put("gto_p", p)
put("gto_b", coef(lm(LWAGE ~ EDUC + EXPER, data = m)))

# Ridge: (X'X + lambda diag(w^2 s^2))^-1 X'y, plain and with scale factors s.
X <- as.matrix(m[, c("CONSTANT", "EDUC", "EXPER")]); y <- m$LWAGE
w <- c(0, 1, 2); s <- c(1, 2, 4); lambda <- 50
put("ridge_b", solve(crossprod(X) + lambda * diag(w^2), crossprod(X, y)))
put("ridge_scaled_b", solve(crossprod(X) + lambda * diag(w^2 * s^2), crossprod(X, y)))
# Centred moments with lambda 0: least squares with an intercept.
put("centred_b", coef(lm(LWAGE ~ EDUC + EXPER, data = m)))

writeLines(out, "selection_reference.txt")
