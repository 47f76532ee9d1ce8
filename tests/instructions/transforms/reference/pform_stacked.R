# Reference layout for PFORM(IND=...) on a random unbalanced panel: the value of each
# observation placed at its individual (ascending identifier) and its rank of appearance
# within the individual (a group-wise cumulative count), individual after individual,
# missing where an individual has fewer observations. Run: Rscript pform_stacked.R
set.seed(20261217)
n <- 14
ids <- sample(c(3, 8, 5, 12), n, replace = TRUE)
values <- round(runif(n, -10, 10), 2)
period <- ave(seq_along(ids), ids, FUN = seq_along)  # cumulative count per individual
groups <- sort(unique(ids))
width <- max(period)
layout <- rep(NA, length(groups) * width)
for (i in seq_len(n)) layout[(match(ids[i], groups) - 1) * width + period[i]] <- values[i]
cat("ids:", ids, "\n")
cat("values:", values, "\n")
cat("periods, individuals:", width, length(groups), "\n")
cat("layout:", layout, "\n")
