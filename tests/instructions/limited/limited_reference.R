# Reference numbers for test_limited.cpp: writes limited_reference.txt ("name value" lines)
# from data/spector.csv (Spector and Mazzeo's grades). Run from this folder:
# Rscript limited_reference.R
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))

d <- read.csv("data/spector.csv")
X <- cbind(1, d$GPA, d$TUCE, d$PSI)
for (link in c("probit", "logit")) {
  m <- glm(GRADE ~ GPA + TUCE + PSI, family = binomial(link = link), data = d,
           control = glm.control(epsilon = 1e-14, maxit = 100))
  b <- coef(m)
  eta <- drop(X %*% b)
  q <- 2 * d$GRADE - 1
  # Standard errors from the observed Hessian of the log likelihood.
  if (link == "probit") {
    s <- q * eta
    lam <- dnorm(s) / pnorm(s)
    w <- lam * (s + lam)
    p <- pnorm(s)
  } else {
    mu <- plogis(eta)
    w <- mu * (1 - mu)
    p <- ifelse(d$GRADE == 1, mu, 1 - mu)
  }
  H <- crossprod(X * w, X)
  put(paste0(link, "_b"), b)
  put(paste0(link, "_se"), sqrt(diag(solve(H))))
  put(paste0(link, "_logl"), as.numeric(logLik(m)))
  put(paste0(link, "_correct"), sum(p >= 0.5))
  n1 <- sum(d$GRADE); n <- nrow(d); l0 <- n1 * log(n1 / n) + (n - n1) * log(1 - n1 / n)
  l <- as.numeric(logLik(m))
  put(paste0(link, "_r2"), 1 - (l0 / l)^(2 * l0 / n))
  put(paste0(link, "_p"), p[c(1, 32)])
  # Observation 1's score for each coefficient: x times dl/deta.
  g <- if (link == "probit") q * lam else d$GRADE - mu
  put(paste0(link, "_der1_"), X[1, ] * g[1])
  # Heteroscedasticity-consistent (sandwich) covariance.
  S <- crossprod(X * g)
  put(paste0(link, "_rob_se"), sqrt(diag(solve(H) %*% S %*% solve(H))))
}

# DDV's extreme-value binary model is the complementary log-log link; weights are glm's prior
# weights.
cl <- glm(GRADE ~ GPA + TUCE + PSI, family = binomial(link = "cloglog"), data = d,
          control = glm.control(epsilon = 1e-14, maxit = 100))
put("cloglog_b", coef(cl))
put("cloglog_logl", as.numeric(logLik(cl)))
w <- 1 + d$TUCE / 10
wl <- suppressWarnings(glm(GRADE ~ GPA + TUCE + PSI, family = binomial(link = "logit"), data = d,
                           weights = w, control = glm.control(epsilon = 1e-14, maxit = 100)))
put("wlogit_b", coef(wl))

# DDV. Ordered and multinomial models on MASS's housing, a row per person: satisfaction
# coded 1, 2, 3 (low to high), influence and contact as dummies, and the type as dummies.
suppressPackageStartupMessages({ library(MASS); library(nnet); library(survival); library(AER) })
h <- housing[rep(seq_len(nrow(housing)), housing$Freq), ]
house <- data.frame(SAT = as.integer(h$Sat), INFLM = as.numeric(h$Infl == "Medium"),
                    INFLH = as.numeric(h$Infl == "High"), APART = as.numeric(h$Type == "Apartment"),
                    ATRIUM = as.numeric(h$Type == "Atrium"), TERRACE = as.numeric(h$Type == "Terrace"),
                    CONTH = as.numeric(h$Cont == "High"))
write.csv(house, "data/housing.csv", row.names = FALSE)
for (method in c("logistic", "probit", "cloglog")) {
  o <- polr(factor(SAT) ~ INFLM + INFLH + APART + ATRIUM + TERRACE + CONTH, data = house,
            method = method, control = list(reltol = 1e-14, maxit = 1000))
  tag <- c(logistic = "ologit", probit = "oprobit", cloglog = "ocloglog")[[method]]
  put(paste0(tag, "_b"), c(coef(o), o$zeta))
  put(paste0(tag, "_logl"), as.numeric(logLik(o)))
}
mn <- multinom(factor(SAT) ~ INFLM + INFLH + APART + ATRIUM + TERRACE + CONTH, data = house,
               reltol = 1e-14, maxit = 1000, trace = FALSE)
put("mnl_b", as.vector(t(coef(mn))))
put("mnl_logl", as.numeric(logLik(mn)))

# Conditional logit on the travel-mode choices: four alternatives for each person.
data("TravelMode")
tm <- data.frame(ID = as.integer(TravelMode$individual), MODE = as.integer(TravelMode$mode),
                 CHOICE = as.numeric(TravelMode$choice == "yes"), WAIT = TravelMode$wait,
                 GCOST = TravelMode$gcost)
write.csv(tm, "data/travelmode.csv", row.names = FALSE)
cl <- clogit(CHOICE ~ WAIT + GCOST + strata(ID), data = tm, control = coxph.control(eps = 1e-14))
put("clogit_b", coef(cl))
put("clogit_se", sqrt(diag(vcov(cl))))
put("clogit_logl", cl$loglik[2])

# Poisson counts of recreation trips.
data("RecreationDemand")
rd <- data.frame(TRIPS = RecreationDemand$trips, QUALITY = RecreationDemand$quality,
                 INCOME = RecreationDemand$income, COSTC = RecreationDemand$costC,
                 COSTS = RecreationDemand$costS)
write.csv(rd, "data/recreation.csv", row.names = FALSE)
p <- glm(TRIPS ~ QUALITY + INCOME + COSTC + COSTS, family = poisson, data = rd,
         control = glm.control(epsilon = 1e-14, maxit = 100))
put("pois_b", coef(p))
put("pois_se", sqrt(diag(vcov(p))))
put("pois_logl", as.numeric(logLik(p)))
p0 <- glm(TRIPS ~ 1, family = poisson, data = rd)
put("pois_logl0", as.numeric(logLik(p0)))
writeLines(out, "limited_reference.txt")
