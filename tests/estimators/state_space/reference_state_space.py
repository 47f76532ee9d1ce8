# Reference numbers of the state-space engine tests from statsmodels (Debian's
# python3-statsmodels): exact diffuse log likelihoods and smoothed levels on the Nile flows
# (Rscript -e 'cat(Nile)' > nile.txt).
import numpy as np
import statsmodels.api as sm

y = np.loadtxt("nile.txt")
for kind, params in (("local level", [15099, 1469.1]), ("local linear trend", [15000, 1400, 5])):
    m = sm.tsa.UnobservedComponents(y, kind)
    m.ssm.initialize_diffuse()
    r = m.smooth(params)
    print(kind, repr(r.llf), repr(r.smoothed_state[0][0]), repr(r.smoothed_state[0][49]), repr(r.smoothed_state[0][99]))
