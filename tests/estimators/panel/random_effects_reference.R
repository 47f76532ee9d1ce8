# Reference numbers for test_random_effects.cpp: writes random_effects_reference.txt ("name
# value" lines) from plm's Grunfeld data (10 firms x 20 years, inv ~ value + capital). Run
# from this folder: Rscript random_effects_reference.R
options(digits = 17)
suppressMessages(library(plm))
data("Grunfeld", package = "plm")
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))
f <- inv ~ value + capital
G <- Grunfeld

# Random effects as plm estimates them.
re <- function(d, method, effect = "individual") {
  r <- plm(f, data = d, model = "random", random.method = method, effect = effect)
  list(b = coef(r), s2 = ercomp(r)$sigma2)
}
r <- re(G, "swar"); put("swar_b", r$b); put("swar_s2", r$s2)
r <- re(G, "walhus"); put("walhus_b", r$b); put("walhus_s2", r$s2)
r <- re(G, "nerlove"); put("nerlove_s2", r$s2)
r <- re(G, "swar", "twoways"); put("swar2_b", r$b); put("swar2_s2", r$s2)
r <- re(G, "swar", "time"); put("swarT_b", r$b); put("swarT_s2", r$s2)
# Unbalanced: firm 3 loses 1935-1937, firm 7 loses 1950 (entries 41-43 and 136).
U <- G[-c(41, 42, 43, 136), ]
r <- re(U, "swar"); put("swarU_b", r$b); put("swarU_s2", r$s2)

# The one-way GLS log likelihood at given components, by hand.
X <- cbind(1, G$value, G$capital); y <- G$inv; id <- G$firm; N <- nrow(G)
gls <- function(se, su, X, y, id) {
  Ti <- as.vector(table(id))[match(id, sort(unique(id)))]
  th <- 1 - sqrt(se / (se + Ti * su))
  mx <- apply(X, 2, function(c) ave(c, id)); my <- ave(y, id)
  Xs <- (X - th * mx) / sqrt(se); ys <- (y - th * my) / sqrt(se)
  V <- solve(crossprod(Xs)); b <- V %*% crossprod(Xs, ys)
  rss <- sum((ys - Xs %*% b)^2)
  ldet <- sum(tapply(Ti, id, function(t) (t[1] - 1) * log(se) + log(se + t[1] * su)))
  list(b = drop(b), V = V, logl = -0.5 * (length(y) * log(2 * pi) + ldet + rss))
}
# Standard errors of the swar fit with its components taken as known.
sw <- re(G, "swar")$s2; put("swar_se", sqrt(diag(gls(sw[1], sw[2], X, y, id)$V)))
g <- gls(2500, 7000, X, y, id); put("given_b", g$b); put("given_logl", g$logl)
# The maximum of the likelihood over the components.
nl <- function(p) if (p[1] <= 0 || p[2] < 0) 1e300 else -gls(p[1], p[2], X, y, id)$logl
o <- optim(c(2800, 7000), nl, control = list(reltol = 1e-14, maxit = 5000))
put("ml_s2", o$par); put("ml_logl", -o$value)

