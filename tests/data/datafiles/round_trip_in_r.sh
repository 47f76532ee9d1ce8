#!/bin/sh
# Writes monthly and quarterly series with missing values through every writer R reads,
# with the program given as $1 (build/bin/zotapro), and compares what R reads entry for
# entry; then writes the same from R and reads it with the program. Needs Debian's
# r-base-core, r-cran-openxlsx, r-cran-readxl, r-cran-foreign and r-cran-haven; prints one line a check.
set -e
ZOTAPRO=$(readlink -f "$1")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
cat > out.zpf <<'PRG'
CALENDAR(M) 2001 1
ALLOCATE 2002:12
SET M = T*0.125
SET M 5 5 = %NA
SET N = -1E-05*T
OPEN COPY m.csv
COPY(FORMAT=CSV,DAT,ORG=COL) 1 24 M N
CLOSE COPY
OPEN COPY m.xlsx
COPY(FORMAT=XLSX,DAT,ORG=COL) 1 24 M N
CLOSE COPY
OPEN COPY m.dbf
COPY(FORMAT=DBF,ORG=COL) 1 24 M N
CLOSE COPY
OPEN COPY m.bin
COPY(FORMAT=BIN,ORG=COL) 1 24 M N
CLOSE COPY
OPEN COPY m.txt
COPY(FORMAT=FREE,ORG=COL) 1 24 M N
CLOSE COPY
CALENDAR(Q) 2001 1
SET Q 1 8 = 10*T
SET Q 2 2 = %NA
OPEN COPY q.csv
COPY(FORMAT=CSV,DAT,ORG=COL) 1 8 Q
CLOSE COPY
PRG
"$ZOTAPRO" RUN out.zpf
Rscript - <<'R'
m <- (1:24) / 8; m[5] <- NA; n <- -1e-05 * (1:24); q <- 10 * (1:8); q[2] <- NA
same <- function(what, a, b) cat(sprintf("%-28s %s\n", what, if (isTRUE(all.equal(a, b, tolerance = 0))) "same" else "DIFFERENT"))
d <- read.csv("m.csv"); same("CSV -> read.csv", list(d$M, d$N), list(m, n))
x <- openxlsx::read.xlsx("m.xlsx"); same("XLSX -> openxlsx", list(x$M, x$N), list(m, n))
y <- readxl::read_excel("m.xlsx"); same("XLSX -> readxl", list(y$M, y$N), list(m, n))
cat(sprintf("%-28s %s\n", "XLSX types in readxl", paste(sapply(y[c("M", "N")], class), collapse = " ")))
f <- foreign::read.dbf("m.dbf"); same("DBF -> read.dbf", list(f$M, f$N), list(m, n))
b <- readBin("m.bin", "double", 48, endian = "little"); same("BIN (ORG=COL) -> readBin", list(b[c(TRUE, FALSE)], b[c(FALSE, TRUE)]), list(m, n))
t <- read.table("m.txt", na.strings = "NA"); same("FREE -> read.table", list(t$V1, t$V2), list(m, n))
qq <- read.csv("q.csv"); same("CSV quarterly -> read.csv", qq$Q, q)
# And back: R writes, the program reads.
write.csv(data.frame(date = seq(as.Date("2001-01-01"), by = "month", length.out = 24), M = m, N = n), "r.csv", row.names = FALSE)
openxlsx::write.xlsx(data.frame(date = seq(as.Date("2001-01-01"), by = "quarter", length.out = 8), Q = q), "r.xlsx")
haven::write_dta(data.frame(date = seq(as.Date("2001-01-01"), by = "month", length.out = 24), M = m), "r.dta")
foreign::write.dbf(data.frame(M = m, N = n), "r.dbf")
R
# What the program read from R's files, written back as CSV for R to compare.
cat > in.zpf <<'PRG'
CALENDAR(M) 2001 1
ALLOCATE 2002:12
OPEN DATA r.csv
DATA(FORMAT=CSV,ORG=COL) 1 24 M1<<"M" N1<<"N"
OPEN DATA r.dta
DATA(FORMAT=DTA) 1 24 M2<<"M"
OPEN DATA r.dbf
DATA(FORMAT=DBF,ORG=COL,BLA=MIS) 1 24 M3<<"M" N3<<"N"
OPEN COPY back_m.csv
COPY(FORMAT=CSV,ORG=COL) 1 24 M1 N1 M2 M3 N3
CLOSE COPY
CALENDAR(Q) 2001 1
OPEN DATA r.xlsx
DATA(FORMAT=XLSX,ORG=COL,BLA=MIS) 1 8 Q1<<"Q"
OPEN COPY back_q.csv
COPY(FORMAT=CSV,ORG=COL) 1 8 Q1
CLOSE COPY
PRG
"$ZOTAPRO" RUN in.zpf
Rscript - <<'R'
m <- (1:24) / 8; m[5] <- NA; n <- -1e-05 * (1:24); q <- 10 * (1:8); q[2] <- NA
same <- function(what, a, b) cat(sprintf("%-28s %s\n", what, if (isTRUE(all.equal(a, b, tolerance = 0))) "same" else "DIFFERENT"))
# R's writers keep 15 significant digits (-3e-05 for -1e-05 * 3), so what comes back is
# the file's value: equal to 14 digits, with the NA in place.
same <- function(what, a, b) cat(sprintf("%-28s %s\n", what, if (isTRUE(all.equal(a, b, tolerance = 1e-14))) "same" else "DIFFERENT"))
b <- read.csv("back_m.csv")
same("R write.csv -> DATA", list(b$M1, b$N1), list(m, n))
same("R write_dta -> DATA", b$M2, m)
same("R write.dbf -> DATA", list(b$M3, b$N3), list(m, n))
same("R write.xlsx -> DATA", read.csv("back_q.csv")$Q1, q)
R
