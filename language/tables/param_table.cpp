// The positional parameter lists of every instruction, in instruction-code order, as type
// codes. Extracted once by a script from the published listing; this file is now their only
// source. One instruction a line.
#include "language/tables/param_table.h"

namespace zota {

const ETYPECODE ParamData[kParamDataWords] = {
    412,                             // 23 NEW from 0
    412,                             // 24 DECLARE from 1
    412,                             // 25 LOCAL from 2
    412,                             // 26 TYPE from 3
    412,                             // 27 DIMENSION from 4
    412,                             // 28 OVERLAY from 5
    412,                             // 29 COMPUTE from 6
    412,                             // 30 DISPLAY from 7
    412,                             // 31 EWISE from 8
    49, 44, 41, 46,                  // 32 SET from 9
    50, 44, 41, 415,                 // 33 CSET from 13
    416, 44, 41, 412,                // 34 GSET from 17
    417, 412,                        // 35 FRML from 21
    420, 421, 424, 49,               // 36 GROUP from 23
    412,                             // 37 NONLIN from 27
    412,                             // 39 LIST from 28
    412,                             // 40 EXECUTE from 29
    414,                             // 41 END from 30
    414,                             // 42 HALT from 31
    412,                             // 43 FIND from 32
    44, 421, 46, 47,                 // 44 SSTAT from 33
    1, 1, 1,                         // 45 DDD from 37
    426, 426, 426, 426,              // 46 CALENDAR from 40
    1, 1, 1, 1,                      // 47 ALLOCATE from 44
    1, 44, 48,                       // 48 SCRATCH from 48
    44,                              // 49 SMPL from 51
    421, 48, 1,                      // 50 INQUIRE from 52
    429, 430,                        // 51 LABELS from 55
    429, 431,                        // 52 CLABELS from 57
    429, 430, 412,                   // 53 EQV from 59
    429, 431, 412,                   // 54 CEQV from 62
    412,                             // 55 DEFAULT from 65
    414, 432,                        // 56 SHOW from 66
    412,                             // 57 ENVIRONMENT from 68
    432,                             // 58 CNTRL from 69
    429, 77,                         // 59 RELEASE from 70
    5,                               // 61 MESSAGEBOX from 72
    421, 1, 5,                       // 62 USERMENU from 73
    5,                               // 63 INFOBOX from 76
    432,                             // 64 OS from 77
    429, 34,                         // 65 REPORT from 78
    414, 432,                        // 66 OPEN from 80
    414,                             // 67 CLOSE from 82
    414, 414,                        // 68 CHANGE from 83
    432,                             // 69 SOURCE from 85
    432,                             // 70 CAPTURE from 86
    414,                             // 71 REWIND from 87
    432,                             // 72 RETURN from 88
    429, 77,                         // 74 INPUT from 89
    429, 77,                         // 75 READ from 91
    429, 34,                         // 76 WRITE from 93
    429, 77,                         // 77 ENTER from 95
    429, 77,                         // 78 QUERY from 97
    44, 421, 434, 432,               // 79 DATA from 99
    432,                             // 80 DEDIT from 103
    414, 49, 44, 1,                  // 83 DREPLACE from 104
    414, 49, 44, 1,                  // 84 INCLUDE from 108
    414, 414, 1,                     // 85 RENAME from 112
    414, 426, 426, 426, 426, 426, 426, // 86 UPDATE from 115
    429, 414,                        // 87 DELETE from 122
    429, 430,                        // 88 STORE from 124
    429, 414,                        // 89 CATALOG from 126
    429, 414,                        // 90 PRTDATA from 128
    44, 429, 430,                    // 91 PRINT from 130
    44, 429, 430,                    // 92 COPY from 133
    429, 414,                        // 93 EDIT from 136
    429, 430,                        // 94 VIEW from 138
    429, 77,                         // 95 DBOX from 140
    48, 427,                         // 96 SELECT from 142
    429, 437,                        // 97 MEDIT from 144
    49, 44,                          // 98 UNIT from 146
    49, 44,                          // 99 ZEROS from 148
    49, 44, 1, 40,                   // 100 SEASONAL from 150
    24, 44, 49, 40,                  // 101 ACCUMULATE from 154
    24, 44, 49, 40,                  // 102 LOG from 158
    24, 44, 49, 40,                  // 103 EXP from 162
    24, 44, 49, 40,                  // 104 SQRT from 166
    24, 44, 49, 40,                  // 105 MOVE from 170
    24, 44, 49, 40,                  // 106 SAMPLE from 174
    24, 44, 429, 430,                // 107 ORDER from 178
    44, 429, 430,                    // 108 TABLE from 182
    24, 44,                          // 109 STATISTICS from 185
    24, 44,                          // 110 EXTREMUM from 187
    24, 44, 49, 40,                  // 111 MVSTATS from 189
    24, 24, 44, 49, 40,              // 112 ADD from 193
    24, 24, 44, 49, 40,              // 113 SUBTRACT from 198
    24, 24, 44, 49, 40,              // 114 MULTIPLY from 203
    24, 24, 44, 49, 40,              // 115 DIVIDE from 208
    429, 434,                        // 116 CLEAR from 213
    49, 44,                          // 117 DUMMY from 215
    24, 44, 49,                      // 118 CORRELATE from 217
    24, 24, 44, 1, 1, 49,            // 119 CROSS from 220
    24, 44, 49, 40,                  // 120 DIFFERENCE from 226
    24, 44, 49, 40,                  // 121 FILTER from 230
    16, 1, 1, 1,                     // 122 FMATRIX from 234
    438, 44, 44,                     // 123 BOOT from 238
    1,                               // 124 SEED from 241
    24, 44, 49, 49,                  // 125 DENSITY from 242
    24, 24, 44, 49, 49,              // 126 NPREG from 246
    53, 49, 51, 51,                  // 127 EQUATION from 251
    6, 15, 414, 414,                 // 128 ASSOCIATE from 255
    428, 44, 48, 48,                 // 129 MAKE from 259
    16, 44, 429, 434,                // 130 ENCODE from 263
    429, 51,                         // 131 INSTRUMENTS from 267
    6, 44,                           // 132 INITIAL from 269
    6, 53,                           // 133 MODIFY from 271
    24, 414, 49, 414, 1, 414, 1,     // 134 VREPLACE from 273
    49, 414, 429, 51,                // 135 VADD from 280
    1, 17,                           // 136 SMODIFY from 284
    44,                              // 137 CMOMENT from 286
    44, 429, 430,                    // 138 MCOV from 287
    24, 44, 49, 49,                  // 139 LINREG from 290
    24, 44, 49, 49,                  // 140 STWISE from 294
    24, 44, 49,                      // 141 RLS from 298
    24, 44, 49,                      // 142 RREG from 301
    44,                              // 143 SWEEP from 304
    24, 44, 49,                      // 144 PLS from 305
    24, 44, 49, 49,                  // 145 AR1 from 308
    24, 44, 49, 40, 443, 414, 2,     // 146 PANEL from 312
    24, 44,                          // 147 PSTATS from 319
    24, 44, 49, 49,                  // 148 PREGRESS from 321
    49, 44,                          // 149 PFORM from 325
    1, 44, 414, 429, 51,             // 150 SUR from 327
    44,                              // 151 VCV from 332
    44,                              // 152 RATIO from 333
    17, 446, 446,                    // 153 CVMODEL from 334
    44, 429, 430,                    // 154 GARCH from 337
    24, 44, 49, 49,                  // 155 NLLS from 340
    6, 44, 49, 49,                   // 156 ITERATE from 344
    24, 44, 49, 40,                  // 157 ESMOOTH from 348
    24, 44, 49, 49,                  // 158 BOXJENK from 352
    14, 44, 49, 49,                  // 159 MAXIMIZE from 356
    44, 429, 456,                    // 160 NLSYSTEM from 360
    24, 44, 49, 49,                  // 161 PRB from 363
    24, 44, 49, 49,                  // 162 LGT from 367
    49, 44,                          // 163 PRJ from 371
    24, 44, 49, 49,                  // 164 LDV from 373
    24, 44, 49, 49,                  // 165 DDV from 377
    429, 459,                        // 166 SYSTEM from 381
    429, 430,                        // 167 VARIABLES from 383
    429, 51,                         // 168 LAGS from 385
    429, 51,                         // 169 DETERM from 387
    2,                               // 170 SPECIFY from 389
    429, 460,                        // 171 KFSET from 390
    429, 460,                        // 172 TVARYING from 392
    44, 49, 49, 1, 1,                // 174 ZEZOROTE from 394
    49, 49, 1, 1,                    // 175 KALMAN from 399
    429, 461,                        // 176 ECT from 403
    462,                             // 177 SUMMARIZE from 405
    1, 49, 49,                       // 180 RESTRICT from 406
    1, 16, 15, 49, 49,               // 181 MRESTRICT from 409
    414, 2, 1, 1,                    // 182 CDF from 414
    1, 1,                            // 183 FREQUENCY from 418
    25, 44, 50, 40,                  // 184 FFT from 420
    25, 44, 50, 40,                  // 185 IFT from 424
    25, 44, 50, 40,                  // 186 CACCUMULATE from 428
    25, 44, 50, 40,                  // 187 CEXP from 432
    25, 44, 50, 40,                  // 188 CLN from 436
    25, 44, 50, 40,                  // 189 CMVE from 440
    25, 44, 50, 40,                  // 190 CSQRT from 444
    25, 44, 50, 40,                  // 191 CONJG from 448
    25, 44, 50, 40,                  // 192 CSCALE from 452
    25, 44, 50, 40,                  // 193 CSAMPLE from 456
    25, 44, 50, 40,                  // 194 FOLD from 460
    25, 44, 50, 40,                  // 195 WINDOW from 464
    25, 44, 50, 40,                  // 196 TAPER from 468
    25, 44, 50, 50, 40,              // 197 POLAR from 472
    25, 44,                          // 198 CXTR from 477
    50, 44,                          // 199 CUNIT from 479
    50, 44,                          // 200 CZEROS from 481
    50, 44, 40, 40, 40,              // 201 CMASK from 483
    50, 44,                          // 202 TRFUNC from 488
    25, 25, 44, 50, 40,              // 203 CADD from 490
    25, 25, 44, 50, 40,              // 204 CSUB from 495
    25, 25, 44, 50, 40,              // 205 CMULT from 500
    25, 25, 44, 50, 40,              // 206 CDIVIDE from 505
    44, 40,                          // 207 RTOC from 510
    44, 40,                          // 208 CTOR from 512
    429, 463,                        // 209 CCLEAR from 514
    44, 429, 431,                    // 210 CPRINT from 516
    40, 40, 40,                      // 211 FORECAST from 519
    40, 40, 40,                      // 212 STEPS from 522
    40, 40, 40,                      // 213 THEIL from 525
    40, 40, 40, 17,                  // 214 IMPULSE from 528
    40, 40, 17,                      // 215 ERRORS from 532
    40, 40, 40, 17,                  // 216 SIMULATE from 535
    40, 40, 40, 17,                  // 217 HISTORY from 539
    49, 44,                          // 218 UFORECAST from 543
    1, 1,                            // 219 SPGRAPH from 545
    443, 414, 2,                     // 220 GRPARM from 547
    432,                             // 221 GSAVE from 550
    1, 1, 1,                         // 222 GRAPH from 551
    1, 1, 1,                         // 223 SCATTER from 554
    5,                               // 224 GRTEXT from 557
    1, 1,                            // 225 GCONTOUR from 558
    1, 1, 1,                         // 226 GBOX from 560
    37, 419, 428,                    // 227 EIGEN from 563
    16, 16,                          // 228 QZ from 566
    24, 44, 49, 49,                  // 229 X11 from 568
    419, 15, 16, 15, 17,             // 230 LQPROG from 572
    44, 469, 448,                    // 231 DLM from 577
    44,                              // 232 NNLEARN from 580
    44, 15,                          // 233 NNTEST from 581
    421, 24, 2,                      // 234 DSGE from 583
};

}  // namespace zota
