# What R reads where pandas left a missing value as an empty field: NA, where DATA's
# default BLA=ZERO reads 0 (test_data_programs.cpp).
# Run: Rscript blank_fields_reference.R > blank_fields_reference.out
x <- read.csv(file.path("..", "..", "..", "data", "datafiles", "pandas_quarterly_dates.csv"))
cat("GDP", x$GDP[3], "\n")
