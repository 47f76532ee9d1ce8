// The option names and option synonyms of the command language. Extracted once by a script
// from the published listing; this file is now their only source. One entry a line.
#include "language/tables/option_table.h"

#include <cstring>

namespace zota {

// Every option name and choice name once; option records refer to them by index (the order
// is that of first use in the option records).
const char OptionAbbrs[kOptionAbbrCount][8] = {
    "STO",   // 0
    "UNI",   // 1
    "HOL",   // 2
    "DEL",   // 3
    "NON",   // 4
    "TAB",   // 5
    "COM",   // 6
    "SEM",   // 7
    "WID",   // 8
    "SCR",   // 9
    "FIR",   // 10
    "SMP",   // 11
    "STA",   // 12
    "PAN",   // 13
    "EQU",   // 14
    "LAS",   // 15
    "IDE",   // 16
    "ADD",   // 17
    "PAR",   // 18
    "NAM",   // 19
    "VEC",   // 20
    "VAR",   // 21
    "RES",   // 22
    "FIX",   // 23
    "REG",   // 24
    "COE",   // 25
    "CV",    // 26
    "DRO",   // 27
    "ZER",   // 28
    "CRI",   // 29
    "VAL",   // 30
    "CVC",   // 31
    "SUB",   // 32
    "ALP",   // 33
    "CRO",   // 34
    "SCA",   // 35
    "MUT",   // 36
    "SIM",   // 37
    "SHR",   // 38
    "BES",   // 39
    "DOU",   // 40
    "POP",   // 41
    "EXA",   // 42
    "MAR",   // 43
    "JIG",   // 44
    "THE",   // 45
    "DER",   // 46
    "SEC",   // 47
    "FOU",   // 48
    "PEN",   // 49
    "ASC",   // 50
    "AIN",   // 51
    "AOU",   // 52
    "AVA",   // 53
    "PRI",   // 54
    "VCV",   // 55
    "TRA",   // 56
    "ITE",   // 57
    "MET",   // 58
    "GEN",   // 59
    "BFG",   // 60
    "ANN",   // 61
    "GA",    // 62
    "CG",    // 63
    "EVA",   // 64
    "GRI",   // 65
    "PME",   // 66
    "PIT",   // 67
    "STD",   // 68
    "HES",   // 69
    "TIT",   // 70
    "REJ",   // 71
    "ONL",   // 72
    "EST",   // 73
    "T0",    // 74
    "PRO",   // 75
    "MAX",   // 76
    "MIN",   // 77
    "MEA",   // 78
    "FRA",   // 79
    "WEI",   // 80
    "SHU",   // 81
    "JUL",   // 82
    "A",     // 83
    "Q",     // 84
    "M",     // 85
    "D",     // 86
    "W",     // 87
    "7",     // 88
    "B",     // 89
    "I",     // 90
    "DPP",   // 91
    "YPP",   // 92
    "PPY",   // 93
    "PPW",   // 94
    "PPD",   // 95
    "REC",   // 96
    "SAV",   // 97
    "CMO",   // 98
    "MAT",   // 99
    "SER",   // 100
    "SEA",   // 101
    "DSE",   // 102
    "MOD",   // 103
    "USE",   // 104
    "CLE",   // 105
    "PAG",   // 106
    "PAU",   // 107
    "INT",   // 108
    "FRE",   // 109
    "MEM",   // 110
    "EXE",   // 111
    "SYM",   // 112
    "ACT",   // 113
    "INS",   // 114
    "I1",    // 115
    "I2",    // 116
    "R1",    // 117
    "R2",    // 118
    "STY",   // 119
    "ALE",   // 120
    "OKC",   // 121
    "YES",   // 122
    "YNC",   // 123
    "BUT",   // 124
    "DEF",   // 125
    "RUN",   // 126
    "REM",   // 127
    "ENA",   // 128
    "NO",    // 129
    "CHE",   // 130
    "ID",    // 131
    "LOW",   // 132
    "UPP",   // 133
    "CUR",   // 134
    "CAP",   // 135
    "WAI",   // 136
    "DIR",   // 137
    "FOR",   // 138
    "SHO",   // 139
    "SOR",   // 140
    "HLA",   // 141
    "VLA",   // 142
    "PIC",   // 143
    "ROW",   // 144
    "INP",   // 145
    "NEW",   // 146
    "FIN",   // 147
    "COL",   // 148
    "STR",   // 149
    "ATR",   // 150
    "ATC",   // 151
    "TOR",   // 152
    "TOC",   // 153
    "WIN",   // 154
    "EXT",   // 155
    "TST",   // 156
    "BOT",   // 157
    "NEI",   // 158
    "ARR",   // 159
    "POS",   // 160
    "SPE",   // 161
    "ONE",   // 162
    "TWO",   // 163
    "THR",   // 164
    "BRA",   // 165
    "HEA",   // 166
    "BOD",   // 167
    "FOO",   // 168
    "FIL",   // 169
    "SPA",   // 170
    "ALI",   // 171
    "LEF",   // 172
    "CEN",   // 173
    "RIG",   // 174
    "DEC",   // 175
    "TAG",   // 176
    "HLI",   // 177
    "BYC",   // 178
    "SUF",   // 179
    "PRE",   // 180
    "APP",   // 181
    "BIN",   // 182
    "IMM",   // 183
    "WRI",   // 184
    "ECH",   // 185
    "KEY",   // 186
    "OFF",   // 187
    "URL",   // 188
    "DAT",   // 189
    "SIN",   // 190
    "SHE",   // 191
    "TOP",   // 192
    "SKI",   // 193
    "ENT",   // 194
    "SEQ",   // 195
    "VER",   // 196
    "ERR",   // 197
    "INI",   // 198
    "ORG",   // 199
    "OBS",   // 200
    "MUL",   // 201
    "AVE",   // 202
    "GEO",   // 203
    "SUM",   // 204
    "SEL",   // 205
    "LAB",   // 206
    "MIS",   // 207
    "BLA",   // 208
    "CAL",   // 209
    "SQL",   // 210
    "QUE",   // 211
    "LIK",   // 212
    "REV",   // 213
    "IND",   // 214
    "V3",    // 215
    "CLA",   // 216
    "CON",   // 217
    "NUM",   // 218
    "REF",   // 219
    "REQ",   // 220
    "FUL",   // 221
    "ACR",   // 222
    "DFO",   // 223
    "DIS",   // 224
    "STE",   // 225
    "RAD",   // 226
    "SAM",   // 227
    "GAP",   // 228
    "EDI",   // 229
    "LIS",   // 230
    "HEI",   // 231
    "OPT",   // 232
    "DYN",   // 233
    "SPI",   // 234
    "MSE",   // 235
    "BYR",   // 236
    "FOC",   // 237
    "LIM",   // 238
    "PER",   // 239
    "RAN",   // 240
    "ALL",   // 241
    "MOM",   // 242
    "REP",   // 243
    "MED",   // 244
    "IQR",   // 245
    "LEN",   // 246
    "EAS",   // 247
    "THA",   // 248
    "AO",    // 249
    "LS",    // 250
    "TC",    // 251
    "FRO",   // 252
    "TO",    // 253
    "DFR",   // 254
    "DTO",   // 255
    "WFR",   // 256
    "WTO",   // 257
    "DUV",   // 258
    "RAM",   // 259
    "INV",   // 260
    "COV",   // 261
    "YUL",   // 262
    "BUR",   // 263
    "QST",   // 264
    "DFC",   // 265
    "SDI",   // 266
    "PAD",   // 267
    "TRU",   // 268
    "TUN",   // 269
    "TYP",   // 270
    "FLA",   // 271
    "HEN",   // 272
    "HP",    // 273
    "HPD",   // 274
    "LAG",   // 275
    "BY",    // 276
    "END",   // 277
    "TRE",   // 278
    "DIF",   // 279
    "BLO",   // 280
    "OVE",   // 281
    "NOO",   // 282
    "CIR",   // 283
    "EPA",   // 284
    "TRI",   // 285
    "GAU",   // 286
    "LOG",   // 287
    "HIS",   // 288
    "AUT",   // 289
    "BAN",   // 290
    "COU",   // 291
    "SMO",   // 292
    "NAD",   // 293
    "NN",    // 294
    "SPR",   // 295
    "AR",    // 296
    "MA",    // 297
    "FRM",   // 298
    "EMP",   // 299
    "DEP",   // 300
    "UNR",   // 301
    "CVO",   // 302
    "COR",   // 303
    "SET",   // 304
    "ZXM",   // 305
    "LWI",   // 306
    "BAR",   // 307
    "DAM",   // 308
    "QUA",   // 309
    "WHI",   // 310
    "LWF",   // 311
    "SQU",   // 312
    "RMA",   // 313
    "ZUD",   // 314
    "OPG",   // 315
    "CLU",   // 316
    "ZUM",   // 317
    "MAS",   // 318
    "WMA",   // 319
    "IWM",   // 320
    "ROB",   // 321
    "HC1",   // 322
    "HC2",   // 323
    "CRE",   // 324
    "F",     // 325
    "CHI",   // 326
    "UPD",   // 327
    "ONC",   // 328
    "JRO",   // 329
    "SLE",   // 330
    "SLS",   // 331
    "BAC",   // 332
    "GTO",   // 333
    "ORD",   // 334
    "COH",   // 335
    "SEH",   // 336
    "SIG",   // 337
    "CSU",   // 338
    "CSQ",   // 339
    "DFH",   // 340
    "LAD",   // 341
    "XXS",   // 342
    "GRO",   // 343
    "PRJ",   // 344
    "FIT",   // 345
    "HOM",   // 346
    "HET",   // 347
    "IBE",   // 348
    "L1",    // 349
    "L2",    // 350
    "LAM",   // 351
    "PW",    // 352
    "HIL",   // 353
    "RHO",   // 354
    "PRH",   // 355
    "TIM",   // 356
    "ISU",   // 357
    "TSU",   // 358
    "ICO",   // 359
    "TCO",   // 360
    "DUM",   // 361
    "EFF",   // 362
    "VRA",   // 363
    "VIN",   // 364
    "VTI",   // 365
    "KR",    // 366
    "GLS",   // 367
    "TES",   // 368
    "AR1",   // 369
    "FD",    // 370
    "SUR",   // 371
    "BET",   // 372
    "POO",   // 373
    "VCO",   // 374
    "WK",    // 375
    "FB",    // 376
    "WH",    // 377
    "SA",    // 378
    "ML",    // 379
    "GRE",   // 380
    "WOO",   // 381
    "NER",   // 382
    "DEG",   // 383
    "HAU",   // 384
    "ABS",   // 385
    "TIN",   // 386
    "TID",   // 387
    "SW",    // 388
    "ISW",   // 389
    "SWO",   // 390
    "MCO",   // 391
    "FAC",   // 392
    "PDF",   // 393
    "DMA",   // 394
    "V",     // 395
    "DVE",   // 396
    "BHH",   // 397
    "HMA",   // 398
    "P",     // 399
    "NOR",   // 400
    "T",     // 401
    "GED",   // 402
    "ASY",   // 403
    "SHA",   // 404
    "EXP",   // 405
    "MV",    // 406
    "BEK",   // 407
    "DIA",   // 408
    "CC",    // 409
    "DCC",   // 410
    "ADC",   // 411
    "EWM",   // 412
    "TBE",   // 413
    "DBE",   // 414
    "CHO",   // 415
    "HSE",   // 416
    "RVE",   // 417
    "RSE",   // 418
    "XRE",   // 419
    "KOU",   // 420
    "NOD",   // 421
    "DRI",   // 422
    "MVH",   // 423
    "ANA",   // 424
    "HAD",   // 425
    "UAD",   // 426
    "EIG",   // 427
    "DEN",   // 428
    "XBE",   // 429
    "SEP",   // 430
    "CDC",   // 431
    "QBA",   // 432
    "FME",   // 433
    "FH",    // 434
    "FVA",   // 435
    "JAC",   // 436
    "SV",    // 437
    "LIN",   // 438
    "GAM",   // 439
    "SAR",   // 440
    "SMA",   // 441
    "DEM",   // 442
    "OUT",   // 443
    "ADJ",   // 444
    "CDF",   // 445
    "MIL",   // 446
    "DMI",   // 447
    "XVX",   // 448
    "XVE",   // 449
    "ATM",   // 450
    "CUT",   // 451
    "KAL",   // 452
    "TIG",   // 453
    "HAR",   // 454
    "MVE",   // 455
    "KNO",   // 456
    "FTE",   // 457
    "OLS",   // 458
    "RTY",   // 459
    "CHA",   // 460
    "TEM",   // 461
    "Y",     // 462
    "X",     // 463
    "TEN",   // 464
    "AFF",   // 465
    "COS",   // 466
    "REA",   // 467
    "IMA",   // 468
    "EVE",   // 469
    "LC",    // 470
    "PAT",   // 471
    "ACC",   // 472
    "IMP",   // 473
    "BAS",   // 474
    "BOO",   // 475
    "VFI",   // 476
    "HFI",   // 477
    "XLA",   // 478
    "YLA",   // 479
    "XPO",   // 480
    "YPO",   // 481
    "DON",   // 482
    "ZGF",   // 483
    "POL",   // 484
    "MID",   // 485
    "FAN",   // 486
    "DOT",   // 487
    "ABO",   // 488
    "BEL",   // 489
    "KLA",   // 490
    "KHE",   // 491
    "KWI",   // 492
    "KBO",   // 493
    "YRO",   // 494
    "POR",   // 495
    "ITA",   // 496
    "BOL",   // 497
    "FON",   // 498
    "CML",   // 499
    "SML",   // 500
    "LML",   // 501
    "UPL",   // 502
    "UPR",   // 503
    "LOL",   // 504
    "LOR",   // 505
    "ATT",   // 506
    "AXI",   // 507
    "TIC",   // 508
    "OMA",   // 509
    "OMI",   // 510
    "OVC",   // 511
    "OVL",   // 512
    "OVS",   // 513
    "OVK",   // 514
    "OVR",   // 515
    "KSA",   // 516
    "BOX",   // 517
    "VGR",   // 518
    "HAL",   // 519
    "VMA",   // 520
    "VMI",   // 521
    "HMI",   // 522
    "HOR",   // 523
    "VSC",   // 524
    "HSC",   // 525
    "HTI",   // 526
    "HLO",   // 527
    "VLO",   // 528
    "HPI",   // 529
    "VPI",   // 530
    "HGR",   // 531
    "HSH",   // 532
    "VSH",   // 533
    "FUN",   // 534
    "SIZ",   // 535
    "CVA",   // 536
    "CVE",   // 537
    "Z",     // 538
    "OME",   // 539
    "PSE",   // 540
    "LON",   // 541
    "LEA",   // 542
    "GRA",   // 543
    "TDS",   // 544
    "DAY",   // 545
    "FEA",   // 546
    "GE",    // 547
    "NNE",   // 548
    "C",     // 549
    "CSI",   // 550
    "SX0",   // 551
    "X0",    // 552
    "R",     // 553
    "MU",    // 554
    "ERG",   // 555
    "X1",    // 556
    "SH0",   // 557
    "G",     // 558
    "VHA",   // 559
    "SVH",   // 560
    "WHA",   // 561
    "SWH",   // 562
    "YHA",   // 563
    "GAI",   // 564
    "PSC",   // 565
    "VDI",   // 566
    "SOL",   // 567
    "GET",   // 568
    "FPR",   // 569
    "FPO",   // 570
    "FSP",   // 571
    "FMI",   // 572
    "HT1",   // 573
    "HT2",   // 574
    "EPO",   // 575
    "HID",   // 576
    "RSQ",   // 577
    "KAP",   // 578
    "PHI",   // 579
    "XMI",   // 580
    "XMA",   // 581
    "YMI",   // 582
    "YMA",   // 583
    "BP",    // 584
    "ETZ",   // 585
    "LU",    // 586
    "SVD",   // 587
    "ROO",   // 588
    "XSS",   // 589
};

// {instruction code, old word, new name}, searched in this order.
const OPTIONSUB OptionSubs[kOptionSubCount] = {
    {101, "SCA", "STA"},         // ACCUMULATE
    {145, "DIF", "HET"},         // AR1
    {186, "SCA", "STA"},         // CACCUMULATE
    {46, "WEE", "W"},            // CALENDAR
    {46, "DAI", "D"},            // CALENDAR
    {46, "SEV", "7"},            // CALENDAR
    {46, "BIW", "B"},            // CALENDAR
    {46, "IRR", "I"},            // CALENDAR
    {46, "DAY", "DPP"},          // CALENDAR
    {46, "ENT", "PPW"},          // CALENDAR
    {46, "PER", "PPD"},          // CALENDAR
    {46, "YEA", "YPP"},          // CALENDAR
    {118, "COR", "RES"},         // CORRELATE
    {119, "COR", "RES"},         // CROSS
    {120, "DIF", "D"},           // DIFFERENCE
    {120, "FRA", "D"},           // DIFFERENCE
    {127, "MOR", "REG"},         // EQUATION
    {215, "DEC", "FAC"},         // ERRORS
    {174, "OUT", "CVO"},         // ZEZOROTE
    {178, "WHO", "ALL"},         // EXCLUDE
    {121, "SPA", "WID"},         // FILTER
    {154, "STA", "DVE"},         // GARCH
    {36, "VCV", "CV"},           // GROUP
    {217, "DEC", "FAC"},         // HISTORY
    {214, "DEC", "FAC"},         // IMPULSE
    {214, "STA", "FRO"},         // IMPULSE
    {171, "VEC", "V"},           // KFSET
    {138, "GRO", "CLU"},         // MCOV
    {111, "SPA", "WID"},         // MVSTATS
    {160, "ISI", "CV"},          // NLSYSTEM
    {160, "OUT", "CVO"},         // NLSYSTEM
    {160, "SWM", "SW"},          // NLSYSTEM
    {136, "OUT", "CVO"},         // SMODIFY
    {44, "QUA", "FRA"},          // SSTAT
    {150, "EPS", "CVC"},         // SUR
    {150, "OUT", "CVO"},         // SUR
    {150, "ISI", "CV"},          // SUR
    {143, "OUT", "CVO"},         // SWEEP
    {216, "DEC", "FAC"},         // SIMULATE
    {179, "WHO", "ALL"},         // TEST
};

const char* OptionSubstitute(int32_t instruction, std::string_view word) {
  char key[3] = {};
  std::memcpy(key, word.data(), word.size() < 3 ? word.size() : 3);
  for (const OPTIONSUB& sub : OptionSubs) {
    if (sub.instruction == instruction && std::memcmp(sub.oldWord, key, 3) == 0) return sub.newName;
  }
  return nullptr;
}

}  // namespace zota
