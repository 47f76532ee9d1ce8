# Reference numbers for the PANEL tests: plm's within transformation (Within) and the
# random-effects quasi-demeaning with the swar theta, on the Grunfeld data of
# ../regression/data/grunfeld.csv (11 firms, 20 years each, firm-major).
# Run: Rscript panel_reference.R > panel_reference.txt
suppressMessages(library(plm))
d <- read.csv("../regression/data/grunfeld.csv")
d$YEAR <- ave(d$FIRM, d$FIRM, FUN = seq_along)
p <- pdata.frame(d, index = c("FIRM", "YEAR"))
w <- as.numeric(Within(p$INVEST))
re <- plm(INVEST ~ VALUE + CAPITAL, data = p, model = "random", random.method = "swar")
theta <- as.numeric(re$ercomp$theta)
s2e <- as.numeric(re$ercomp$sigma2["idios"])
s2u <- as.numeric(re$ercomp$sigma2["id"])
q <- as.numeric(p$INVEST) - theta * as.numeric(Between(p$INVEST))
out <- function(name, x) cat(sprintf("%s %.17g\n", name, x))
out("within_1", w[1]); out("within_57", w[57]); out("within_220", w[220])
out("within_ss", sum(w^2))
out("sigma2_idios", s2e); out("sigma2_indiv", s2u); out("theta", theta)
out("quasi_1", q[1]); out("quasi_57", q[57]); out("quasi_ss", sum(q^2))
