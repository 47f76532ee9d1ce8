# The side-by-side run shared by the panel scripts (sourced by bash after cd to the repository
# root): one balanced panel of 10^6 rows (10^4 individuals of 100 periods, 3 regressors) made by
# the same formulas on both sides, fitted by the caller's PREGRESS line and by R's plm with the
# caller's arguments. The caller sets RUNS, ZOTA_FIT (the PREGRESS instruction and its card, as
# a printf format), ZOTA_LABEL, PLM_ARGS (the arguments after "data = d") and PLM_LABEL.
. bench/support/zotapro_timing.sh
zota_build zotapro
ZOTAPRO=$PWD/build-rel/bin/zotapro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The data: individual i = (t-1)/100, period s = (t-1) mod 100, with effects in y.
cat > "$work/data.zpf" <<'ZPF'
ALLOCATE 1000000
SET ID = %IDIV(T-1,100)
SET PD = %MOD(T-1,100)
SET X1 = SIN(0.001*T)+COS(ID)
SET X2 = COS(0.37*T)+0.01*PD
SET X3 = SIN(1.3*T)*0.5+SIN(ID*PD)
SET Y = 1+0.5*X1-0.3*X2+0.2*X3+COS(3*ID)+0.02*PD+SIN(T*T*0.0001)
ZPF
{ cat "$work/data.zpf"; printf "$ZOTA_FIT\\nDISPLAY %%BETA\\n"; } > "$work/fit.zpf"
{
  cat <<'R'
suppressMessages(library(plm))
t <- as.numeric(1:1000000)
id <- (t - 1) %/% 100
pd <- (t - 1) %% 100
x1 <- sin(0.001 * t) + cos(id)
x2 <- cos(0.37 * t) + 0.01 * pd
x3 <- sin(1.3 * t) * 0.5 + sin(id * pd)
y <- 1 + 0.5 * x1 - 0.3 * x2 + 0.2 * x3 + cos(3 * id) + 0.02 * pd + sin(t * t * 0.0001)
d <- pdata.frame(data.frame(id, pd, y, x1, x2, x3), index = c("id", "pd"))
m <- NULL
times <- replicate(as.integer(commandArgs(TRUE)[1]),
R
  printf '  system.time(m <<- plm(y ~ x1 + x2 + x3, data = d, %s))[["elapsed"]])\n' "$PLM_ARGS"
  printf 'cat("R plm coefficients:", sprintf("%%.10g", coef(m)), "\\n")\n'
  printf 'cat(sprintf("R plm %s (median of %%d): %%.0f ms\\n", length(times), 1000 * median(times)))\n' \
    "$PLM_LABEL"
} > "$work/fit.R"

"$ZOTAPRO" RUN "$work/fit.zpf" >/dev/null 2>&1 || true
echo "zota coefficients:"; tail -3 "$work/fit.lst"
fit=$(zota_median_ms "$ZOTAPRO" "$work" fit.zpf "$RUNS")
data=$(zota_median_ms "$ZOTAPRO" "$work" data.zpf "$RUNS")
echo "zota $ZOTA_LABEL (median of $RUNS): $((fit - data)) ms (run $fit ms, data alone $data ms)"
if command -v Rscript >/dev/null 2>&1; then Rscript "$work/fit.R" "$RUNS"; fi
