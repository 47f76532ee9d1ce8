#!/bin/bash
# Random effects (Swamy-Arora components) on a balanced panel of 10^6 rows (10^4 individuals
# of 100 periods, 3 regressors) by PREGRESS(MET=RAN,VCO=SA) under "zotapro RUN", beside R's
# plm(model="random", random.method="swar") on the same data. Both sides make the data from the
# same formulas; zota's figure is the run with the fit less the run without it, R's the fit
# alone. Medians of RUNS runs of wall time. Builds zotapro in Release first (build-rel).
# Needs r-cran-plm; not part of the tests. Usage: bench/random_effects_vs_plm.sh [runs]
set -e
cd "$(dirname "$0")/.."
RUNS=${1:-3}
ZOTA_FIT='PREGRESS(BLO=100,MET=RAN,VCO=SA,NOPRINT) Y\n# CONSTANT X1 X2 X3'
ZOTA_LABEL='PREGRESS(MET=RAN,VCO=SA)'
PLM_ARGS='model = "random", random.method = "swar"'
PLM_LABEL='random swar'
. bench/support/pregress_vs_plm_common.sh
