# Makes the labeled-text fixtures as R users write them: a table of a date column, a
# quarterly series with a missing value and a second series, written space-separated
# (write.table, PRN) and tab-separated (write.table with sep="\t", a .txt the panel's text
# type reads). Run from this folder with Debian's r-base-core: Rscript make_table_fixtures.R.
# The outputs are committed.
q <- data.frame(date = sprintf("%dQ%d", rep(2000:2002, each = 4), rep(1:4, 3)),
                GDP = 500 + 2.5 * (1:12), RATE = c(1.25, 1.5, NA, 2, 2.25, 2.5, 2.75, 3, 3.25, 3.5, 3.75, 4))
write.table(q, "r_table.prn", quote = FALSE, row.names = FALSE)
write.table(q, "r_table_tab.txt", sep = "\t", quote = FALSE, row.names = FALSE)
