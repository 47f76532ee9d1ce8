# Reference fits for test_likelihood_kernels.cpp: the same 30 observations the test builds
# (t = 1..30), fitted by glm. Run: Rscript likelihood_reference.R
t <- 1:30
x <- 2 * sin(1.7 * t) + t / 30
y <- as.numeric(x + 0.3 + 1.5 * cos(2.3 * t) > 0)
count <- floor(abs(3 * cos(0.9 * t)) + (t %% 4))
tight <- glm.control(epsilon = 1e-15, maxit = 100)
p <- glm(y ~ x, family = binomial(link = "probit"), control = tight)
l <- glm(y ~ x, family = binomial(link = "logit"), control = tight)
q <- glm(count ~ x, family = poisson, control = tight)
show <- function(name, m) cat(sprintf("%s %.12f %.12f %.12f\n", name, coef(m)[1], coef(m)[2], logLik(m)))
show("probit", p); show("logit", l); show("poisson", q)
