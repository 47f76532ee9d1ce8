# Makes the fixtures of per-year data dated by days, as R users write them: monthly,
# month-end, quarterly and annual columns of Date values with a missing value, to CSV
# (write.csv), a workbook (openxlsx), a Stata file (haven) and a dBase file (foreign).
# Run from this folder with Debian's r-base-core, r-cran-openxlsx, r-cran-haven and
# r-cran-foreign: Rscript make_dated_fixtures.R. The outputs are committed.
months <- seq(as.Date("2010-01-01"), by = "month", length.out = 36)
monthly <- data.frame(date = months, IP = 100 + (1:36) / 4)
monthly$IP[5] <- NA
write.csv(monthly, "r_monthly_dates.csv", row.names = FALSE)
month_end <- monthly
month_end$date <- seq(as.Date("2010-02-01"), by = "month", length.out = 36) - 1
write.csv(month_end, "r_month_end_dates.csv", row.names = FALSE)
quarterly <- data.frame(date = seq(as.Date("2010-01-01"), by = "quarter", length.out = 12),
                        GDP = 1000 + 10 * (1:12))
quarterly$GDP[3] <- NA
write.csv(quarterly, "r_quarterly_dates.csv", row.names = FALSE)
annual <- data.frame(date = seq(as.Date("2011-01-01"), by = "year", length.out = 10) - 1,
                     GDP = c(1990 + 0:9))
write.csv(annual, "r_annual_dates.csv", row.names = FALSE)
openxlsx::write.xlsx(monthly, "r_monthly_dates.xlsx")
haven::write_dta(monthly, "r_monthly_dates.dta")
foreign::write.dbf(monthly, "r_monthly_dates.dbf")