# Wansbeek-Kapteyn with the full correction, from its moment equations.
Xw <- X[, 2:3] - apply(X[, 2:3], 2, function(c) ave(c, id)); yw <- y - ave(y, id)
Vfe <- solve(crossprod(Xw)); bfe <- drop(Vfe %*% crossprod(Xw, yw))
rssfe <- sum((yw - Xw %*% bfe)^2)
u <- y - X[, 2:3] %*% bfe; ui <- tapply(u, id, mean); Ti <- as.vector(table(id)); n <- length(Ti)
S <- rowsum(X[, 2:3], id); XPX <- crossprod(S / sqrt(Ti)); Sall <- colSums(X[, 2:3])
NXX <- outer(Sall, Sall) / N
A <- rbind(c(N - n - 2, 0), c(n - 1 + sum(diag(Vfe %*% XPX)) - sum(diag(Vfe %*% NXX)), N - sum(Ti^2) / N))
q <- c(rssfe, sum(Ti * (ui - mean(u))^2))
s <- solve(A, q); put("wk_s2", s)
g <- gls(s[1], s[2], X, y, id); put("wk_b", g$b)
# Two-way pooled-residual moments without correction: e'e, T sum e_i^2 and G sum e_s^2 (a
# balanced panel) against N, G, P and N in the system's coefficients.
e <- residuals(lm(f, G)); tid <- G$year; P <- length(unique(tid))
A <- rbind(c(N, N, N), c(n, N, n), c(P, P, N))
q <- c(sum(e^2), sum(Ti * tapply(e, id, mean)^2), sum(as.vector(table(tid)) * tapply(e, tid, mean)^2))
s2 <- solve(A, q); s2[s2 < 0 & seq_along(s2) > 1] <- 0
put("walhus2_s2", s2)
# The period variance is 0 here: the GLS fit is the one-way fit.
put("walhus2_b", gls(s2[1], s2[2], X, y, id)$b)
# Swamy-Arora with both effects on the unbalanced panel, from its moment equations: the
# cross coefficients take the part of the other effect each between fit absorbs.
Xu <- cbind(1, U$value, U$capital); yu <- U$inv; iu <- U$firm; su <- U$year; Nu <- nrow(U)
w2 <- lm(yu ~ Xu[, 2:3] + factor(iu) + factor(su))
J <- length(unique(iu)) + length(unique(su)) - 1
between <- function(g) {
  Tg <- as.vector(table(g)); mx <- rowsum(Xu, g) / Tg; my <- rowsum(yu, g) / Tg
  V <- solve(crossprod(mx * sqrt(Tg))); b <- V %*% crossprod(mx * Tg, my)
  u <- yu - Xu %*% b; list(V = V, q = sum(Tg * (rowsum(u, g) / Tg)^2), Tg = Tg, mx = mx,
                          C = crossprod(rowsum(Xu, g)), G = length(Tg))
}
bi <- between(iu); bt <- between(su)
tr <- function(A, B) sum(A * B)
# a for each period: the sum of its firms' means; for each firm: the sum of its years' means.
aS <- rowsum(bi$mx[match(iu, sort(unique(iu))), ], su)
aI <- rowsum(bt$mx[match(su, sort(unique(su))), ], iu)
A <- rbind(c(Nu - J - 2, 0, 0),
           c(bi$G - 3, Nu - tr(bi$V, bi$C), bi$G - tr(bi$V, crossprod(aS))),
           c(bt$G - 3, bt$G - tr(bt$V, crossprod(aI)), Nu - tr(bt$V, bt$C)))
q <- c(sum(residuals(w2)^2), bi$q, bt$q)
s2 <- solve(A, q); s2[-1] <- pmax(s2[-1], 0); put("swarU2_s2", s2)
if (s2[3] == 0) put("swarU2_b", gls(s2[1], s2[2], Xu, yu, iu)$b)
# Wallace-Hussain with both effects and the full correction on the unbalanced panel.
VP <- solve(crossprod(Xu)); e <- drop(yu - Xu %*% VP %*% crossprod(Xu, yu))
side <- function(g) {
  Tg <- as.vector(table(g)); S <- rowsum(Xu, g)
  list(Tg = Tg, S = S, C = crossprod(S), XPX = crossprod(S / sqrt(Tg)), G = length(Tg),
       q = sum(Tg * (rowsum(e, g) / Tg)^2), at = match(g, sort(unique(g))))
}
I <- side(iu); P <- side(su)
cross <- function(own, other) {
  v <- rowsum(other$S[other$at, ], own$at)
  W <- crossprod(own$S / own$Tg, v); W <- W + t(W); tr(W, VP)
}
own <- function(s) Nu - 2 * tr(VP, s$C) + tr(VP %*% s$XPX %*% VP, s$C)
A <- rbind(c(Nu - 3, Nu - tr(VP, I$C), Nu - tr(VP, P$C)),
           c(I$G - tr(VP, I$XPX), own(I), I$G + tr(VP %*% I$XPX %*% VP, P$C) - cross(I, P)),
           c(P$G - tr(VP, P$XPX), P$G + tr(VP %*% P$XPX %*% VP, I$C) - cross(P, I), own(P)))
