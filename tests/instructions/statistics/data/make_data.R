# The R data sets the statistics tests read, written as CSV (R's datasets are public
# domain). Run here: Rscript data/make_data.R
w <- function(df, file) write.csv(df, file.path("data", file), row.names = FALSE)
w(data.frame(OZONE = airquality$Ozone), "airquality_ozone.csv")
w(data.frame(LEVEL = as.numeric(LakeHuron)), "lakehuron.csv")
w(data.frame(MDEATHS = as.numeric(mdeaths), FDEATHS = as.numeric(fdeaths)), "ukdeaths.csv")
w(data.frame(ERUPTIONS = faithful$eruptions), "faithful_eruptions.csv")
