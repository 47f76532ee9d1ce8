// The function picker's details of every built-in function: category bits, one-line
// description and argument names, one row per row of FuncInfo in the same order. Categories
// are complete; only some descriptions and argument texts are published, the others are
// empty until written. Extracted once by a script; this file is now the only source.
#include "language/tables/function_table.h"

namespace zota {

// Gives each category its own single bit, 0x1 up to 0x4000, so the first field of a
// FunctionDetails row can put one function in several categories by OR-ing them. For example,
// 0x4028 on %RANMVNORMAL is 0x4000 + 0x20 + 0x8: Bayesian Methods, Random Number Generation and
// Matrix. Changing a bit here means changing every row that carries it. Rows are matched by
// position alone; the number and name ending each row are only comments. If a row is dropped, the
// file still compiles: later rows move up one function and the last element is left zeroed. An
// extra row beyond the declared count fails to compile.
const FUNCTIONCATEGORY functionCategories[kFunctionCategoryCount] = {
    {0x1, "Recent Additions"},
    {0x2, "Common Mathematical"},
    {0x4, "Trigonometric"},
    {0x8, "Matrix"},
    {0x10, "Probability (Density/CDF)"},
    {0x20, "Random Number Generation"},
    {0x40, "String/Label"},
    {0x80, "Date/Entry Number"},
    {0x100, "Financial"},
    {0x200, "Complex Numbers/Matrices"},
    {0x400, "Equation/Regression Lists"},
    {0x800, "Model"},
    {0x1000, "Polynomial"},
    {0x2000, "Utility"},
    {0x4000, "Bayesian Methods"},
};

// {categories, description, arguments}
const FUNCTIONDETAILS FunctionDetails[kFunctionCount] = {
    {0x2000, "Conditional execution", "condition,if true,if false"}, // 27 %IF
    {0x2000, "Loop within expression", "index,start value,end value,expression"}, // 28 %DO
    {0x2000, "Empty function for grouping subexpressions", ""}, // 29 %
    {0x40, "Label of variable or matrix", "variable"}, // 30 %LABEL
    {0x2000, "1 when the argument is defined (a value, or an object that exists), else 0", "variable"}, // 31 %DEFINED
    {0x2001, "1 when the text is a name in use, else 0", "name"}, // 32 %CHECKNAME
    {0x2001, "Pointer to a variable", "variable"}, // 33 %PTR
    {0x2001, "The variable a pointer points to", "pointer"}, // 34 %DEREF
    {0x2, "Integer converted to real", "N"}, // 35 FLOAT
    {0x2, "Real truncated toward zero to an integer; NA gives 0", "X"}, // 36 FIX
    {0x6, "Element by element sine", "A"},   // 37 SIN
    {0x6, "Sine", "X"},                      // 38 SIN
    {0x6, "", ""},                           // 39 COS
    {0x6, "Cosine", "X"}, // 40 COS
    {0x6, "", ""},                           // 41 TAN
    {0x6, "Tangent", "X"}, // 42 TAN
    {0x2, "Natural logarithm; NA for X <= 0", "X"}, // 43 LOG
    {0x2, "Exponential", "X"}, // 44 EXP
    {0x2, "Absolute value", "X"}, // 45 ABS
    {0x2, "Square root; NA for X < 0", "X"}, // 46 SQRT
    {0x2, "Sign: -1, 0 or 1", "X"}, // 47 %SIGN
    {0x2, "Absolute value of A with the sign of B (B = 0 counts as positive)", "A,B"}, // 48 %TSIGN
    {0x6, "Cotangent", "X"}, // 49 %COT
    {0x6, "Secant", "X"}, // 50 %SEC
    {0x6, "Cosecant", "X"}, // 51 %CSC
    {0x6, "Arc cosine; NA for |X| > 1", "X"}, // 52 %ACOS
    {0x6, "Arc sine; NA for |X| > 1", "X"}, // 53 %ASIN
    {0x6, "Arc tangent", "X"}, // 54 %ATAN
    {0x6, "Hyperbolic cosine", "X"}, // 55 %COSH
    {0x6, "Hyperbolic sine", "X"}, // 56 %SINH
    {0x6, "Hyperbolic tangent", "X"}, // 57 %TANH
    {0x2000, "Position of T in a cycle of length N: 1,2,...,N,1,2,...", "T,N"}, // 58 %CLOCK
    {0x2000, "Number of the block of N that T falls in: 1 for 1 to N, 2 for N+1 to 2N", "T,N"}, // 59 %BLOCK
    {0x2000, "Remainder of A/B with the sign of A, A-B*%IDIV(A,B)", "A,B"}, // 60 %MOD
    {0x2000, "Integer division truncating toward zero", "A,B"}, // 61 %IDIV
    {0x2000, "CPU Clock Time in seconds (whole seconds of processor time used by the program)", ""}, // 62 %CPUTIME
    {0x2000, "Version number of the program", ""}, // 63 %ZOTAVERSION
    {0x2000, "Centimetres converted to inches, for window and graph sizes", "centimetres"}, // 64 %CM
    {0x2000, "", ""},                        // 65 %CHOICE
    {0x80, "", ""},                          // 66 %CAL
    {0x80, "", ""},                          // 67 %YEAR
    {0x80, "", ""},                          // 68 %MONTH
    {0x80, "", ""},                          // 69 %DAY
    {0x80, "", ""},                          // 70 %TODAY
    {0x80, "", ""},                          // 71 %WEEKDAY
    {0x80, "", ""},                          // 72 %INDIV
    {0x80, "", ""},                          // 73 %PERIOD
    {0xc0, "", ""},                          // 74 %DATELABEL
    {0xc0, "Formatted Date Label for Entry", "format,entry"}, // 75 %DATELABEL
    {0x80, "", ""},                          // 76 %CALENDAR
    {0x80, "", ""},                          // 77 %PANELOBS
    {0x80, "", ""},                          // 78 %PANELSIZE
    {0xc0, "", ""},                          // 79 %DATEANDTIME
    {0x80, "", ""},                          // 80 %TRADEDAY
    {0x80, "", ""},                          // 81 %DAYCOUNT
    {0x80, "", ""},                          // 82 %EASTER
    {0x80, "", ""},                          // 83 %FLOATINGDATE
    {0x80, "", ""},                          // 84 %CLOSESTDATE
    {0x80, "", ""},                          // 85 %CLOSESTWEEKDAY
    {0x80, "", ""},                          // 86 %DOW
    {0x80, "", ""},                          // 87 %JULIAN
    {0x80, "", ""},                          // 88 %JULIANSTART
    {0x80, "", ""},                          // 89 %YMDJULIAN
    {0x81, "", ""},                          // 90 %JULIANFROMCODED
    {0x81, "", ""},                          // 91 %JULIANFROMYMD
    {0x80, "", ""},                          // 92 %YMDAYCOUNT
    {0x80, "", ""},                          // 93 %YMDDOW
    {0x2080, "Default end entry of series (0 when none is set)", ""}, // 94 %ALLOCEND
    {0x2000, "", ""},                        // 95 %GRPARM
    {0x2000, "Larger of two integers", "A,B"}, // 96 %IMAX
    {0x2000, "Smaller of two integers", "A,B"}, // 97 %IMIN
    {0x2000, "Absolute value of an integer", "N"}, // 98 %IABS
    {0x2, "Larger of two reals; NA if either is NA", "A,B"}, // 99 %MAX
    {0x2, "Smaller of two reals; NA if either is NA", "A,B"}, // 100 %MIN
    {0x2, "X rounded to D decimal places (D < 0: to tens, hundreds...), halves away from zero", "X,D"}, // 101 %ROUND
    {0x2, "Fractional part X-FIX(X), with the sign of X", "X"}, // 102 %FRAC
    {0x2, "X rounded to 15 significant digits, dropping binary rounding noise", "X"}, // 103 %NOPREC
    {0x2002, "1 if the matrix has elements and none is NA, else 0", "A"}, // 104 %VALID
    {0x2002, "1 if X is not NA, else 0", "X"}, // 105 %VALID
    {0x2002, "X, or NA if X has overflowed or is not a valid number", "X"}, // 106 %OVCHECK
    {0x100, "Present value of N payments of P at rate R per period (P*N at R = 0)", "P,R,N"}, // 107 %ANNUITY
    {0x100, "Payment per period that repays P in N periods at rate R (P/N at R = 0)", "P,R,N"}, // 108 %PAYMENT
    {0x2, "Box-Cox transformation (X^L-1)/L, log X at L = 0", "X,L"}, // 109 %BOXCOX
    {0x10, "Standard normal density", "X"}, // 110 %DENSITY
    {0x10, "Log density of vector U when it is normal with mean 0 and covariance matrix S", "S,U"}, // 111 %LOGDENSITY
    {0x10, "Log normal density of X with mean 0 and variance V", "V,X"}, // 112 %LOGDENSITY
    {0x10, "Log density of vector U when its elements are independent normals with mean 0 and variances V", "V,U"}, // 113 %LOGDENSITYDIAG
    {0x10, "Normal log likelihood of N vectors with mean 0 and covariance matrix S, given UU, the sum of their outer products", "S,UU,N"}, // 114 %LOGDENSITYCV
    {0x10, "Log density of vector U when it is multivariate GED with shape C and scale matrix S (the covariance when C = 1 or U has one element)", "U,C,S"}, // 115 %LOGGEDDENSITY
    {0x10, "Normal log likelihood of N vectors with mean 0, concentrated at S, the maximum likelihood covariance matrix", "S,N"}, // 116 %LOGCONCDENSITY
    {0x10, "Standard normal distribution function", "X"}, // 117 %CDF
    {0x10, "Log normal distribution function of X with mean 0 and variance V", "V,X"}, // 118 %LOGCDF
    {0x10, "Two-tailed normal significance of X", "X"}, // 119 %ZTEST
    {0x10, "Bivariate standard normal P(X<=A,Y<=B) with correlation RHO", "A,B,RHO"}, // 120 %BICDF
    {0x10, "Significance of F with N1 and N2 degrees of freedom (N2 NA: chi-square limit)", "F,N1,N2"}, // 121 %FTEST
    {0x10, "t density", "X,DF"}, // 122 %TDENSITY
    {0x10, "t distribution function", "X,DF"}, // 123 %TCDF
    {0x10, "Log density of vector U when it is multivariate t with DF degrees of freedom and covariance matrix S (DF > 2)", "S,U,DF"}, // 124 %LOGTDENSITY
    {0x10, "Log density of X when X is t with DF degrees of freedom and variance V (DF > 2)", "V,X,DF"}, // 125 %LOGTDENSITY
    {0x10, "Log density of vector U when it is multivariate t with DF degrees of freedom and scale matrix S", "S,U,DF"}, // 126 %LOGTDENSITYSTD
    {0x10, "Log density of X when (X-MU)/sqrt(S2) is t with DF degrees of freedom", "S2,X,DF,MU"}, // 127 %LOGTDENSITYSTD
    {0x10, "Two-tailed significance of a t statistic", "T,DF"}, // 128 %TTEST
    {0x10, "t value whose two-tailed significance is P", "P,DF"}, // 129 %INVTTEST
    {0x10, "Inverse of the t distribution function", "P,DF"}, // 130 %INVTCDF
    {0x10, "Noncentral t density", "X,DF,DELTA"}, // 131 %TDENSITYNC
    {0x10, "Noncentral t distribution function", "X,DF,DELTA"}, // 132 %TCDFNC
    {0x10, "Significance (upper tail) of a chi-square statistic", "X,DF"}, // 133 %CHISQR
    {0x10, "Noncentral chi-square distribution function", "X,DF,NONCENTRALITY"}, // 134 %CHISQRNC
    {0x10, "Chi-square density", "X,DF"}, // 135 %CHISQRDENSITY
    {0x10, "Noncentral chi-square density", "X,DF,NONCENTRALITY"}, // 136 %CHISQRNCDENSITY
    {0x10, "Chi-square value whose significance is P", "P,DF"}, // 137 %INVCHISQR
    {0x10, "Inverse of the noncentral chi-square distribution function", "P,DF,NONCENTRALITY"}, // 138 %INVCHISQRNC
    {0x4011, "Log scaled inverse chi-square density with scale S2", "X,DF,S2"}, // 139 %LOGINVCHISQRDEN
    {0x10, "Poisson probability of at most N events with mean MU", "MU,N"}, // 140 %POISSON
    {0x10, "Poisson probability of exactly K events with mean MU", "MU,K"}, // 141 %POISSONK
    {0x10, "Log Poisson probability of exactly K events with mean MU", "MU,K"}, // 142 %LOGPOISSONK
    {0x10, "Binomial probability of at most K successes in N trials", "K,N,P"}, // 143 %BINOMIALCDF
    {0x10, "Binomial probability of exactly K successes in N trials", "K,N,P"}, // 144 %BINOMIALK
    {0x10, "Distribution function of the unit-variance GED with shape C", "X,C"}, // 145 %GEDCDF
    {0x10, "Inverse of the standard normal distribution function", "P"}, // 146 %INVNORMAL
    {0x11, "Normal value whose two-tailed significance is P", "P"}, // 147 %INVZTEST
    {0x10, "F value whose significance is P", "P,N1,N2"}, // 148 %INVFTEST
    {0x10, "Inverse of the unit-variance GED distribution function", "P,C"}, // 149 %INVGED
    {0x10, "Inverse Mills ratio: normal density over distribution function", "X"}, // 150 %MILLS
    {0x10, "Derivative of the inverse Mills ratio", "X"}, // 151 %DMILLS
    {0x12, "Gamma function, signed for negative X", "X"}, // 152 %GAMMA
    {0x12, "Log of the absolute value of the gamma function", "X"}, // 153 %LNGAMMA
    {0x12, "Digamma function; NA for X <= 0", "X"}, // 154 %DIGAMMA
    {0x12, "Trigamma function; NA for X <= 0", "X"}, // 155 %TRIGAMMA
    {0x12, "Regularized lower incomplete gamma function P(A,X)", "X,A"}, // 156 %GAMMAINC
    {0x4010, "Log gamma density with shape and scale", "X,SHAPE,SCALE"}, // 157 %LOGGAMMADENSITY
    {0x4011, "Log inverse gamma density: 1/X gamma with shape and scale", "X,SHAPE,SCALE"}, // 158 %LOGINVGAMMADENS
    {0x12, "Log of the beta function", "A,B"}, // 159 %LNBETA
    {0x12, "Regularized incomplete beta function", "X,A,B"}, // 160 %BETAINC
    {0x4010, "Log beta density", "X,A,B"}, // 161 %LOGBETADENSITY
    {0x10, "Log density of X (positive, summing to 1) when it is Dirichlet with parameters ALPHA", "X,ALPHA"}, // 162 %LOGDIRICHLET
    {0x2, "Bessel function of the first kind J of integer order N", "N,X"}, // 163 %BESSELJ
    {0x12, "Negative binomial probability of K failures before the R-th success", "K,R,P"}, // 164 %NEGBIN
    {0x12, "Log negative binomial probability of K failures before the R-th success", "K,R,P"}, // 165 %LOGNEGBIN
    {0x10, "Log of the logistic function, log(1/(1+exp(-X)))", "X"}, // 166 %LNLOGISTIC
    {0x12, "Logistic distribution function 1/(1+exp(-X/S)) with scale S", "X,S"}, // 167 %LOGISTIC
    {0x10, "Generalized Pareto distribution function", "X,SHAPE,LOCATION,SCALE"}, // 168 %GPCDF
    {0x10, "Log generalized Pareto density", "X,SHAPE,LOCATION,SCALE"}, // 169 %LOGGPDENSITY
    {0x10, "Inverse of the generalized Pareto distribution function", "P,SHAPE,LOCATION,SCALE"}, // 170 %INVGP
    {0x10, "Generalized extreme value distribution function", "X,SHAPE,LOCATION,SCALE"}, // 171 %GEVCDF
    {0x10, "Log generalized extreme value density", "X,SHAPE,LOCATION,SCALE"}, // 172 %LOGGEVDENSITY
    {0x10, "Inverse of the generalized extreme value distribution function", "P,SHAPE,LOCATION,SCALE"}, // 173 %INVGEV
    {0x10, "Probability that z'Az <= X when z is a vector of independent standard normals (Imhof)", "A,X"}, // 174 %QFORMPDF
    {0x10, "Probability that the sum of D(i)*z(i)^2 <= X when the z(i) are independent standard normals (Imhof)", "D,X"}, // 175 %QFORMDPDF
    {0x10, "Significance of Nyblom's stability statistic for N coefficients", "X,N"}, // 176 %NYBLOMTEST
    {0x200, "Complex number from its real and imaginary parts", "RE,IM"}, // 177 %CMPLX
    {0x200, "Real part", "Z"}, // 178 %REAL
    {0x200, "Imaginary part", "Z"}, // 179 %IMAG
    {0x200, "Complex exponential", "Z"}, // 180 %CEXP
    {0x200, "Complex natural logarithm, principal value", "Z"}, // 181 %CLOG
    {0x200, "Modulus", "Z"}, // 182 %CABS
    {0x200, "Complex square root, principal value", "Z"}, // 183 %CSQRT
    {0x200, "Complex conjugate", "Z"}, // 184 %CONJG
    {0x200, "Argument in radians, -pi to pi", "Z"}, // 185 %ARG
    {0x200, "Point exp(iX) of the unit circle", "X"}, // 186 %UNIT
    {0x200, "Point exp(2 pi i J/N) of the unit circle", "J,N"}, // 187 %UNIT2
    {0x200, "The lag operator L^k at frequency w: exp(-i k w)", "k,w"}, // 188 %ZLAG
    {0x200, "Transform length for N entries: the smallest power of 2 at least 2N", "N"}, // 189 %FREQSIZE
    {0x200, "", ""},                         // 190 %FREQEND
    {0x8, "", ""},                           // 191 INV
    {0x8, "Transpose of a matrix", "A"}, // 192 TR
    {0x8, "", ""},                           // 193 %CONST
    {0x12, "Factorial of x, Gamma(x+1); NA for NA", "X"}, // 194 %FACTORIAL
    {0x12, "Binomial coefficient n over k", "N,K"}, // 195 %BINOMIAL
    {0x8, "", ""},                           // 196 %MSCALAR
    {0x8, "", ""},                           // 197 %IDENTITY
    {0x8, "", ""},                           // 198 %DECOMP
    {0x9, "", ""},                           // 199 %CHOL
    {0x9, "", ""},                           // 200 %GIRFMATRIX
    {0x8, "Cholesky factor F (F F' = S) taken in the given order of the variables, in their own positions", "S,order"}, // 201 %PSDFACTOR
    {0x8, "Matrix G with G S G' = diag(1,...,1,0,...,0); pivots judged against the diagonal of REF", "S,ref"}, // 202 %PSDDIAG
    {0x8, "", ""},                           // 203 %PSDINIT
    {0x8, "", ""},                           // 204 %DLMINIT
    {0x8, "Blanchard-Quah factor F: F F' = S and L^-1 F lower triangular", "S,L"}, // 205 %BQFACTOR
    {0x8, "QR decomposition of an MxN matrix, M>=N: vector of Q (MxN, orthonormal columns) and R (NxN upper triangular)", "A"}, // 206 %QRDECOMP
    {0x8, "Eigen decomposition of a symmetric matrix: vector of the eigenvalues (column, decreasing) and the eigenvectors (columns)", "S"}, // 207 %EIGDECOMP
    {0x8, "Singular value decomposition A = U diag(W) V': vector of U (Mxk), W (kx1, decreasing) and V (Nxk), k = min(M,N)", "A"}, // 208 %SVDECOMP
    {0x8, "Solution x of A x = b for square A (LU decomposition); singular A is an error", "A,b"}, // 209 %SOLVE
    {0x8, "", ""},                           // 210 %DIAG
    {0x8, "Correlation matrix of a covariance matrix", "S"}, // 211 %CVTOCORR
    {0x8, "Covariance matrix from a correlation matrix and the variances", "R,variances"}, // 212 %CORRTOCV
    {0x8, "Inverse stereographic projection of an N-vector onto the unit sphere in N+1 dimensions", "x"}, // 213 %STEREO
    {0x8, "Kronecker product A (x) B", "A,B"}, // 214 %KRONEKER
    {0x8, "(I (x) A) B, with the identity sized to B's rows", "A,B"}, // 215 %KRONID
    {0x8, "(A (x) B) C without forming the Kronecker product", "A,B,C"}, // 216 %KRONMULT
    {0x8, "B' A B", "A,B"}, // 217 %MQFORM
    {0x8, "Diagonal of B' A B, as a column", "A,B"}, // 218 %MQFORMDIAG
    {0x8, "", ""},                           // 219 %INNERXX
    {0x8, "", ""},                           // 220 %OUTERXX
    {0x8, "Sum of squares of the elements", "A"}, // 221 %NORMSQR
    {0x8, "", ""},                           // 222 %COMPRESS
    {0x8, "Sweep of a square matrix on one pivot", "A,pivot"}, // 223 %SWEEP
    {0x8, "Sweep of a square matrix on pivots 1 to K", "A,K"}, // 224 %SWEEPTOP
    {0x8, "Sweep of a square matrix on each pivot in a list", "A,pivots"}, // 225 %SWEEPLIST
    {0x8, "Orthonormal columns by Gram-Schmidt; a dependent column becomes zero", "A"}, // 226 %GSORTHO
    {0x8, "", ""},                           // 227 %ZEROS
    {0x9, "", ""},                           // 228 %ONES
    {0x8, "", ""},                           // 229 %FILL
    {0x8, "", ""},                           // 230 %UNITV
    {0x8, "Orthonormal basis (columns) of the null space of A: the x with A x = 0", "A"}, // 231 %NULLSPACE
    {0x8, "Orthonormal basis (columns) of the vectors orthogonal to every column of A", "A"}, // 232 %PERP
    {0x8, "Moore-Penrose generalized inverse (singular value decomposition)", "A"}, // 233 %GINV
    {0x9, "Duplication matrix: D vech(S) = vec(S), vech by rows of the lower triangle", "N"}, // 234 %DNN
    {0x9, "Moore-Penrose inverse of the duplication matrix", "N"}, // 235 %DNNINV
    {0x9, "Elimination matrix: L vec(A) = vech(A)", "N"}, // 236 %LNN
    {0x9, "Elimination matrix of the strictly lower triangle", "N"}, // 237 %LNNX
    {0x9, "Commutation matrix: K vec(A) = vec(A')", "N"}, // 238 %KNN
    {0x9, "Matrix taking the strictly lower elements (by rows) to vec of a skew-symmetric matrix", "N"}, // 239 %SKEWNN
    {0x8, "Elements of A at the (row,column) pairs in the rows of an Nx2 INTEGER matrix", "A,positions"}, // 240 %MATPEEK
    {0x8, "Copy of A with the values put at the (row,column) pairs in the rows of an Nx2 INTEGER matrix", "A,positions,values"}, // 241 %MATPOKE
    {0x2000, "", ""},                        // 242 %PARMSET
    {0x2008, "", ""},                        // 243 %PARMSPEEK
    {0x2008, "", ""},                        // 244 %PARMSPOKE
    {0x2000, "", ""},                        // 245 %PARMSLABELS
    {0x2008, "", ""},                        // 246 %PLUS
    {0x2008, "Positive part: x when above 0, else 0", "x"}, // 247 %PLUS
    {0x2008, "", ""},                        // 248 %MINUS
    {0x2008, "Negative part: x when below 0, else 0", "x"}, // 249 %MINUS
    {0x8, "", ""},                           // 250 %LOG
    {0x8, "", ""},                           // 251 %EXP
    {0x8, "", ""},                           // 252 %ABS
    {0x8, "", ""},                           // 253 %SQRT
    {0x8, "", ""},                           // 254 %DMULT
    {0x8, "", ""},                           // 255 %DDIVIDE
    {0x8, "", ""},                           // 256 %XDIAG
    {0x8, "", ""},                           // 257 %XROW
    {0x8, "", ""},                           // 258 %XCOL
    {0x8, "Extract submatrix", "A,startrow,endrow,startcol,endcol"}, // 259 %XSUBMAT
    {0x8, "", ""},                           // 260 %XSUBVEC
    {0x8, "", ""},                           // 261 %PSUBMAT
    {0x8, "", ""},                           // 262 %PSUBVEC
    {0x8, "Values of an array of series (or series numbers) at entry T, in the array's shape", "series,T"}, // 263 %XT
    {0x8, "Puts a matrix of values into an array of series (or series numbers) at entry T; returns the values", "series,T,values"}, // 264 %PT
    {0x2008, "", ""},                        // 265 %IRFFLATTEN
    {0x2008, "", ""},                        // 266 %IRFFLATTENX
    {0x8, "", ""},                           // 267 %BLOCKGLUE
    {0x8, "", ""},                           // 268 %BLOCKDIAG
    {0x8, "", ""},                           // 269 %BLOCKSPLIT
    {0x8, "", ""},                           // 270 %VEC
    {0x9, "", ""},                           // 271 %VECH
    {0x8, "", ""},                           // 272 %VECTOSYMM
    {0x8, "", ""},                           // 273 %VECTORECT
    {0x8, "", ""},                           // 274 %RESHAPE
    {0x2008, "Row of position P of packed symmetric storage (lower triangle by rows)", "P"}, // 275 %SYMMROW
    {0x2008, "Column of position P of packed symmetric storage (lower triangle by rows)", "P"}, // 276 %SYMMCOL
    {0x2008, "Position of element (I,J) in packed symmetric storage (lower triangle by rows)", "I,J"}, // 277 %SYMMPOS
    {0x8, "Copy of A with each missing value replaced by the value of B at the same place", "A,B"}, // 278 %PATCHMAT
    {0x8, "Copy of A with each missing value replaced by zero", "A"}, // 279 %PATCHZERO
    {0x8, "L L' of a lower-triangular matrix", "L"}, // 280 %LTOUTERXX
    {0x8, "Inverse of a lower-triangular matrix", "L"}, // 281 %LTINV
    {0x8, "", ""},                           // 282 %QFORM
    {0x8, "Quadratic form with a diagonal matrix: sum of D(i)*X(i)^2", "D,X"}, // 283 %QFORMD
    {0x8, "", ""},                           // 284 %QFORMINV
    {0x8, "Sum of the elements; NA if any is NA", "A"}, // 285 %SUM
    {0x8, "", ""},                           // 286 %DOT
    {0x8, "", ""},                           // 287 %COV
    {0x8, "", ""},                           // 288 %CORR
    {0x8, "Average of the elements; NA if any is NA", "A"}, // 289 %AVG
    {0x8, "Trace of a square matrix", "A"}, // 290 %TRACE
    {0x8, "", ""},                           // 291 %DET
    {0x8, "", ""},                           // 292 %LOGDETXX
    {0x8, "Largest element; NA if any is NA", "A"}, // 293 %MAXVALUE
    {0x8, "Position of the first largest valid element of a vector; 0 if none", "V"}, // 294 %MAXINDEX
    {0x8, "Smallest element; NA if any is NA", "A"}, // 295 %MINVALUE
    {0x8, "Position of the first smallest valid element of a vector; 0 if none", "V"}, // 296 %MININDEX
    {0x8, "Fractiles of the valid values of a vector, interpolated between order statistics", "data,fractions"}, // 297 %FRACTILES
    {0x8, "Weighted fractiles: smallest value whose cumulative weight reaches the fraction", "data,fractions,weights"}, // 298 %WFRACTILES
    {0x8, "Elements sorted in ascending order, NA last, in the shape of A", "A"}, // 299 %SORT
    {0x8, "Ranks of the elements (ties averaged, NA stays NA)", "A"}, // 300 %RANKS
    {0x8, "Positions that sort a vector in ascending order, NA last", "V"}, // 301 %INDEX
    {0x8, "Rows of A sorted by one column, ascending, NA last", "A,column"}, // 302 %SORTC
    {0x8, "Rows of A sorted by several columns in turn", "A,columns"}, // 303 %SORTCL
    {0x8, "Column sums, as one row", "A"}, // 304 %SUMC
    {0x8, "Row sums, as one column", "A"}, // 305 %SUMR
    {0x2000, "Bin of x among ascending break points: how many of them are at or below x (0 for NA)", "x,breaks"}, // 306 %BIN
    {0x8, "", ""},                           // 307 %TESTDIFF
    {0x8, "Element (1,1) of a matrix; NA for an empty one", "A"}, // 308 %SCALAR
    {0x8, "Number of rows", "A"}, // 309 %ROWS
    {0x8, "Number of columns", "A"}, // 310 %COLS
    {0x8, "Number of elements, rows times columns", "A"}, // 311 %SIZE
    {0x8, "Rows and columns, as a vector", "A"}, // 312 %DIMS
    {0x208, "Inverse of a complex square matrix", "A"}, // 313 %CXINV
    {0x208, "Conjugate transpose of a complex matrix", "A"}, // 314 %CXADJ
    {0x208, "Eigen decomposition of a Hermitian matrix: vector of the eigenvalues and the eigenvectors", "H"}, // 315 %CXEIGDECOMP
    {0x208, "Complex diagonal matrix from a vector", "V"}, // 316 %CXDIAG
    {0x208, "Complex singular value decomposition: vector of U, W and V with A = U diag(W) V*", "A"}, // 317 %CXSVD
    {0x40, "Join two labels (blanks trimmed; 16 characters)", "label1,label2"}, // 318 %CONCAT
    {0x40, "Integer written as a label", "n"}, // 319 %STRING
    {0x40, "First n characters of a string", "string,n"}, // 320 %LEFT
    {0x40, "Last n characters of a string", "string,n"}, // 321 %RIGHT
    {0x40, "Extract middle characters", "string,starting position,number of characters (<=0 for all)"}, // 322 %MID
    {0x40, "Length of a string", "string"}, // 323 %STRLEN
    {0x40, "String repeated n times", "string,n"}, // 324 %STRREP
    {0x40, "String in upper case", "string"}, // 325 %STRUPPER
    {0x40, "String in lower case", "string"}, // 326 %STRLOWER
    {0x40, "Compare strings: -1, 0 or 1 (case-sensitive)", "string1,string2"}, // 327 %STRCMP
    {0x40, "Compare strings: -1, 0 or 1 (case ignored)", "string1,string2"}, // 328 %STRCMPNC
    {0x40, "1 if string matches pattern (* ? #), else 0", "string,pattern"}, // 329 %STRMATCH
    {0x40, "String without leading, trailing blanks", "string"}, // 330 %STRTRIM
    {0x40, "Escape text before each special character", "string,special,escape"}, // 331 %STRESCAPE
    {0x40, "Position of text in string (0 if absent)", "string,text"}, // 332 %STRFIND
    {0x40, "Number held by a string (NA if none)", "string"}, // 333 %VALUE
    {0x40, "Best format for values of array in width", "array,width"}, // 334 %BESTREP
    {0x40, "Shortest exact format for array in width", "array,width"}, // 335 %MINIMALREP
    {0x40, "Value as string by picture or format", "value,picture"}, // 336 %STRVAL
    {0x401, "", ""},                         // 337 %EQNCOPY
    {0x400, "", ""},                         // 338 %EQNDEPVAR
    {0x400, "", ""},                         // 339 %EQNTABLE
    {0x400, "", ""},                         // 340 %EQNCOEFFS
    {0x400, "", ""},                         // 341 %EQNSIZE
    {0x400, "", ""},                         // 342 %EQNVARIANCE
    {0x400, "", ""},                         // 343 %EQNREGLABELS
    {0x400, "", ""},                         // 344 %EQNXVECTOR
    {0x400, "", ""},                         // 345 %EQNPRJ
    {0x400, "", ""},                         // 346 %EQNRESID
    {0x400, "", ""},                         // 347 %EQNVALUE
    {0x400, "", ""},                         // 348 %EQNRVALUE
    {0x1400, "", ""},                        // 349 %EQNLAGPOLY
    {0x400, "", ""},                         // 350 %EQNHANDLE
    {0x400, "", ""},                         // 351 %EQNLAG
    {0x400, "", ""},                         // 352 %EQNSERIESLAG
    {0x400, "", ""},                         // 353 %EQNSETCOEFFS
    {0x400, "", ""},                         // 354 %EQNSETVARIANCE
    {0x400, "", ""},                         // 355 %EQNSETRESIDS
    {0x400, "", ""},                         // 356 %EQNSETIDENTITY
    {0x400, "", ""},                         // 357 %EQNGETIDENTITY
    {0x400, "", ""},                         // 358 %INSTXVECTOR
    {0x400, "", ""},                         // 359 %INSTTABLE
    {0x400, "", ""},                         // 360 %INSTLIST
    {0x400, "", ""},                         // 361 %TABLEMERGE
    {0x400, "", ""},                         // 362 %TABLEFIND
    {0x400, "", ""},                         // 363 %TABLEFINDALL
    {0x400, "", ""},                         // 364 %TABLEFINDMISS
    {0x400, "", ""},                         // 365 %TABLEFINDLAGS
    {0x400, "", ""},                         // 366 %TABLEFROMRL
    {0x400, "", ""},                         // 367 %TABLEEXTRACT
    {0x401, "", ""},                         // 368 %TABLEDIFF
    {0x401, "", ""},                         // 369 %TABLEUNIQUE
    {0x2000, "Integers first to last (empty if last<first)", "first,last"}, // 370 %SEQ
    {0x8, "n values from start by step", "start,step,n"}, // 371 %SEQA
    {0x8, "n values evenly from start to end", "start,end,n"}, // 372 %SEQRANGE
    {0x1000, "", ""},                        // 373 %POLYADD
    {0x1000, "", ""},                        // 374 %POLYSUB
    {0x1000, "", ""},                        // 375 %POLYMULT
    {0x1000, "", ""},                        // 376 %POLYDIV
    {0x1000, "", ""},                        // 377 %POLYVALUE
    {0x1000, "", ""},                        // 378 %POLYCXROOTS
    {0x1000, "", ""},                        // 379 %POLYROOTS
    {0x1000, "", ""},                        // 380 %POLYSMALLESTROO
    {0x400, "", ""},                         // 381 %RLEMPTY
    {0x400, "", ""},                         // 382 %RLCONCAT
    {0x400, "", ""},                         // 383 %RLADDONE
    {0x400, "", ""},                         // 384 %RLADDLAG
    {0x400, "", ""},                         // 385 %RLADDLAGLIST
    {0x400, "", ""},                         // 386 %RLFROMTABLE
    {0x400, "", ""},                         // 387 %RLFROMEQN
    {0x400, "", ""},                         // 388 %RLCOUNT
    {0x400, "", ""},                         // 389 %RLVERIFY
    {0x400, "", ""},                         // 390 %REGLIST
    {0x400, "", ""},                         // 391 %REGSAVE
    {0x400, "", ""},                         // 392 %REGLOAD
    {0x401, "", ""},                         // 393 %REGSTATUS
    {0x401, "", ""},                         // 394 %REGSETRANGE
    {0x401, "", ""},                         // 395 %REGLABELS
    {0x401, "", ""},                         // 396 %REGTABLE
    {0x2040, "Series with the label as its name, made when the name is free", "label"}, // 397 %S
    {0x2040, "Label of a series given by its number", "series"}, // 398 %L
    {0x2000, "Value of a series at an entry", "series,entry"}, // 399 %SERIESENTRY
    {0x2000, "Numbers of the series selected in the series window (empty without the window)", ""}, // 400 %SELSERIES
    {0x800, "", ""},                         // 401 %MODELSIZE
    {0x800, "", ""},                         // 402 %MODELDEPVARS
    {0x800, "", ""},                         // 403 %MODELGETCOEFFS
    {0x800, "", ""},                         // 404 %MODELGETVCV
    {0x800, "", ""},                         // 405 %MODELSETCOEFFS
    {0x800, "", ""},                         // 406 %MODELSETVCV
    {0x800, "", ""},                         // 407 %MODELSUBSTECT
    {0x800, "", ""},                         // 408 %MODELEQN
    {0x800, "", ""},                         // 409 %MODELLAGSUMS
    {0x800, "", ""},                         // 410 %MODELCOMPANION
    {0x800, "", ""},                         // 411 %MODELPOKE
    {0x800, "", ""},                         // 412 %MODELFIND
    {0x800, "", ""},                         // 413 %MODELLABEL
    {0x800, "", ""},                         // 414 %MODELLAGMATRIX
    {0x800, "", ""},                         // 415 %MODELLARGESTROO
    {0x801, "", ""},                         // 416 %MODELALPHA
    {0x2000, "", ""},                        // 417 %REGSTART
    {0x2000, "", ""},                        // 418 %REGEND
    {0x2000, "", ""},                        // 419 %UNITFN
    {0x2000, "", ""},                        // 420 %UNITFNPATH
    {0x2000, "", ""},                        // 421 %UNITFNROOT
    {0x2000, "", ""},                        // 422 %UNITFNEXT
    {0x2000, "", ""},                        // 423 %FILE
    {0x2000, "", ""},                        // 424 %GETENV
    {0x2000, "", ""},                        // 425 %EXECPATH
    {0x400a, "Integral of y over x by the trapezoid rule", "x,y"}, // 426 %ITRAPEZOID
    {0x400a, "Integral of y over x by Simpson's rule (unequal spacing)", "x,y"}, // 427 %ISIMPSON
    {0x28, "", ""},                          // 428 %RAN
    {0x28, "", ""},                          // 429 %RANFLIP
    {0x29, "", ""},                          // 430 %RANSIGN
    {0x28, "", ""},                          // 431 %UNIFORM
    {0x20, "", ""},                          // 432 %RANGAMMA
    {0x20, "", ""},                          // 433 %RANCHISQR
    {0x21, "", ""},                          // 434 %RANLOGNORMAL
    {0x20, "", ""},                          // 435 %RANBETA
    {0x20, "Random draw from a Dirichlet distribution", "alpha"}, // 436 %RANDIRICHLET
    {0x20, "", ""},                          // 437 %RANT
    {0x4020, "", ""},                        // 438 %RANTRUNCATE
    {0x4028, "Random multivariate normal with covariance F F'", "F"}, // 439 %RANMVNORMAL
    {0x4028, "Random multivariate t with scale F F' and NU degrees of freedom", "F,nu"}, // 440 %RANMVT
    {0x4020, "Log kernel of the last random draw", ""}, // 441 %RANLOGKERNEL
    {0x28, "Random Wishart draw with identity scale", "N,nu"}, // 442 %RANWISHART
    {0x4028, "Random Wishart draw with scale F F'", "F,nu"}, // 443 %RANWISHARTF
    {0x4028, "Random inverse Wishart draw: the inverse of a Wishart draw with scale F F'", "F,nu"}, // 444 %RANWISHARTI
    {0x28, "", ""},                          // 445 %RANMAT
    {0x4028, "", ""},                        // 446 %RANSPHERE
    {0x20, "Random permutation of 1 to N", "N"}, // 447 %RANPERMUTE
    {0x20, "Random combination of K of 1 to N, in ascending order", "N,K"}, // 448 %RANCOMBO
    {0x20, "Random integer from LOW to HIGH", "low,high"}, // 449 %RANINTEGER
    {0x20, "Random position drawn with probabilities proportional to the weights", "weights"}, // 450 %RANBRANCH
    {0x4020, "Random draw from a density tabulated on a grid", "grid,density"}, // 451 %RANGRID
    {0x4020, "Random draw from the normal posterior of two sources (precisions and means)", "H1,b1,H2,b2"}, // 452 %RANMVPOST
    {0x4020, "Random draw from the normal posterior of a regression from cross moments of [X y]", "cmom,h,H0,b0"}, // 453 %RANMVPOSTCMOM
    {0x4020, "Random draw from N(H^-1 c, H^-1): a normal given by its precision H and precision times mean c", "H,c"}, // 454 %RANMVPOSTHB
    {0x4020, "Random matrix normal F1 Z F2'", "F1,F2"}, // 455 %RANMVKRON
    {0x4020, "Random draw of regression coefficients B (KxM) from cross moments of [X Y], the inverse residual covariance S, and a normal prior on vec(B): precision H0, mean B0", "cmom,S,H0,B0"}, // 456 %RANMVKRONCMOM
    {0x4021, "Random draw of a stochastic-volatility log variance (Kim-Shephard-Chib)", "y,mu,sigma2"}, // 457 %RANSVKSC
    {0x4008, "Residual sum of squares from cross moments of [X y] and coefficients b", "cmom,b"}, // 458 %RSSCMOM
    {0x4008, "Residual cross products from cross moments of [X Y] and coefficients B", "cmom,B"}, // 459 %SIGMACMOM
    {0x2008, "Full transition matrix from its first M-1 rows", "P"}, // 460 %MSPEXPAND
    {0x2009, "First M-1 rows of a transition matrix", "P"}, // 461 %MSPREDUCE
    {0x2008, "", ""},                        // 462 %DLMGFROMA
    {0x2000, "", ""},                        // 463 %SLIKE
    {0x2000, "", ""},                        // 464 %SROW
    {0x2000, "", ""},                        // 465 %SCOL
    {0x2000, "Keys of a hash in the order they were made", "hash"}, // 466 %KEYS
};

}  // namespace zota