s2 <- solve(A, c(sum(e^2), I$q, P$q)); s2[-1] <- pmax(s2[-1], 0); put("walhusU2_s2", s2)
if (s2[3] == 0) put("walhusU2_b", gls(s2[1], s2[2], Xu, yu, iu)$b)
# Wansbeek-Kapteyn with both effects on the unbalanced panel: the within residuals' group
# means, and the other effect's part through the cell counts.
bfe2 <- coef(w2)[2:3]; Vfe2 <- vcov(w2)[2:3, 2:3] / summary(w2)$sigma^2
u <- drop(yu - Xu[, 2:3] %*% bfe2); Ni <- as.vector(table(iu)); Ns <- as.vector(table(su))
Sx <- colSums(Xu[, 2:3]); NXX2 <- outer(Sx, Sx) / Nu
XPX <- function(g) crossprod(rowsum(Xu[, 2:3], g) / sqrt(as.vector(table(g))))
sq <- function(g) sum(as.vector(table(g)) * (rowsum(u, g) / as.vector(table(g)) - mean(u))^2)
A <- rbind(c(Nu - J - 2, 0, 0),
           c(length(Ni) - 1 + tr(Vfe2, XPX(iu)) - tr(Vfe2, NXX2), Nu - sum(Ni^2) / Nu,
             length(Ni) - sum(Ns^2) / Nu),
           c(length(Ns) - 1 + tr(Vfe2, XPX(su)) - tr(Vfe2, NXX2), length(Ns) - sum(Ni^2) / Nu,
             Nu - sum(Ns^2) / Nu))
s2 <- solve(A, c(sum(residuals(w2)^2), sq(iu), sq(su))); s2[-1] <- pmax(s2[-1], 0)
put("wkU2_s2", s2)
if (s2[3] == 0) put("wkU2_b", gls(s2[1], s2[2], Xu, yu, iu)$b)
# One-way systems on the pooled residuals e0 and the within fit, balanced panel.
V0 <- solve(crossprod(X)); e0 <- drop(y - X %*% V0 %*% crossprod(X, y))
CI <- crossprod(rowsum(X, id)); K <- 3
oneway <- function(name, A, q) {
  s <- solve(A, q); s[2] <- max(s[2], 0); put(paste0(name, "_s2"), s)
  put(paste0(name, "_b"), gls(s[1], s[2], X, y, id)$b)
}
within0 <- c(N - n - 2, 0)
oneway("fb", rbind(within0, c(N - K, N - tr(V0, CI))), c(rssfe, sum(e0^2)))
oneway("gre", rbind(within0, c(N - K, N - K)), c(rssfe, sum(e0^2)))
oneway("woo", rbind(c(N - K, N - K), c(N - K, sum(Ti^2) - 3 * K)),
       c(sum(e0^2), sum(rowsum(e0, id)^2)))
Tg <- as.vector(table(id)); mx <- rowsum(X, id) / Tg
bB <- solve(crossprod(mx * sqrt(Tg)), crossprod(mx * Tg, rowsum(y, id) / Tg))
bw <- list(q = sum(Tg * (rowsum(y - X %*% bB, id) / Tg)^2))
oneway("swarDeg", rbind(within0, c(n - K, N - K * sum(Ti^2) / N)), c(rssfe, bw$q))
# Hausman by hand: slopes of the fixed and random effects at the WK components.
d <- bfe - g$b[2:3]; D <- s[1] * Vfe - g$V[2:3, 2:3]
put("wk_hausman", drop(t(d) %*% solve(D) %*% d))

# Cross-individual SUR over firms 1-3: positions 3-17 of each firm (a range from entry 3 to
# entry 57), position 5 dropped (entry 25 is out of the sample); Sigma from the pooled residuals.
keep <- setdiff(3:17, 5)
blk <- lapply(1:3, function(d) G[(d - 1) * 20 + keep, ])
Xs <- lapply(blk, function(b) cbind(1, b$value, b$capital)); ys <- lapply(blk, function(b) b$inv)
bp <- solve(Reduce(`+`, lapply(Xs, crossprod)), Reduce(`+`, Map(crossprod, Xs, ys)))
E <- sapply(1:3, function(d) ys[[d]] - Xs[[d]] %*% bp); Sig <- crossprod(E) / length(keep)
W <- solve(Sig); H <- 0; g <- 0
for (a in 1:3) for (c in 1:3) { H <- H + W[a, c] * crossprod(Xs[[a]], Xs[[c]]); g <- g + W[a, c] * crossprod(Xs[[a]], ys[[c]]) }
bs <- solve(H, g); put("sur_b", bs); put("sur_se", sqrt(diag(solve(H))))
E <- sapply(1:3, function(d) ys[[d]] - Xs[[d]] %*% bs); Sig <- crossprod(E) / length(keep)
put("sur_sigma", t(Sig)[upper.tri(Sig, diag = TRUE)])  # packed by rows
put("sur_logl", -length(keep) * 3 * log(2 * pi) / 2 - length(keep) / 2 * (log(det(Sig)) + 3))

writeLines(out, "random_effects_reference.txt")
