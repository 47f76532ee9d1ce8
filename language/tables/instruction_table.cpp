// The instruction table and the alias table as the command language defines them.
// Extracted once by a script from the published listing; this file is now their only source.
// Long by nature: one row per instruction, kept one a line so that a row can be read by eye.
#include "language/tables/instruction_table.h"

#include <cstring>

namespace zota {

// {code, parameter count, parameter index, option count, option index}; the row index + 1
// is the instruction code (in the comment, with the keyword).
const INSTRDATA instrData[numberOfInstructions] = {
    {"PRO", 0, 0, 0, 0},             // 1 PROCEDURE
    {"FUN", 0, 0, 0, 0},             // 2 FUNCTION
    {"BEG", 0, 0, 0, 0},             // 3 BEG
    {"MEN", 0, 0, 0, 0},             // 4 MENU
    {"DO", 0, 0, 0, 0},              // 5 DO
    {"DOF", 0, 0, 0, 0},             // 6 DOFOR
    {"LOO", 0, 0, 0, 0},             // 7 LOO
    {"WHI", 0, 0, 0, 0},             // 8 WHILE
    {"UNT", 0, 0, 0, 0},             // 9 UNTIL
    {"IF", 0, 0, 0, 0},              // 10 IF
    {"ELS", 0, 0, 0, 0},             // 11 ELS
    {"CHO", 0, 0, 0, 0},             // 12 CHOICE
    {"BRA", 0, 0, 0, 0},             // 13 BRANCH
    {"NEX", 0, 0, 0, 0},             // 14 NEXT
    {"BRE", 0, 0, 0, 0},             // 15 BRE
    {"RET", 0, 0, 0, 0},             // 16 RET
    {"EXI", 0, 0, 0, 0},             // 17 EXI
    {"END", 0, 0, 0, 0},             // 18 END
    {"CAR", 0, 0, 0, 0},             // 19 CAR
    {"OPT", 0, 0, 0, 0},             // 20 OPTION
    {"FIX", 0, 0, 0, 0},             // 21 FIX
    {"NOT", 0, 0, 0, 0},             // 22 NOT
    {"NEW", 1, 0, 0, 0},             // 23 NEW
    {"DEC", 1, 1, 0, 0},             // 24 DECLARE
    {"LOC", 1, 2, 0, 0},             // 25 LOCAL
    {"TYP", 1, 3, 0, 0},             // 26 TYPE
    {"DIM", 1, 4, 0, 0},             // 27 DIMENSION
    {"OVE", 1, 5, 0, 0},             // 28 OVERLAY
    {"COM", 1, 6, 0, 0},             // 29 COMPUTE
    {"DIS", 1, 7, 5, 0},             // 30 DISPLAY
    {"EWI", 1, 8, 0, 19},            // 31 EWISE
    {"SET", 4, 9, 5, 19},            // 32 SET
    {"CSE", 4, 13, 5, 34},           // 33 CSET
    {"GSE", 4, 17, 3, 49},           // 34 GSET
    {"FRM", 2, 21, 12, 58},          // 35 FRML
    {"GRO", 4, 23, 1, 94},           // 36 GROUP
    {"NON", 1, 27, 4, 97},           // 37 NONLIN
    {"NLP", 0, 28, 19, 109},         // 38 NLPAR
    {"LIS", 1, 28, 0, 175},          // 39 LIST
    {"EXE", 1, 29, 0, 175},          // 40 EXECUTE
    {"END", 1, 30, 0, 175},          // 41 END
    {"HAL", 1, 31, 0, 175},          // 42 HALT
    {"FIN", 1, 32, 18, 175},         // 43 FIND
    {"SST", 4, 33, 10, 244},         // 44 SSTAT
    {"DDD", 3, 37, 1, 274},          // 45 DDD
    {"CAL", 4, 40, 17, 277},         // 46 CALENDAR
    {"ALL", 4, 44, 2, 328},          // 47 ALLOCATE
    {"SCR", 3, 48, 1, 334},          // 48 SCRATCH
    {"SMP", 1, 51, 2, 337},          // 49 SMPL
    {"INQ", 3, 52, 10, 343},         // 50 INQUIRE
    {"LAB", 2, 55, 0, 373},          // 51 LABELS
    {"CLA", 2, 57, 0, 373},          // 52 CLABELS
    {"EQV", 3, 59, 0, 373},          // 53 EQV
    {"CEQ", 3, 62, 0, 373},          // 54 CEQV
    {"DEF", 1, 65, 0, 373},          // 55 DEFAULT
    {"SHO", 2, 66, 0, 373},          // 56 SHOW
    {"ENV", 1, 68, 0, 373},          // 57 ENVIRONMENT
    {"CNT", 1, 69, 6, 373},          // 58 CNTRL
    {"REL", 2, 70, 3, 391},          // 59 RELEASE
    {"DEB", 0, 72, 11, 400},         // 60 DEBUG
    {"MES", 1, 72, 4, 433},          // 61 MESSAGEBOX
    {"USE", 3, 73, 5, 449},          // 62 USERMENU
    {"INF", 1, 76, 5, 472},          // 63 INFOBOX
    {"OS", 1, 77, 3, 490},           // 64 OS
    {"REP", 2, 78, 30, 499},         // 65 REPORT
    {"OPE", 2, 80, 7, 625},          // 66 OPEN
    {"CLO", 1, 82, 0, 646},          // 67 CLOSE
    {"CHA", 2, 83, 0, 646},          // 68 CHANGE
    {"SOU", 1, 85, 3, 646},          // 69 SOURCE
    {"CAP", 1, 86, 1, 655},          // 70 CAPTURE
    {"REW", 1, 87, 0, 658},          // 71 REWIND
    {"RET", 1, 88, 0, 658},          // 72 RETURN
    {"HTT", 0, 89, 3, 658},          // 73 HTTP
    {"INP", 2, 89, 4, 667},          // 74 INPUT
    {"REA", 2, 91, 10, 679},         // 75 READ
    {"WRI", 2, 93, 3, 709},          // 76 WRITE
    {"ENT", 2, 95, 3, 718},          // 77 ENTER
    {"QUE", 2, 97, 6, 727},          // 78 QUERY
    {"DAT", 4, 99, 24, 745},         // 79 DATA
    {"DED", 1, 103, 2, 831},         // 80 DEDIT
    {"SAV", 0, 104, 0, 837},         // 81 SAVE
    {"QUI", 0, 104, 0, 837},         // 82 QUIT
    {"DRE", 4, 104, 2, 837},         // 83 DREPLACE
    {"INC", 4, 108, 2, 843},         // 84 INCLUDE
    {"REN", 3, 112, 2, 849},         // 85 RENAME
    {"UPD", 7, 115, 0, 855},         // 86 UPDATE
    {"DEL", 2, 122, 0, 855},         // 87 DELETE
    {"STO", 2, 124, 21, 855},        // 88 STORE
    {"CAT", 2, 126, 3, 923},         // 89 CATALOG
    {"PRT", 2, 128, 8, 932},         // 90 PRTDATA
    {"PRI", 3, 130, 7, 960},         // 91 PRINT
    {"COP", 3, 133, 11, 981},        // 92 COPY
    {"EDI", 2, 136, 1, 1018},        // 93 EDIT
    {"VIE", 2, 138, 1, 1021},        // 94 VIEW
    {"DBO", 2, 140, 35, 1024},       // 95 DBOX
    {"SEL", 2, 142, 7, 1139},        // 96 SELECT
    {"MED", 2, 144, 10, 1160},       // 97 MEDIT
    {"UNI", 2, 146, 0, 1194},        // 98 UNIT
    {"ZER", 2, 148, 0, 1194},        // 99 ZEROS
    {"SEA", 4, 150, 4, 1194},        // 100 SEASONAL
    {"ACC", 4, 154, 2, 1206},        // 101 ACCUMULATE
    {"LOG", 4, 158, 0, 1212},        // 102 LOG
    {"EXP", 4, 162, 0, 1212},        // 103 EXP
    {"SQR", 4, 166, 0, 1212},        // 104 SQRT
    {"MOV", 4, 170, 0, 1212},        // 105 MOVE
    {"SAM", 4, 174, 2, 1212},        // 106 SAMPLE
    {"ORD", 4, 178, 5, 1218},        // 107 ORDER
    {"TAB", 3, 182, 8, 1233},        // 108 TABLE
    {"STA", 2, 185, 9, 1257},        // 109 STATISTICS
    {"EXT", 2, 187, 4, 1284},        // 110 EXTREMUM
    {"MVS", 4, 189, 11, 1296},       // 111 MVSTATS
    {"ADD", 5, 193, 0, 1333},        // 112 ADD
    {"SUB", 5, 198, 0, 1333},        // 113 SUBTRACT
    {"MUL", 5, 203, 0, 1333},        // 114 MULTIPLY
    {"DIV", 5, 208, 0, 1333},        // 115 DIVIDE
    {"CLE", 2, 213, 3, 1333},        // 116 CLEAR
    {"DUM", 2, 215, 14, 1342},       // 117 DUMMY
    {"COR", 3, 217, 16, 1384},       // 118 CORRELATE
    {"CRO", 6, 220, 13, 1436},       // 119 CROSS
    {"DIF", 4, 226, 6, 1477},        // 120 DIFFERENCE
    {"FIL", 4, 230, 11, 1495},       // 121 FILTER
    {"FMA", 4, 234, 6, 1544},        // 122 FMATRIX
    {"BOO", 3, 238, 5, 1562},        // 123 BOOT
    {"SEE", 1, 241, 0, 1581},        // 124 SEED
    {"DEN", 4, 242, 11, 1581},       // 125 DENSITY
    {"NPR", 5, 246, 11, 1623},       // 126 NPREG
    {"EQU", 4, 251, 11, 1667},       // 127 EQUATION
    {"ASS", 4, 255, 9, 1700},        // 128 ASSOCIATE
    {"MAK", 4, 259, 11, 1727},       // 129 MAKE
    {"ENC", 4, 263, 4, 1760},        // 130 ENCODE
    {"INS", 2, 267, 3, 1772},        // 131 INSTRUMENTS
    {"INI", 2, 269, 3, 1781},        // 132 INITIAL
    {"MOD", 2, 271, 2, 1790},        // 133 MODIFY
    {"VRE", 7, 273, 1, 1796},        // 134 VREPLACE
    {"VAD", 4, 280, 1, 1799},        // 135 VADD
    {"SMO", 2, 284, 3, 1802},        // 136 SMODIFY
    {"CMO", 1, 286, 17, 1811},       // 137 CMOMENT
    {"MCO", 3, 287, 25, 1864},       // 138 MCOV
    {"LIN", 4, 290, 43, 1947},       // 139 LINREG
    {"STW", 4, 294, 24, 2093},       // 140 STWISE
    {"RLS", 3, 298, 20, 2181},       // 141 RLS
    {"RRE", 3, 301, 17, 2241},       // 142 RREG
    {"SWE", 1, 304, 18, 2294},       // 143 SWEEP
    {"PLS", 3, 305, 22, 2355},       // 144 PLS
    {"AR1", 4, 308, 19, 2423},       // 145 AR1
    {"PAN", 7, 312, 23, 2485},       // 146 PANEL
    {"PST", 2, 319, 9, 2562},        // 147 PSTATS
    {"PRE", 4, 321, 34, 2594},       // 148 PREGRESS
    {"PFO", 2, 325, 10, 2731},       // 149 PFORM
    {"SUR", 5, 327, 42, 2763},       // 150 SUR
    {"VCV", 1, 332, 8, 2902},        // 151 VCV
    {"RAT", 1, 333, 8, 2926},        // 152 RATIO
    {"CVM", 3, 334, 24, 2950},       // 153 CVMODEL
    {"GAR", 3, 337, 60, 3038},       // 154 GARCH
    {"NLL", 4, 340, 42, 3270},       // 155 NLLS
    {"ITE", 4, 344, 9, 3420},        // 156 ITERATE
    {"ESM", 4, 348, 17, 3447},       // 157 ESMOOTH
    {"BOX", 4, 352, 39, 3508},       // 158 BOXJENK
    {"MAX", 4, 356, 29, 3648},       // 159 MAXIMIZE
    {"NLS", 3, 360, 43, 3758},       // 160 NLSYSTEM
    {"PRB", 4, 363, 20, 3900},       // 161 PRB
    {"LGT", 4, 367, 20, 3968},       // 162 LGT
    {"PRJ", 2, 371, 18, 4036},       // 163 PRJ
    {"LDV", 4, 373, 30, 4093},       // 164 LDV
    {"DDV", 4, 377, 30, 4199},       // 165 DDV
    {"SYS", 2, 381, 3, 4305},        // 166 SYSTEM
    {"VAR", 2, 383, 0, 4314},        // 167 VARIABLES
    {"LAG", 2, 385, 0, 4314},        // 168 LAGS
    {"DET", 2, 387, 0, 4314},        // 169 DETERM
    {"SPE", 1, 389, 10, 4314},       // 170 SPECIFY
    {"KFS", 2, 390, 6, 4349},        // 171 KFSET
    {"TVA", 2, 392, 1, 4369},        // 172 TVARYING
    {"END", 0, 394, 0, 4372},        // 173 END
    {"ZEZ", 5, 394, 18, 4372},       // 174 ZEZOROTE
    {"KAL", 4, 399, 18, 4426},       // 175 KALMAN
    {"ECT", 2, 403, 0, 4484},        // 176 ECT
    {"SUM", 1, 405, 11, 4484},       // 177 SUMMARIZE
    {"EXC", 0, 406, 6, 4519},        // 178 EXCLUDE
    {"TES", 0, 406, 10, 4539},       // 179 TEST
    {"RES", 3, 406, 13, 4571},       // 180 RESTRICT
    {"MRE", 5, 409, 13, 4612},       // 181 MRESTRICT
    {"CDF", 4, 414, 2, 4653},        // 182 CDF
    {"FRE", 2, 418, 0, 4659},        // 183 FREQUENCY
    {"FFT", 4, 420, 1, 4659},        // 184 FFT
    {"IFT", 4, 424, 1, 4662},        // 185 IFT
    {"CAC", 4, 428, 1, 4665},        // 186 CACCUMULATE
    {"CEX", 4, 432, 0, 4668},        // 187 CEXP
    {"CLN", 4, 436, 0, 4668},        // 188 CLN
    {"CMV", 4, 440, 0, 4668},        // 189 CMVE
    {"CSQ", 4, 444, 0, 4668},        // 190 CSQRT
    {"CON", 4, 448, 0, 4668},        // 191 CONJG
    {"CSC", 4, 452, 1, 4668},        // 192 CSCALE
    {"CSA", 4, 456, 1, 4671},        // 193 CSAMPLE
    {"FOL", 4, 460, 1, 4674},        // 194 FOLD
    {"WIN", 4, 464, 4, 4677},        // 195 WINDOW
    {"TAP", 4, 468, 3, 4693},        // 196 TAPER
    {"POL", 5, 472, 1, 4704},        // 197 POLAR
    {"CXT", 2, 477, 3, 4707},        // 198 CXTR
    {"CUN", 2, 479, 0, 4719},        // 199 CUNIT
    {"CZE", 2, 481, 0, 4719},        // 200 CZEROS
    {"CMA", 5, 483, 0, 4719},        // 201 CMASK
    {"TRF", 2, 488, 1, 4719},        // 202 TRFUNC
    {"CAD", 5, 490, 0, 4722},        // 203 CADD
    {"CSU", 5, 495, 0, 4722},        // 204 CSUB
    {"CMU", 5, 500, 1, 4722},        // 205 CMULT
    {"CDI", 5, 505, 0, 4725},        // 206 CDIVIDE
    {"RTO", 2, 510, 4, 4725},        // 207 RTOC
    {"CTO", 2, 512, 2, 4737},        // 208 CTOR
    {"CCL", 2, 514, 0, 4746},        // 209 CCLEAR
    {"CPR", 3, 516, 5, 4746},        // 210 CPRINT
    {"FOR", 3, 519, 21, 4764},       // 211 FORECAST
    {"STE", 3, 522, 14, 4827},       // 212 STEPS
    {"THE", 3, 525, 16, 4869},       // 213 THEIL
    {"IMP", 4, 528, 18, 4917},       // 214 IMPULSE
    {"ERR", 3, 532, 14, 4971},       // 215 ERRORS
    {"SIM", 4, 535, 15, 5013},       // 216 SIMULATE
    {"HIS", 4, 539, 16, 5058},       // 217 HISTORY
    {"UFO", 2, 543, 12, 5106},       // 218 UFORECAST
    {"SPG", 2, 545, 30, 5142},       // 219 SPGRAPH
    {"GRP", 3, 547, 17, 5259},       // 220 GRPARM
    {"GSA", 1, 550, 4, 5310},        // 221 GSAVE
    {"GRA", 3, 551, 47, 5322},       // 222 GRAPH
    {"SCA", 3, 554, 54, 5506},       // 223 SCATTER
    {"GRT", 1, 557, 13, 5715},       // 224 GRTEXT
    {"GCO", 2, 558, 38, 5768},       // 225 GCONTOUR
    {"GBO", 3, 560, 24, 5902},       // 226 GBOX
    {"EIG", 3, 563, 7, 5982},        // 227 EIGEN
    {"QZ", 2, 566, 9, 6008},         // 228 QZ
    {"X11", 4, 568, 22, 6039},       // 229 X11
    {"LQP", 5, 572, 13, 6119},       // 230 LQPROG
    {"DLM", 3, 577, 60, 6158},       // 231 DLM
    {"NNL", 1, 580, 24, 6365},       // 232 NNLEARN
    {"NNT", 2, 581, 2, 6445},        // 233 NNTEST
    {"DSG", 3, 583, 20, 6451},       // 234 DSGE
};

// Searched in this order before instrData; the pushed-back text is read right after the word.
const ALIASDATA aliasData[kAliasCount] = {
    {"EVA", "COM", " [REA]"},
    {"IEV", "COM", " [INT]"},
    {"CEV", "COM", " [COM]"},
    {"MAT", "COM", nullptr},
    {"MEV", "COM", " [REA]"},
    {"@ ", "EXE", " "},
    {"{ ", "BEG", " ;"},
    {"} ", "END", " ;"},
    {"? ", "DIS", " "},
    {"GOT", "BRA", nullptr},
    {"MVF", "MVS", nullptr},
    {"DOS", "OS", nullptr},
};

namespace {

// Compares the first three bytes of two NUL-padded words.
bool SameCode(const char* a, const char* b) { return std::memcmp(a, b, 3) == 0; }

}  // namespace

INSTRSEARCH InstructionSearch(std::string_view word) {
  INSTRSEARCH found{-1, {}, nullptr};
  std::memcpy(found.word, word.data(), word.size() < 3 ? word.size() : 3);
  for (const ALIASDATA& alias : aliasData) {
    if (SameCode(found.word, alias.word)) {
      std::memset(found.word, 0, sizeof found.word);
      std::memcpy(found.word, alias.replacement, std::strlen(alias.replacement));
      found.pushBack = alias.pushBack;
      break;
    }
  }
  for (int16_t row = 0; row < numberOfInstructions; ++row) {
    if (SameCode(found.word, instrData[row].code)) {
      found.pos = row;
      break;
    }
  }
  return found;
}

}  // namespace zota
