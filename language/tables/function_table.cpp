// The built-in functions of the command language: name, opcode and signature type code, one
// row per function in opcode order. Extracted once by a script from the published catalogue,
// each signature resolved to its fixed type code; this file is now the only source. Long by
// nature: one row a line, the signature spelled out in the comment.
#include "language/tables/function_table.h"

namespace zota {

const FUNCINFO FuncInfo[kFunctionCount] = {
    {"%IF", 27, 67},                 // (REAL, deferred ANY, deferred ANY) -> ANY
    {"%DO", 28, 71},                 // (new-or-existing variable INTEGER, INTEGER, INTEGER, deferred ANY) -> ANY
    {"%", 29, 72},                   // (ANY) -> ANY
    {"%LABEL", 30, 73},              // (ANY) -> LABEL
    {"%DEFINED", 31, 74},            // (ANY) -> INTEGER
    {"%CHECKNAME", 32, 75},          // (STRING) -> INTEGER
    {"%PTR", 33, 78},                // (variable ANY) -> POINTER[ANY]
    {"%DEREF", 34, 79},              // (POINTER[ANY]) -> variable ANY
    // Scalar mathematics and trigonometry
    {"FLOAT", 35, 80},               // (INTEGER) -> REAL
    {"FIX", 36, 81},                 // (REAL) -> INTEGER
    {"SIN", 37, 82},                 // (MATRIX[REAL]) -> MATRIX[REAL]
    {"SIN", 38, 83},                 // (REAL) -> REAL
    {"COS", 39, 82},                 // (MATRIX[REAL]) -> MATRIX[REAL]
    {"COS", 40, 83},                 // (REAL) -> REAL
    {"TAN", 41, 82},                 // (MATRIX[REAL]) -> MATRIX[REAL]
    {"TAN", 42, 83},                 // (REAL) -> REAL
    {"LOG", 43, 83},                 // (REAL) -> REAL
    {"EXP", 44, 83},                 // (REAL) -> REAL
    {"ABS", 45, 83},                 // (REAL) -> REAL
    {"SQRT", 46, 83},                // (REAL) -> REAL
    {"%SIGN", 47, 83},               // (REAL) -> REAL
    {"%TSIGN", 48, 85},              // (REAL, REAL) -> REAL
    {"%COT", 49, 83},                // (REAL) -> REAL
    {"%SEC", 50, 83},                // (REAL) -> REAL
    {"%CSC", 51, 83},                // (REAL) -> REAL
    {"%ACOS", 52, 83},               // (REAL) -> REAL
    {"%ASIN", 53, 83},               // (REAL) -> REAL
    {"%ATAN", 54, 83},               // (REAL) -> REAL
    {"%COSH", 55, 83},               // (REAL) -> REAL
    {"%SINH", 56, 83},               // (REAL) -> REAL
    {"%TANH", 57, 83},               // (REAL) -> REAL
    // Integer arithmetic, clock and miscellaneous scalars
    {"%CLOCK", 58, 87},              // (INTEGER, INTEGER) -> INTEGER
    {"%BLOCK", 59, 87},              // (INTEGER, INTEGER) -> INTEGER
    {"%MOD", 60, 87},                // (INTEGER, INTEGER) -> INTEGER
    {"%IDIV", 61, 87},               // (INTEGER, INTEGER) -> INTEGER
    {"%CPUTIME", 62, 88},            // () -> INTEGER
    {"%ZOTAVERSION", 63, 89},        // () -> REAL
    {"%CM", 64, 83},                 // (REAL) -> REAL
    {"%CHOICE", 65, 90},             // (LABEL) -> INTEGER
    // Dates and entry numbers
    {"%CAL", 66, 87},                // (INTEGER, INTEGER) -> INTEGER
    {"%YEAR", 67, 91},               // (INTEGER) -> INTEGER
    {"%MONTH", 68, 91},              // (INTEGER) -> INTEGER
    {"%DAY", 69, 91},                // (INTEGER) -> INTEGER
    {"%TODAY", 70, 88},              // () -> INTEGER
    {"%WEEKDAY", 71, 91},            // (INTEGER) -> INTEGER
    {"%INDIV", 72, 91},              // (INTEGER) -> INTEGER
    {"%PERIOD", 73, 91},             // (INTEGER) -> INTEGER
    {"%DATELABEL", 74, 92},          // (INTEGER) -> LABEL
    {"%DATELABEL", 75, 94},          // (STRING, INTEGER) -> LABEL
    {"%CALENDAR", 76, 95},           // () -> VECTOR[INTEGER]
    {"%PANELOBS", 77, 88},           // () -> INTEGER
    {"%PANELSIZE", 78, 88},          // () -> INTEGER
    {"%DATEANDTIME", 79, 96},        // () -> STRING
    {"%TRADEDAY", 80, 87},           // (INTEGER, INTEGER) -> INTEGER
    {"%DAYCOUNT", 81, 91},           // (INTEGER) -> INTEGER
    {"%EASTER", 82, 91},             // (INTEGER) -> INTEGER
    {"%FLOATINGDATE", 83, 99},       // (INTEGER, INTEGER, INTEGER, INTEGER) -> INTEGER
    {"%CLOSESTDATE", 84, 99},        // (INTEGER, INTEGER, INTEGER, INTEGER) -> INTEGER
    {"%CLOSESTWEEKDAY", 85, 100},    // (INTEGER, INTEGER, INTEGER) -> INTEGER
    {"%DOW", 86, 100},               // (INTEGER, INTEGER, INTEGER) -> INTEGER
    {"%JULIAN", 87, 91},             // (INTEGER) -> INTEGER
    {"%JULIANSTART", 88, 91},        // (INTEGER) -> INTEGER
    {"%YMDJULIAN", 89, 102},         // (REAL, REAL, REAL) -> INTEGER
    {"%JULIANFROMCODED", 90, 104},   // (REAL, STRING) -> INTEGER
    {"%JULIANFROMYMD", 91, 102},     // (REAL, REAL, REAL) -> INTEGER
    {"%YMDAYCOUNT", 92, 87},         // (INTEGER, INTEGER) -> INTEGER
    {"%YMDDOW", 93, 100},            // (INTEGER, INTEGER, INTEGER) -> INTEGER
    {"%ALLOCEND", 94, 88},           // () -> INTEGER
    // Utility and scalar mathematics
    {"%GRPARM", 95, 95},             // () -> VECTOR[INTEGER]
    {"%IMAX", 96, 87},               // (INTEGER, INTEGER) -> INTEGER
    {"%IMIN", 97, 87},               // (INTEGER, INTEGER) -> INTEGER
    {"%IABS", 98, 91},               // (INTEGER) -> INTEGER
    {"%MAX", 99, 85},                // (REAL, REAL) -> REAL
    {"%MIN", 100, 85},               // (REAL, REAL) -> REAL
    {"%ROUND", 101, 106},            // (REAL, INTEGER) -> REAL
    {"%FRAC", 102, 83},              // (REAL) -> REAL
    {"%NOPREC", 103, 83},            // (REAL) -> REAL
    {"%VALID", 104, 107},            // (MATRIX[REAL]) -> REAL
    {"%VALID", 105, 83},             // (REAL) -> REAL
    {"%OVCHECK", 106, 83},           // (REAL) -> REAL
    {"%ANNUITY", 107, 108},          // (REAL, REAL, REAL) -> REAL
    {"%PAYMENT", 108, 108},          // (REAL, REAL, REAL) -> REAL
    {"%BOXCOX", 109, 85},            // (REAL, REAL) -> REAL
    // Probability: densities, distribution functions, inverses, special functions
    {"%DENSITY", 110, 83},           // (REAL) -> REAL
    {"%LOGDENSITY", 111, 110},       // (SYMMETRIC[REAL], VECTOR[REAL]) -> REAL
    {"%LOGDENSITY", 112, 85},        // (REAL, REAL) -> REAL
    {"%LOGDENSITYDIAG", 113, 112},   // (VECTOR[REAL], VECTOR[REAL]) -> REAL
    {"%LOGDENSITYCV", 114, 115},     // (SYMMETRIC[REAL], SYMMETRIC[REAL], REAL) -> REAL
    {"%LOGGEDDENSITY", 115, 118},    // (VECTOR[REAL], REAL, SYMMETRIC[REAL]) -> REAL
    {"%LOGCONCDENSITY", 116, 119},   // (SYMMETRIC[REAL], REAL) -> REAL
    {"%CDF", 117, 83},               // (REAL) -> REAL
    {"%LOGCDF", 118, 85},            // (REAL, REAL) -> REAL
    {"%ZTEST", 119, 83},             // (REAL) -> REAL
    {"%BICDF", 120, 108},            // (REAL, REAL, REAL) -> REAL
    {"%FTEST", 121, 108},            // (REAL, REAL, REAL) -> REAL
    {"%TDENSITY", 122, 85},          // (REAL, REAL) -> REAL
    {"%TCDF", 123, 85},              // (REAL, REAL) -> REAL
    {"%LOGTDENSITY", 124, 122},      // (SYMMETRIC[REAL], VECTOR[REAL], REAL) -> REAL
    {"%LOGTDENSITY", 125, 108},      // (REAL, REAL, REAL) -> REAL
    {"%LOGTDENSITYSTD", 126, 122},   // (SYMMETRIC[REAL], VECTOR[REAL], REAL) -> REAL
    {"%LOGTDENSITYSTD", 127, 124},   // (REAL, REAL, REAL, REAL) -> REAL
    {"%TTEST", 128, 85},             // (REAL, REAL) -> REAL
    {"%INVTTEST", 129, 85},          // (REAL, REAL) -> REAL
    {"%INVTCDF", 130, 85},           // (REAL, REAL) -> REAL
    {"%TDENSITYNC", 131, 108},       // (REAL, REAL, REAL) -> REAL
    {"%TCDFNC", 132, 108},           // (REAL, REAL, REAL) -> REAL
    {"%CHISQR", 133, 85},            // (REAL, REAL) -> REAL
    {"%CHISQRNC", 134, 127},         // (REAL, INTEGER, REAL) -> REAL
    {"%CHISQRDENSITY", 135, 85},     // (REAL, REAL) -> REAL
    {"%CHISQRNCDENSITY", 136, 127},  // (REAL, INTEGER, REAL) -> REAL
    {"%INVCHISQR", 137, 85},         // (REAL, REAL) -> REAL
    {"%INVCHISQRNC", 138, 127},      // (REAL, INTEGER, REAL) -> REAL
    {"%LOGINVCHISQRDEN", 139, 108},  // (REAL, REAL, REAL) -> REAL
    {"%POISSON", 140, 106},          // (REAL, INTEGER) -> REAL
    {"%POISSONK", 141, 106},         // (REAL, INTEGER) -> REAL
    {"%LOGPOISSONK", 142, 106},      // (REAL, INTEGER) -> REAL
    {"%BINOMIALCDF", 143, 108},      // (REAL, REAL, REAL) -> REAL
    {"%BINOMIALK", 144, 108},        // (REAL, REAL, REAL) -> REAL
    {"%GEDCDF", 145, 85},            // (REAL, REAL) -> REAL
    {"%INVNORMAL", 146, 83},         // (REAL) -> REAL
    {"%INVZTEST", 147, 83},          // (REAL) -> REAL
    {"%INVFTEST", 148, 108},         // (REAL, REAL, REAL) -> REAL
    {"%INVGED", 149, 85},            // (REAL, REAL) -> REAL
    {"%MILLS", 150, 83},             // (REAL) -> REAL
    {"%DMILLS", 151, 83},            // (REAL) -> REAL
    {"%GAMMA", 152, 83},             // (REAL) -> REAL
    {"%LNGAMMA", 153, 83},           // (REAL) -> REAL
    {"%DIGAMMA", 154, 83},           // (REAL) -> REAL
    {"%TRIGAMMA", 155, 83},          // (REAL) -> REAL
    {"%GAMMAINC", 156, 85},          // (REAL, REAL) -> REAL
    {"%LOGGAMMADENSITY", 157, 108},  // (REAL, REAL, REAL) -> REAL
    {"%LOGINVGAMMADENS", 158, 108},  // (REAL, REAL, REAL) -> REAL
    {"%LNBETA", 159, 85},            // (REAL, REAL) -> REAL
    {"%BETAINC", 160, 108},          // (REAL, REAL, REAL) -> REAL
    {"%LOGBETADENSITY", 161, 108},   // (REAL, REAL, REAL) -> REAL
    {"%LOGDIRICHLET", 162, 112},     // (VECTOR[REAL], VECTOR[REAL]) -> REAL
    {"%BESSELJ", 163, 128},          // (INTEGER, REAL) -> REAL
    {"%NEGBIN", 164, 108},           // (REAL, REAL, REAL) -> REAL
    {"%LOGNEGBIN", 165, 108},        // (REAL, REAL, REAL) -> REAL
    {"%LNLOGISTIC", 166, 83},        // (REAL) -> REAL
    {"%LOGISTIC", 167, 85},          // (REAL, REAL) -> REAL
    {"%GPCDF", 168, 124},            // (REAL, REAL, REAL, REAL) -> REAL
    {"%LOGGPDENSITY", 169, 124},     // (REAL, REAL, REAL, REAL) -> REAL
    {"%INVGP", 170, 124},            // (REAL, REAL, REAL, REAL) -> REAL
    {"%GEVCDF", 171, 124},           // (REAL, REAL, REAL, REAL) -> REAL
    {"%LOGGEVDENSITY", 172, 124},    // (REAL, REAL, REAL, REAL) -> REAL
    {"%INVGEV", 173, 124},           // (REAL, REAL, REAL, REAL) -> REAL
    {"%QFORMPDF", 174, 119},         // (SYMMETRIC[REAL], REAL) -> REAL
    {"%QFORMDPDF", 175, 129},        // (VECTOR[REAL], REAL) -> REAL
    {"%NYBLOMTEST", 176, 106},       // (REAL, INTEGER) -> REAL
    // Complex numbers and frequency-domain sizes
    {"%CMPLX", 177, 130},            // (REAL, REAL) -> COMPLEX
    {"%REAL", 178, 131},             // (COMPLEX) -> REAL
    {"%IMAG", 179, 131},             // (COMPLEX) -> REAL
    {"%CEXP", 180, 132},             // (COMPLEX) -> COMPLEX
    {"%CLOG", 181, 132},             // (COMPLEX) -> COMPLEX
    {"%CABS", 182, 131},             // (COMPLEX) -> REAL
    {"%CSQRT", 183, 132},            // (COMPLEX) -> COMPLEX
    {"%CONJG", 184, 132},            // (COMPLEX) -> COMPLEX
    {"%ARG", 185, 131},              // (COMPLEX) -> REAL
    {"%UNIT", 186, 133},             // (REAL) -> COMPLEX
    {"%UNIT2", 187, 134},            // (INTEGER, INTEGER) -> COMPLEX
    {"%ZLAG", 188, 135},             // (INTEGER, REAL) -> COMPLEX
    {"%FREQSIZE", 189, 91},          // (INTEGER) -> INTEGER
    {"%FREQEND", 190, 88},           // () -> INTEGER
    // Matrices (including parameter sets, elementwise forms, extraction, reshaping, statistics of elements, sorting, sizes, complex matrices)
    {"INV", 191, 82},                // (MATRIX[REAL]) -> MATRIX[REAL]
    {"TR", 192, 82},                 // (MATRIX[REAL]) -> MATRIX[REAL]
    {"%CONST", 193, 136},            // (REAL) -> MATRIX[REAL]
    {"%FACTORIAL", 194, 83},         // (REAL) -> REAL
    {"%BINOMIAL", 195, 85},          // (REAL, REAL) -> REAL
    {"%MSCALAR", 196, 136},          // (REAL) -> MATRIX[REAL]
    {"%IDENTITY", 197, 137},         // (INTEGER) -> MATRIX[REAL]
    {"%DECOMP", 198, 138},           // (SYMMETRIC[REAL]) -> RECTANGULAR[REAL]
    {"%CHOL", 199, 138},             // (SYMMETRIC[REAL]) -> RECTANGULAR[REAL]
    {"%GIRFMATRIX", 200, 138},       // (SYMMETRIC[REAL]) -> RECTANGULAR[REAL]
    {"%PSDFACTOR", 201, 140},        // (SYMMETRIC[REAL], VECTOR[INTEGER]) -> RECTANGULAR[REAL]
    {"%PSDDIAG", 202, 142},          // (SYMMETRIC[REAL], SYMMETRIC[REAL]) -> RECTANGULAR[REAL]
    {"%PSDINIT", 203, 144},          // (RECTANGULAR[REAL], SYMMETRIC[REAL]) -> SYMMETRIC[REAL]
    {"%DLMINIT", 204, 148},          // (RECTANGULAR[REAL], SYMMETRIC[REAL], RECTANGULAR[REAL], VECTOR[REAL]) -> VECTOR[RECTANGULAR[REAL]]
    {"%BQFACTOR", 205, 150},         // (SYMMETRIC[REAL], RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%QRDECOMP", 206, 151},         // (RECTANGULAR[REAL]) -> VECTOR[RECTANGULAR[REAL]]
    {"%EIGDECOMP", 207, 152},        // (SYMMETRIC[REAL]) -> VECTOR[RECTANGULAR[REAL]]
    {"%SVDECOMP", 208, 151},         // (RECTANGULAR[REAL]) -> VECTOR[RECTANGULAR[REAL]]
    {"%SOLVE", 209, 153},            // (RECTANGULAR[REAL], VECTOR[REAL]) -> VECTOR[REAL]
    {"%DIAG", 210, 154},             // (VECTOR[REAL]) -> MATRIX[REAL]
    {"%CVTOCORR", 211, 155},         // (SYMMETRIC[REAL]) -> SYMMETRIC[REAL]
    {"%CORRTOCV", 212, 156},         // (SYMMETRIC[REAL], VECTOR[REAL]) -> SYMMETRIC[REAL]
    {"%STEREO", 213, 157},           // (VECTOR[REAL]) -> VECTOR[REAL]
    {"%KRONEKER", 214, 159},         // (MATRIX[REAL], MATRIX[REAL]) -> MATRIX[REAL]
    {"%KRONID", 215, 159},           // (MATRIX[REAL], MATRIX[REAL]) -> MATRIX[REAL]
    {"%KRONMULT", 216, 161},         // (MATRIX[REAL], MATRIX[REAL], MATRIX[REAL]) -> MATRIX[REAL]
    {"%MQFORM", 217, 159},           // (MATRIX[REAL], MATRIX[REAL]) -> MATRIX[REAL]
    {"%MQFORMDIAG", 218, 159},       // (MATRIX[REAL], MATRIX[REAL]) -> MATRIX[REAL]
    {"%INNERXX", 219, 82},           // (MATRIX[REAL]) -> MATRIX[REAL]
    {"%OUTERXX", 220, 82},           // (MATRIX[REAL]) -> MATRIX[REAL]
    {"%NORMSQR", 221, 107},          // (MATRIX[REAL]) -> REAL
    {"%COMPRESS", 222, 159},         // (MATRIX[REAL], MATRIX[REAL]) -> MATRIX[REAL]
    {"%SWEEP", 223, 163},            // (RECTANGULAR[REAL], INTEGER) -> RECTANGULAR[REAL]
    {"%SWEEPTOP", 224, 163},         // (RECTANGULAR[REAL], INTEGER) -> RECTANGULAR[REAL]
    {"%SWEEPLIST", 225, 165},        // (RECTANGULAR[REAL], VECTOR[INTEGER]) -> RECTANGULAR[REAL]
    {"%GSORTHO", 226, 166},          // (RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%ZEROS", 227, 167},            // (INTEGER, INTEGER) -> RECTANGULAR[REAL]
    {"%ONES", 228, 167},             // (INTEGER, INTEGER) -> RECTANGULAR[REAL]
    {"%FILL", 229, 169},             // (INTEGER, INTEGER, REAL) -> RECTANGULAR[REAL]
    {"%UNITV", 230, 170},            // (INTEGER, INTEGER) -> VECTOR[REAL]
    {"%NULLSPACE", 231, 166},        // (RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%PERP", 232, 166},             // (RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%GINV", 233, 166},             // (RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%DNN", 234, 171},              // (INTEGER) -> RECTANGULAR[REAL]
    {"%DNNINV", 235, 171},           // (INTEGER) -> RECTANGULAR[REAL]
    {"%LNN", 236, 171},              // (INTEGER) -> RECTANGULAR[REAL]
    {"%LNNX", 237, 171},             // (INTEGER) -> RECTANGULAR[REAL]
    {"%KNN", 238, 171},              // (INTEGER) -> RECTANGULAR[REAL]
    {"%SKEWNN", 239, 171},           // (INTEGER) -> RECTANGULAR[REAL]
    {"%MATPEEK", 240, 173},          // (RECTANGULAR[REAL], RECTANGULAR[INTEGER]) -> VECTOR[REAL]
    {"%MATPOKE", 241, 176},          // (RECTANGULAR[REAL], RECTANGULAR[INTEGER], VECTOR[REAL]) -> RECTANGULAR[REAL]
    {"%PARMSET", 242, 177},          // () -> PARMSET
    {"%PARMSPEEK", 243, 178},        // (PARMSET) -> VECTOR[REAL]
    {"%PARMSPOKE", 244, 180},        // (PARMSET, VECTOR[REAL]) -> VECTOR[REAL]
    {"%PARMSLABELS", 245, 181},      // (PARMSET) -> VECTOR[STRING]
    {"%PLUS", 246, 82},              // (MATRIX[REAL]) -> MATRIX[REAL]
    {"%PLUS", 247, 83},              // (REAL) -> REAL
    {"%MINUS", 248, 82},             // (MATRIX[REAL]) -> MATRIX[REAL]
    {"%MINUS", 249, 83},             // (REAL) -> REAL
    {"%LOG", 250, 82},               // (MATRIX[REAL]) -> MATRIX[REAL]
    {"%EXP", 251, 82},               // (MATRIX[REAL]) -> MATRIX[REAL]
    {"%ABS", 252, 82},               // (MATRIX[REAL]) -> MATRIX[REAL]
    {"%SQRT", 253, 82},              // (MATRIX[REAL]) -> MATRIX[REAL]
    {"%DMULT", 254, 183},            // (MATRIX[REAL], VECTOR[REAL]) -> RECTANGULAR[REAL]
    {"%DDIVIDE", 255, 183},          // (MATRIX[REAL], VECTOR[REAL]) -> RECTANGULAR[REAL]
    {"%XDIAG", 256, 184},            // (MATRIX[REAL]) -> VECTOR[REAL]
    {"%XROW", 257, 186},             // (MATRIX[REAL], INTEGER) -> RECTANGULAR[REAL]
    {"%XCOL", 258, 186},             // (MATRIX[REAL], INTEGER) -> RECTANGULAR[REAL]
    {"%XSUBMAT", 259, 188},          // (MATRIX[REAL], INTEGER, INTEGER, INTEGER, INTEGER) -> RECTANGULAR[REAL]
    {"%XSUBVEC", 260, 190},          // (MATRIX[REAL], INTEGER, INTEGER) -> VECTOR[REAL]
    {"%PSUBMAT", 261, 194},          // (MATRIX[REAL], INTEGER, INTEGER, MATRIX[REAL]) -> MATRIX[REAL]
    {"%PSUBVEC", 262, 197},          // (MATRIX[REAL], INTEGER, VECTOR[REAL]) -> VECTOR[REAL]
    {"%XT", 263, 202},               // (MATRIX[SERIES[REAL]] or MATRIX[INTEGER], INTEGER) -> MATRIX[REAL]
    {"%PT", 264, 204},               // (MATRIX[SERIES[REAL]], INTEGER, MATRIX[REAL]) -> MATRIX[REAL]
    {"%IRFFLATTEN", 265, 205},       // (RECTANGULAR[SERIES[REAL]]) -> MATRIX[REAL]
    {"%IRFFLATTENX", 266, 208},      // (MATRIX[REAL], INTEGER, MODEL) -> MATRIX[REAL]
    {"%BLOCKGLUE", 267, 210},        // (RECTANGULAR[RECTANGULAR[REAL]]) -> RECTANGULAR[REAL]
    {"%BLOCKDIAG", 268, 210},        // (RECTANGULAR[RECTANGULAR[REAL]]) -> RECTANGULAR[REAL]
    {"%BLOCKSPLIT", 269, 212},       // (MATRIX[REAL], VECTOR[INTEGER]) -> RECTANGULAR[RECTANGULAR[REAL]]
    {"%VEC", 270, 184},              // (MATRIX[REAL]) -> VECTOR[REAL]
    {"%VECH", 271, 184},             // (MATRIX[REAL]) -> VECTOR[REAL]
    {"%VECTOSYMM", 272, 214},        // (VECTOR[REAL], INTEGER) -> SYMMETRIC[REAL]
    {"%VECTORECT", 273, 215},        // (VECTOR[REAL], INTEGER) -> RECTANGULAR[REAL]
    {"%RESHAPE", 274, 217},          // (RECTANGULAR[REAL], INTEGER, INTEGER) -> RECTANGULAR[REAL]
    {"%SYMMROW", 275, 91},           // (INTEGER) -> INTEGER
    {"%SYMMCOL", 276, 91},           // (INTEGER) -> INTEGER
    {"%SYMMPOS", 277, 87},           // (INTEGER, INTEGER) -> INTEGER
    {"%PATCHMAT", 278, 219},         // (RECTANGULAR[REAL], RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%PATCHZERO", 279, 166},        // (RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%LTOUTERXX", 280, 221},        // (PACKED[REAL]) -> SYMMETRIC[REAL]
    {"%LTINV", 281, 222},            // (PACKED[REAL]) -> PACKED[REAL]
    {"%QFORM", 282, 223},            // (MATRIX[REAL], VECTOR[REAL]) -> REAL
    {"%QFORMD", 283, 112},           // (VECTOR[REAL], VECTOR[REAL]) -> REAL
    {"%QFORMINV", 284, 110},         // (SYMMETRIC[REAL], VECTOR[REAL]) -> REAL
    {"%SUM", 285, 107},              // (MATRIX[REAL]) -> REAL
    {"%DOT", 286, 224},              // (MATRIX[REAL], MATRIX[REAL]) -> REAL
    {"%COV", 287, 224},              // (MATRIX[REAL], MATRIX[REAL]) -> REAL
    {"%CORR", 288, 224},             // (MATRIX[REAL], MATRIX[REAL]) -> REAL
    {"%AVG", 289, 107},              // (MATRIX[REAL]) -> REAL
    {"%TRACE", 290, 107},            // (MATRIX[REAL]) -> REAL
    {"%DET", 291, 107},              // (MATRIX[REAL]) -> REAL
    {"%LOGDETXX", 292, 225},         // (SYMMETRIC[REAL]) -> REAL
    {"%MAXVALUE", 293, 107},         // (MATRIX[REAL]) -> REAL
    {"%MAXINDEX", 294, 226},         // (VECTOR[REAL]) -> INTEGER
    {"%MINVALUE", 295, 107},         // (MATRIX[REAL]) -> REAL
    {"%MININDEX", 296, 226},         // (VECTOR[REAL]) -> INTEGER
    {"%FRACTILES", 297, 227},        // (VECTOR[REAL], VECTOR[REAL]) -> VECTOR[REAL]
    {"%WFRACTILES", 298, 229},       // (VECTOR[REAL], VECTOR[REAL], VECTOR[REAL]) -> VECTOR[REAL]
    {"%SORT", 299, 232},             // (MATRIX[T*]) -> RECTANGULAR[T*]
    {"%RANKS", 300, 233},            // (MATRIX[REAL]) -> RECTANGULAR[REAL]
    {"%INDEX", 301, 234},            // (VECTOR[REAL]) -> VECTOR[INTEGER]
    {"%SORTC", 302, 186},            // (MATRIX[REAL], INTEGER) -> RECTANGULAR[REAL]
    {"%SORTCL", 303, 235},           // (MATRIX[REAL], VECTOR[INTEGER]) -> RECTANGULAR[REAL]
    {"%SUMC", 304, 166},             // (RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%SUMR", 305, 166},             // (RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%BIN", 306, 237},              // (REAL, VECTOR[REAL]) -> INTEGER
    {"%TESTDIFF", 307, 224},         // (MATRIX[REAL], MATRIX[REAL]) -> REAL
    {"%SCALAR", 308, 107},           // (MATRIX[REAL]) -> REAL
    {"%ROWS", 309, 239},             // (MATRIX[ANY]) -> INTEGER
    {"%COLS", 310, 239},             // (MATRIX[ANY]) -> INTEGER
    {"%SIZE", 311, 239},             // (MATRIX[ANY]) -> INTEGER
    {"%DIMS", 312, 240},             // (MATRIX[ANY]) -> VECTOR[INTEGER]
    {"%CXINV", 313, 241},            // (MATRIX[COMPLEX]) -> MATRIX[COMPLEX]
    {"%CXADJ", 314, 241},            // (MATRIX[COMPLEX]) -> MATRIX[COMPLEX]
    {"%CXEIGDECOMP", 315, 243},      // (SYMMETRIC[COMPLEX]) -> VECTOR[RECTANGULAR[COMPLEX]]
    {"%CXDIAG", 316, 241},           // (MATRIX[COMPLEX]) -> MATRIX[COMPLEX]
    {"%CXSVD", 317, 244},            // (RECTANGULAR[COMPLEX]) -> VECTOR[RECTANGULAR[COMPLEX]]
    // Strings and labels
    {"%CONCAT", 318, 246},           // (LABEL, LABEL) -> LABEL
    {"%STRING", 319, 92},            // (INTEGER) -> LABEL
    {"%LEFT", 320, 247},             // (STRING, INTEGER) -> STRING
    {"%RIGHT", 321, 247},            // (STRING, INTEGER) -> STRING
    {"%MID", 322, 249},              // (STRING, INTEGER, INTEGER) -> STRING
    {"%STRLEN", 323, 75},            // (STRING) -> INTEGER
    {"%STRREP", 324, 247},           // (STRING, INTEGER) -> STRING
    {"%STRUPPER", 325, 250},         // (STRING) -> STRING
    {"%STRLOWER", 326, 250},         // (STRING) -> STRING
    {"%STRCMP", 327, 252},           // (STRING, STRING) -> INTEGER
    {"%STRCMPNC", 328, 252},         // (STRING, STRING) -> INTEGER
    {"%STRMATCH", 329, 252},         // (STRING, STRING) -> INTEGER
    {"%STRTRIM", 330, 250},          // (STRING) -> STRING
    {"%STRESCAPE", 331, 254},        // (STRING, STRING, STRING) -> STRING
    {"%STRFIND", 332, 252},          // (STRING, STRING) -> INTEGER
    {"%VALUE", 333, 255},            // (STRING) -> REAL
    {"%BESTREP", 334, 256},          // (MATRIX[REAL], INTEGER) -> LABEL
    {"%MINIMALREP", 335, 256},       // (MATRIX[REAL], INTEGER) -> LABEL
    {"%STRVAL", 336, 257},           // (REAL, STRING) -> STRING
    // Equations, instruments and regressor tables
    {"%EQNCOPY", 337, 258},          // (EQUATION) -> EQUATION
    {"%EQNDEPVAR", 338, 259},        // (EQUATION) -> INTEGER
    {"%EQNTABLE", 339, 260},         // (EQUATION) -> RECTANGULAR[INTEGER]
    {"%EQNCOEFFS", 340, 261},        // (EQUATION) -> VECTOR[REAL]
    {"%EQNSIZE", 341, 259},          // (EQUATION) -> INTEGER
    {"%EQNVARIANCE", 342, 262},      // (EQUATION) -> REAL
    {"%EQNREGLABELS", 343, 263},     // (EQUATION) -> VECTOR[STRING]
    {"%EQNXVECTOR", 344, 265},       // (EQUATION, INTEGER) -> VECTOR[REAL]
    {"%EQNPRJ", 345, 266},           // (EQUATION, INTEGER) -> REAL
    {"%EQNRESID", 346, 266},         // (EQUATION, INTEGER) -> REAL
    {"%EQNVALUE", 347, 268},         // (EQUATION, INTEGER, VECTOR[REAL]) -> REAL
    {"%EQNRVALUE", 348, 268},        // (EQUATION, INTEGER, VECTOR[REAL]) -> REAL
    {"%EQNLAGPOLY", 349, 265},       // (EQUATION, INTEGER) -> VECTOR[REAL]
    {"%EQNHANDLE", 350, 259},        // (EQUATION) -> INTEGER
    {"%EQNLAG", 351, 269},           // (EQUATION, INTEGER) -> EQUATION
    {"%EQNSERIESLAG", 352, 270},     // (INTEGER, INTEGER) -> EQUATION
    {"%EQNSETCOEFFS", 353, 272},     // (EQUATION, VECTOR[REAL]) -> EQUATION
    {"%EQNSETVARIANCE", 354, 274},   // (EQUATION, REAL) -> EQUATION
    {"%EQNSETRESIDS", 355, 276},     // (EQUATION, SERIES[REAL]) -> EQUATION
    {"%EQNSETIDENTITY", 356, 269},   // (EQUATION, INTEGER) -> EQUATION
    {"%EQNGETIDENTITY", 357, 259},   // (EQUATION) -> INTEGER
    {"%INSTXVECTOR", 358, 277},      // (INTEGER) -> VECTOR[REAL]
    {"%INSTTABLE", 359, 278},        // () -> RECTANGULAR[INTEGER]
    {"%INSTLIST", 360, 95},          // () -> VECTOR[INTEGER]
    {"%TABLEMERGE", 361, 280},       // (RECTANGULAR[INTEGER], RECTANGULAR[INTEGER]) -> RECTANGULAR[INTEGER]
    {"%TABLEFIND", 362, 282},        // (RECTANGULAR[INTEGER], INTEGER, INTEGER) -> INTEGER
    {"%TABLEFINDALL", 363, 283},     // (RECTANGULAR[INTEGER], RECTANGULAR[INTEGER]) -> VECTOR[INTEGER]
    {"%TABLEFINDMISS", 364, 283},    // (RECTANGULAR[INTEGER], RECTANGULAR[INTEGER]) -> VECTOR[INTEGER]
    {"%TABLEFINDLAGS", 365, 285},    // (RECTANGULAR[INTEGER], INTEGER) -> VECTOR[INTEGER]
    {"%TABLEFROMRL", 366, 286},      // (VECTOR[INTEGER]) -> RECTANGULAR[INTEGER]
    {"%TABLEEXTRACT", 367, 288},     // (RECTANGULAR[INTEGER], VECTOR[INTEGER]) -> RECTANGULAR[INTEGER]
    {"%TABLEDIFF", 368, 280},        // (RECTANGULAR[INTEGER], RECTANGULAR[INTEGER]) -> RECTANGULAR[INTEGER]
    {"%TABLEUNIQUE", 369, 289},      // (RECTANGULAR[INTEGER]) -> RECTANGULAR[INTEGER]
    // Sequences
    {"%SEQ", 370, 290},              // (INTEGER, INTEGER) -> VECTOR[INTEGER]
    {"%SEQA", 371, 292},             // (REAL, REAL, INTEGER) -> VECTOR[REAL]
    {"%SEQRANGE", 372, 292},         // (REAL, REAL, INTEGER) -> VECTOR[REAL]
    // Polynomials
    {"%POLYADD", 373, 227},          // (VECTOR[REAL], VECTOR[REAL]) -> VECTOR[REAL]
    {"%POLYSUB", 374, 227},          // (VECTOR[REAL], VECTOR[REAL]) -> VECTOR[REAL]
    {"%POLYMULT", 375, 227},         // (VECTOR[REAL], VECTOR[REAL]) -> VECTOR[REAL]
    {"%POLYDIV", 376, 294},          // (VECTOR[REAL], VECTOR[REAL], INTEGER) -> VECTOR[REAL]
    {"%POLYVALUE", 377, 129},        // (VECTOR[REAL], REAL) -> REAL
    {"%POLYCXROOTS", 378, 295},      // (VECTOR[REAL]) -> VECTOR[COMPLEX]
    {"%POLYROOTS", 379, 157},        // (VECTOR[REAL]) -> VECTOR[REAL]
    {"%POLYSMALLESTROO", 380, 296},  // (VECTOR[REAL]) -> REAL
    // Regressor lists and the last regression
    {"%RLEMPTY", 381, 95},           // () -> VECTOR[INTEGER]
    {"%RLCONCAT", 382, 298},         // (VECTOR[INTEGER], VECTOR[INTEGER]) -> VECTOR[INTEGER]
    {"%RLADDONE", 383, 300},         // (VECTOR[INTEGER], INTEGER) -> VECTOR[INTEGER]
    {"%RLADDLAG", 384, 302},         // (VECTOR[INTEGER], INTEGER, INTEGER) -> VECTOR[INTEGER]
    {"%RLADDLAGLIST", 385, 305},     // (VECTOR[INTEGER], INTEGER, VECTOR[INTEGER]) -> VECTOR[INTEGER]
    {"%RLFROMTABLE", 386, 306},      // (RECTANGULAR[INTEGER]) -> VECTOR[INTEGER]
    {"%RLFROMEQN", 387, 307},        // (EQUATION) -> VECTOR[INTEGER]
    {"%RLCOUNT", 388, 308},          // (VECTOR[INTEGER]) -> INTEGER
    {"%RLVERIFY", 389, 308},         // (VECTOR[INTEGER]) -> INTEGER
    {"%REGLIST", 390, 95},           // () -> VECTOR[INTEGER]
    {"%REGSAVE", 391, 95},           // () -> VECTOR[INTEGER]
    {"%REGLOAD", 392, 309},          // (VECTOR[INTEGER]) -> VECTOR[INTEGER]
    {"%REGSTATUS", 393, 88},         // () -> INTEGER
    {"%REGSETRANGE", 394, 87},       // (INTEGER, INTEGER) -> INTEGER
    {"%REGLABELS", 395, 310},        // () -> VECTOR[STRING]
    {"%REGTABLE", 396, 278},         // () -> RECTANGULAR[INTEGER]
    // Series by name and handle
    {"%S", 397, 311},                // (LABEL) -> SERIES[REAL]
    {"%L", 398, 92},                 // (INTEGER) -> LABEL
    {"%SERIESENTRY", 399, 313},      // (SERIES[REAL], INTEGER) -> REAL
    {"%SELSERIES", 400, 95},         // () -> VECTOR[INTEGER]
    // Models
    {"%MODELSIZE", 401, 314},        // (MODEL) -> INTEGER
    {"%MODELDEPVARS", 402, 315},     // (MODEL) -> VECTOR[INTEGER]
    {"%MODELGETCOEFFS", 403, 316},   // (MODEL) -> RECTANGULAR[REAL]
    {"%MODELGETVCV", 404, 317},      // (MODEL) -> SYMMETRIC[REAL]
    {"%MODELSETCOEFFS", 405, 319},   // (MODEL, RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%MODELSETVCV", 406, 321},      // (MODEL, SYMMETRIC[REAL]) -> SYMMETRIC[REAL]
    {"%MODELSUBSTECT", 407, 322},    // (MODEL) -> MODEL
    {"%MODELEQN", 408, 324},         // (MODEL, INTEGER) -> EQUATION
    {"%MODELLAGSUMS", 409, 316},     // (MODEL) -> RECTANGULAR[REAL]
    {"%MODELCOMPANION", 410, 316},   // (MODEL) -> RECTANGULAR[REAL]
    {"%MODELPOKE", 411, 327},        // (MODEL, INTEGER, EQUATION) -> MODEL
    {"%MODELFIND", 412, 329},        // (MODEL, SERIES[REAL]) -> INTEGER
    {"%MODELLABEL", 413, 330},       // (MODEL, INTEGER) -> LABEL
    {"%MODELLAGMATRIX", 414, 331},   // (MODEL, INTEGER) -> RECTANGULAR[REAL]
    {"%MODELLARGESTROO", 415, 332},  // (MODEL) -> REAL
    {"%MODELALPHA", 416, 316},       // (MODEL) -> RECTANGULAR[REAL]
    // Regression range, unit and file names, environment
    {"%REGSTART", 417, 88},          // () -> INTEGER
    {"%REGEND", 418, 88},            // () -> INTEGER
    {"%UNITFN", 419, 333},           // (LABEL) -> STRING
    {"%UNITFNPATH", 420, 333},       // (LABEL) -> STRING
    {"%UNITFNROOT", 421, 333},       // (LABEL) -> STRING
    {"%UNITFNEXT", 422, 333},        // (LABEL) -> STRING
    {"%FILE", 423, 250},             // (STRING) -> STRING
    {"%GETENV", 424, 250},           // (STRING) -> STRING
    {"%EXECPATH", 425, 96},          // () -> STRING
    // Numerical integration
    {"%ITRAPEZOID", 426, 112},       // (VECTOR[REAL], VECTOR[REAL]) -> REAL
    {"%ISIMPSON", 427, 112},         // (VECTOR[REAL], VECTOR[REAL]) -> REAL
    // Random numbers and posterior draws
    {"%RAN", 428, 83},               // (REAL) -> REAL
    {"%RANFLIP", 429, 83},           // (REAL) -> REAL
    {"%RANSIGN", 430, 89},           // () -> REAL
    {"%UNIFORM", 431, 85},           // (REAL, REAL) -> REAL
    {"%RANGAMMA", 432, 83},          // (REAL) -> REAL
    {"%RANCHISQR", 433, 83},         // (REAL) -> REAL
    {"%RANLOGNORMAL", 434, 85},      // (REAL, REAL) -> REAL
    {"%RANBETA", 435, 85},           // (REAL, REAL) -> REAL
    {"%RANDIRICHLET", 436, 157},     // (VECTOR[REAL]) -> VECTOR[REAL]
    {"%RANT", 437, 83},              // (REAL) -> REAL
    {"%RANTRUNCATE", 438, 124},      // (REAL, REAL, REAL, REAL) -> REAL
    {"%RANMVNORMAL", 439, 334},      // (RECTANGULAR[REAL]) -> MATRIX[REAL]
    {"%RANMVT", 440, 336},           // (RECTANGULAR[REAL], REAL) -> MATRIX[REAL]
    {"%RANLOGKERNEL", 441, 89},      // () -> REAL
    {"%RANWISHART", 442, 337},       // (INTEGER, REAL) -> SYMMETRIC[REAL]
    {"%RANWISHARTF", 443, 338},      // (RECTANGULAR[REAL], REAL) -> SYMMETRIC[REAL]
    {"%RANWISHARTI", 444, 338},      // (RECTANGULAR[REAL], REAL) -> SYMMETRIC[REAL]
    {"%RANMAT", 445, 167},           // (INTEGER, INTEGER) -> RECTANGULAR[REAL]
    {"%RANSPHERE", 446, 277},        // (INTEGER) -> VECTOR[REAL]
    {"%RANPERMUTE", 447, 339},       // (INTEGER) -> VECTOR[INTEGER]
    {"%RANCOMBO", 448, 290},         // (INTEGER, INTEGER) -> VECTOR[INTEGER]
    {"%RANINTEGER", 449, 87},        // (INTEGER, INTEGER) -> INTEGER
    {"%RANBRANCH", 450, 226},        // (VECTOR[REAL]) -> INTEGER
    {"%RANGRID", 451, 112},          // (VECTOR[REAL], VECTOR[REAL]) -> REAL
    {"%RANMVPOST", 452, 342},        // (SYMMETRIC[REAL], VECTOR[REAL], SYMMETRIC[REAL], VECTOR[REAL]) -> VECTOR[REAL]
    {"%RANMVPOSTCMOM", 453, 345},    // (SYMMETRIC[REAL], REAL, SYMMETRIC[REAL], VECTOR[REAL]) -> VECTOR[REAL]
    {"%RANMVPOSTHB", 454, 346},      // (SYMMETRIC[REAL], VECTOR[REAL]) -> VECTOR[REAL]
    {"%RANMVKRON", 455, 219},        // (RECTANGULAR[REAL], RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%RANMVKRONCMOM", 456, 349},    // (SYMMETRIC[REAL], SYMMETRIC[REAL], SYMMETRIC[REAL], RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%RANSVKSC", 457, 108},         // (REAL, REAL, REAL) -> REAL
    // Cross-moment, state-space and miscellaneous utilities
    {"%RSSCMOM", 458, 110},          // (SYMMETRIC[REAL], VECTOR[REAL]) -> REAL
    {"%SIGMACMOM", 459, 350},        // (SYMMETRIC[REAL], RECTANGULAR[REAL]) -> SYMMETRIC[REAL]
    {"%MSPEXPAND", 460, 166},        // (RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%MSPREDUCE", 461, 166},        // (RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%DLMGFROMA", 462, 166},        // (RECTANGULAR[REAL]) -> RECTANGULAR[REAL]
    {"%SLIKE", 463, 351},            // (LABEL) -> VECTOR[INTEGER]
    {"%SROW", 464, 353},             // (MATRIX[SERIES[REAL]], INTEGER) -> VECTOR[INTEGER]
    {"%SCOL", 465, 353},             // (MATRIX[SERIES[REAL]], INTEGER) -> VECTOR[INTEGER]
    {"%KEYS", 466, 355},             // (HASH[ANY]) -> VECTOR[STRING]
};

}  // namespace zota
