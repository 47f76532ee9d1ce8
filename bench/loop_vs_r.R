# The same loop in R, for comparison with loop_vs_r.zpf.
x <- 0
for (i in 1:10000000) x <- x + i * 0.5
print(x, digits = 15)
