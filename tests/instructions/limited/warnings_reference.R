# What R does with the fits that test_prb_lgt.cpp, test_ddv.cpp and test_censored.cpp expect
# warnings for; writes warnings_reference.txt ("name value" lines). Run from this folder:
# Rscript warnings_reference.R
suppressMessages({library(AER); library(sandwich)})
options(digits = 17)
out <- character()
put <- function(name, v) for (i in seq_along(v)) out <<- c(out, sprintf("%s%d %.17g", name, i, v[i]))
warned <- function(expr) {
  w <- 0
  withCallingHandlers(expr, warning = function(c) { w <<- w + 1; invokeRestart("muffleWarning") })
  w
}

# Complete separation: GPA > 3.0 on GPA. glm stops with "fitted probabilities numerically 0
# or 1 occurred" after "algorithm did not converge" (statsmodels refuses with
# PerfectSeparationError): the value is the number of warnings glm gave.
d <- read.csv("data/spector.csv")
d$SEP <- as.numeric(d$GPA > 3.0)
for (link in c("probit", "logit"))
  put(paste0("separation_", link), warned(glm(SEP ~ GPA, family = binomial(link), data = d)))
x <- 1:10
put("separation_ddv", warned(glm(as.numeric(x > 5) ~ x, family = binomial("logit"))))

# CLUSTER without robust errors: the plain standard errors differ from the clustered ones
# (by PSI), so a silent CLUSTER would mislead.
m <- glm(GRADE ~ GPA + TUCE + PSI, family = binomial("logit"), data = d)
put("logit_plain_se", sqrt(diag(vcov(m))))
put("logit_cluster_se", sqrt(diag(vcovCL(m, cluster = ~PSI, type = "HC0", cadjust = FALSE))))

# Values past a censoring limit: with an upper limit of 4, tobit(right = 4) censors every
# AFFAIRS >= 4; a model that censors only values equal to the limit takes them as uncensored.
a <- read.csv("data/affairs.csv")
put("affairs_above4_", sum(a$AFFAIRS > 4))
put("affairs_at4_", sum(a$AFFAIRS == 4))
put("affairs_below1_", sum(a$AFFAIRS < 1))
writeLines(out, "warnings_reference.txt")
