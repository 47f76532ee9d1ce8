# The More-Garbow-Hillstrom problems in R: optim (BFGS, CG, Nelder-Mead) and nlminb with
# analytic gradients from the standard starts; prints method, problem, evaluations, final
# value and microseconds per run, one line each, for bench/optimisers_vs_r.sh.
probs <- list(
  Rosenbrock = list(r = function(x) c(10 * (x[2] - x[1]^2), 1 - x[1]),
                    J = function(x) rbind(c(-20 * x[1], 10), c(-1, 0)), s = c(-1.2, 1)),
  FreudensteinRoth = list(r = function(x) c(-13 + x[1] + ((5 - x[2]) * x[2] - 2) * x[2],
                                            -29 + x[1] + ((x[2] + 1) * x[2] - 14) * x[2]),
                          J = function(x) rbind(c(1, 10 * x[2] - 3 * x[2]^2 - 2),
                                                c(1, 3 * x[2]^2 + 2 * x[2] - 14)),
                          s = c(0.5, -2)),
  PowellBadlyScaled = list(r = function(x) c(1e4 * x[1] * x[2] - 1, exp(-x[1]) + exp(-x[2]) - 1.0001),
                           J = function(x) rbind(c(1e4 * x[2], 1e4 * x[1]), c(-exp(-x[1]), -exp(-x[2]))),
                           s = c(0, 1)),
  BrownBadlyScaled = list(r = function(x) c(x[1] - 1e6, x[2] - 2e-6, x[1] * x[2] - 2),
                          J = function(x) rbind(c(1, 0), c(0, 1), c(x[2], x[1])), s = c(1, 1)),
  Beale = list(r = function(x) c(1.5, 2.25, 2.625) - x[1] * (1 - x[2]^(1:3)),
               J = function(x) cbind(-(1 - x[2]^(1:3)), x[1] * (1:3) * x[2]^(0:2)), s = c(1, 1)),
  HelicalValley = list(r = function(x) {
      th <- atan(x[2] / x[1]) / (2 * pi) + ifelse(x[1] < 0, 0.5, 0)
      c(10 * (x[3] - 10 * th), 10 * (sqrt(x[1]^2 + x[2]^2) - 1), x[3]) },
    J = function(x) { r2 <- x[1]^2 + x[2]^2; tp <- 2 * pi * r2
      rbind(c(100 * x[2] / tp, -100 * x[1] / tp, 10), c(10 * x[1] / sqrt(r2), 10 * x[2] / sqrt(r2), 0),
            c(0, 0, 1)) }, s = c(-1, 0, 0)),
  Bard = list(r = function(x) { u <- 1:15; v <- 16 - u; w <- pmin(u, v)
      c(0.14, 0.18, 0.22, 0.25, 0.29, 0.32, 0.35, 0.39, 0.37, 0.58, 0.73, 0.96, 1.34, 2.10, 4.39) -
        (x[1] + u / (v * x[2] + w * x[3])) },
    J = function(x) { u <- 1:15; v <- 16 - u; w <- pmin(u, v); d <- v * x[2] + w * x[3]
      cbind(-1, u * v / d^2, u * w / d^2) }, s = c(1, 1, 1)),
  Box3D = list(r = function(x) { t <- 0.1 * (1:10)
      exp(-t * x[1]) - exp(-t * x[2]) - x[3] * (exp(-t) - exp(-10 * t)) },
    J = function(x) { t <- 0.1 * (1:10)
      cbind(-t * exp(-t * x[1]), t * exp(-t * x[2]), -(exp(-t) - exp(-10 * t))) }, s = c(0, 10, 20)),
  PowellSingular = list(r = function(x) c(x[1] + 10 * x[2], sqrt(5) * (x[3] - x[4]),
                                          (x[2] - 2 * x[3])^2, sqrt(10) * (x[1] - x[4])^2),
    J = function(x) { a <- x[2] - 2 * x[3]; b <- x[1] - x[4]
      rbind(c(1, 10, 0, 0), c(0, 0, sqrt(5), -sqrt(5)), c(0, 2 * a, -4 * a, 0),
            c(2 * sqrt(10) * b, 0, 0, -2 * sqrt(10) * b)) }, s = c(3, -1, 0, 1)),
  Wood = list(r = function(x) c(10 * (x[2] - x[1]^2), 1 - x[1], sqrt(90) * (x[4] - x[3]^2), 1 - x[3],
                                sqrt(10) * (x[2] + x[4] - 2), (x[2] - x[4]) / sqrt(10)),
    J = function(x) rbind(c(-20 * x[1], 10, 0, 0), c(-1, 0, 0, 0), c(0, 0, -2 * sqrt(90) * x[3], sqrt(90)),
                          c(0, 0, -1, 0), c(0, sqrt(10), 0, sqrt(10)), c(0, 1 / sqrt(10), 0, -1 / sqrt(10))),
    s = c(-3, -1, -3, -1)))

for (name in names(probs)) {
  p <- probs[[name]]
  f <- function(x) sum(p$r(x)^2)
  g <- function(x) as.vector(2 * t(p$J(x)) %*% p$r(x))
  for (m in c("BFGS", "CG", "Nelder-Mead", "nlminb")) {
    run <- function() if (m == "nlminb") nlminb(p$s, f, g) else
      optim(p$s, f, if (m == "Nelder-Mead") NULL else g, method = m, control = list(maxit = 1000))
    res <- run()
    reps <- 20
    t0 <- proc.time()[["elapsed"]]
    for (k in 1:reps) run()
    us <- (proc.time()[["elapsed"]] - t0) / reps * 1e6
    calls <- if (m == "nlminb") res$evaluations[["function"]] else res$counts[["function"]]
    value <- if (m == "nlminb") res$objective else res$value
    cat(sprintf("%s %s %d %.10g %.1f\n", ifelse(m == "Nelder-Mead", "Simplex", m), name, calls, value, us))
  }
}
