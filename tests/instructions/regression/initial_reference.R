# Reference for test_make_initial.cpp: an AR(2) series (rounded to 3 decimals) and R's
# Yule-Walker fit of it; the constant INITIAL gives is mean * (1 - sum(ar)).
options(digits=12)
set.seed(7)
y <- round(as.numeric(arima.sim(list(ar=c(0.5,-0.3)), n=40)) + 2, 3)
cat(paste(y, collapse=","), "\n")
f <- ar.yw(y, order.max=2, aic=FALSE)
cat(f$ar, f$x.mean, f$x.mean*(1-sum(f$ar)), "\n")
