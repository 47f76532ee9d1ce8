# Reference quartiles for test_box_plot.cpp: R's default quantile (type 7) of each set.
# Run: Rscript tests/graphics/box_plot_quantiles.R
sets <- list(
  four = c(3, 1, 4, 1.5),
  eleven = c(2.3, -1.2, 7.7, 0.4, 3.3, 9.1, -4.8, 5.5, 1.1, 6.2, 2.9),
  ties = c(5, 5, 5, 2, 2, 8, 8),
  two = c(10, 20),
  one = c(42),
  hundred = ((1:100) * 37) / 7
)
for (nm in names(sets)) {
  q <- quantile(sets[[nm]], c(0.25, 0.5, 0.75), type = 7, names = FALSE)
  cat(sprintf("%s %.17g %.17g %.17g\n", nm, q[1], q[2], q[3]))
}
# The GBOX program test's series.
q <- quantile(c(23, 45, 12, 67, 89, 34, 56, 78, 90, 11, 5, 60), c(0.25, 0.5, 0.75), type = 7, names = FALSE)
cat(sprintf("program %.17g %.17g %.17g\n", q[1], q[2], q[3]))
