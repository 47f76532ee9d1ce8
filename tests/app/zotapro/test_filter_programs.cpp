// FILTER and FMATRIX in programs run through "zotapro RUN": Spencer's averages, fixed
// seasonal removal and the Hodrick-Prescott trend against R on the sunspot series
// (reference/spectral_reference.R), Henderson's central weight, the range rules, the
// filters from cards, equations and weights, and the difference bands.
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using Case = testing::BatchCase;

// Shared head of the sunspot programs: it opens the CSV and reads entries 1 to 289 into SUNSPOT.
// The cases append their own commands straight after it, so the closing newline has to stay or the
// first command would run into the DATA line.
const std::string kSunspots = "OPEN DATA \"" + zota::TestDataDir() + "/timeseries/sunspot_year.csv\"\n"
                              "DATA(FORMAT=CSV,ORG=COLUMNS) 1 289 SUNSPOT\n";

// Numbers computed by R are compared as printed digits, while properties that hold exactly in
// theory are checked as a difference or a flag. S9-S15 must print 0 because a width of 9 falls
// back to 15, and the trend plus HPDETREND less the data must print 0 at entry 30.
TEST(FilterPrograms, StandardFiltersMatchR) {
  // A symmetric filter of width w loses (w-1)/2 entries at either end: width 15 leaves 1+7=8 to
  // 289-7=282, width 21 leaves 11 to 279. R(1) and R(13) share a calendar month, so the same mean
  // comes off both and their gap of 5 is that of the data. T repeats Q's 50.21309 under a monthly
  // calendar, which shows that TUNING overrides the calendar's default. E is 1 at entry 20 and 0
  // elsewhere, so H(20) is the central weight itself. That program ends with status 1 at its last
  // FILTER, after H13 has been printed.
  const Case cases[] = {
      {"Spencer 15 and 21 = R's filter with the published weights; the range keeps the reach inside",
       kSunspots + "FILTER(TYPE=SPENCER) SUNSPOT / S15\nFILTER(TYPE=SPENCER,WIDTH=21) SUNSPOT / S21\n"
       "INQUIRE(SERIES=S15) F L\nDISPLAY \"S15\" F L S15(8) S15(100) S15(282)\n"
       "DISPLAY \"S21\" S21(11) S21(100) S21(279)\n",
       0, {"S15 8 282 24.40937 12.00188 128.06094", "S21 5.43714 16.15257 87.05543"}},
      {"another Spencer width warns and uses 15",
       kSunspots + "FILTER(TYPE=SPENCER) SUNSPOT / S15\nFILTER(TYPE=SPENCER,WIDTH=9) SUNSPOT / S9\n"
       "DISPLAY \"S9\" S9(100)-S15(100)\n",
       0, {"SPENCER width must be 15 or 21", "S9 0.00000"}},
      {"REMOVE=SEASONAL = residuals of lm(x ~ factor(month)); monthly calendar gives the period",
       kSunspots + "CALENDAR(M) 1900 1\nSET X 1 48 = SUNSPOT\nFILTER(REMOVE=SEASONAL) X / R\n"
       "DISPLAY \"RS\" R(1) R(13) R(48)\nFILTER(REMOVE=MEAN) X / M\nSTATISTICS(NOPRINT) M\n"
       "DISPLAY \"MEAN\" ABS(%MEAN)<1.0E-9\n",
       0, {"RS -19.00000 -24.00000 18.75000", "MEAN 1.00000"}},
      {"HP = (I + lambda D'D)^-1 y: 1600 quarterly, 14400 monthly; HPDETREND is y less it",
       kSunspots + "SET Y 1 60 = SUNSPOT\nCALENDAR(Q) 1900 1\nFILTER(TYPE=HP) Y / HP\n"
       "DISPLAY \"Q\" HP(1) HP(30) HP(60)\nFILTER(TYPE=HPDETREND) Y / C\nDISPLAY \"C\" C(30)+HP(30)-Y(30)\n"
       "CALENDAR(M) 1900 1\nFILTER(TYPE=HP) Y / HP\nDISPLAY \"M\" HP(1) HP(30) HP(60)\n"
       "FILTER(TYPE=HP,TUNING=1600) Y / HP\nDISPLAY \"T\" HP(30)\n",
       0, {"Q 14.33706 50.21309 33.24899", "C 0.00000", "M 14.56705 44.79089 38.54306", "T 50.21309"}},
      {"Henderson-13's central weight",
       "SET E 1 40 = %IF(T==20,1.0,0.0)\nFILTER(TYPE=HENDERSON,WIDTH=13) E / H\n"
       "DISPLAY \"H13\" ABS(H(20)-0.24005716)<5.0E-9\nFILTER(TYPE=HENDERSON) E / H\n",
       1, {"H13 1.00000", "WIDTH is 0 but must be odd and >=3"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

// A range of one or two entries has no second difference: the trend is the data (the
// closed form in reference/time_series_trust_reference.py), where it was NA without a word;
// a range without a value is refused as the other filters refuse it.
TEST(FilterPrograms, HodrickPrescottOverTooFewEntries) {
  const Case cases[] = {
      {"one and two entries", "ALLOCATE 10\nSET X = T*T\nFILTER(TYPE=HP) X 3 3 H1\nFILTER(TYPE=HP) X 3 4 H2\n"
                              "FILTER(TYPE=HPDETREND) X 3 4 C2\nDISPLAY \"H\" H1(3) H2(3) H2(4) C2(3) C2(4)\n",
       0, {"H 9.00000 9.00000 16.00000 0.00000 0.00000"}},
      {"no value in the range", "ALLOCATE 10\nSET M = %NA\nFILTER(TYPE=HPDETREND) M 2 9 C\n", 1,
       {"## No usable entries in the range"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(FilterPrograms, LagFiltersRangesAndTargets) {
  // With X(t)=t the filtered values can be worked out by hand, and an entry taken from the wrong
  // lag changes the result.
  const std::string x = "SET X 1 10 = T\n";
  // LAGGING of width 3 gives (3+2+1)/3=2 at entry 3. The cards give 3+0.5*2+0.3*1=4.3, and the
  // equation, with its signs turned, 3-0.5*2-0.3*1=1.7. CENTERED takes the weights from the centre
  // outwards, so two ones become three equal weights, (4+5+6)/3=5 after UNITSUM. In the
  // self-target case the output for entry 2 lands at 5 and that for entry 10 at 13.
  // X(13)=(9+10)/2=9.5 holds only if the filter reads the old X throughout, since entries 9 and 10
  // are themselves overwritten.
  const Case cases[] = {
      {"LAGGING WIDTH=3 starts two entries in; EXTEND=ZEROS keeps the whole range",
       x + "FILTER(TYPE=LAGGING,WIDTH=3) X / L\nINQUIRE(SERIES=L) F E\nDISPLAY \"L\" F E L(3) L(10)\n"
       "FILTER(TYPE=LAGGING,WIDTH=3,EXTEND=ZEROS) X / Z\nINQUIRE(SERIES=Z) F E\nDISPLAY \"Z\" F E\n",
       0, {"L 3 10 2.00000 9.00000", "Z 1 10"}},
      {"cards {1,2} and {0.5,0.3} give lags 0, 1, 2 with weights 1, 0.5, 0.3",
       x + "FILTER X / Y\n# 1 2\n# 0.5 0.3\nINQUIRE(SERIES=Y) F E\nDISPLAY \"C\" F E Y(3)\n", 0,
       {"C 3 10 4.30000"}},
      {"an autoregressive equation gives 1, -a, -b",
       x + "EQUATION(COE=||0.5,0.3||) Q X\n# X{1} X{2}\nFILTER(EQUATION=Q) X / Z\nDISPLAY \"AR\" Z(3)\n", 0,
       {"AR 1.70000"}},
      {"CENTERED weights with UNITSUM; a vector without data",
       x + "FILTER(TYPE=CENTERED,WEIGHTS=||1.0,1.0||,UNITSUM) X / C\nDISPLAY \"CEN\" C(5) C(2)\n"
       "DECLARE VECTOR V\nFILTER(TYPE=LAGGING,WEIGHTS=V) X / C\n",
       1, {"CEN 5.00000 2.00000", "has not been dimensioned"}},
      {"into its own source from a new start",
       x + "FILTER(TYPE=LAGGING,WIDTH=2) X / X 5\nDISPLAY \"SELF\" X(4) X(5) X(13)\n", 0,
       {"SELF 4.00000 1.50000 9.50000"}},
      {"an empty lags card", x + "FILTER X / Y\n#\n#\n", 1, {"lags is 0 but must be >0"}},
      {"an equation on two series",
       x + "SET W 1 10 = T\nEQUATION(COE=||0.5,0.3||) Q X\n# W{1} X{2}\nFILTER(EQUATION=Q) X / Z\n", 1,
       {"A filter equation may use only one series"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

TEST(FilterPrograms, DifferenceBands) {
  // A row holds the lag weights from its starting column on, and the next row starts one column
  // further right. DIF=1 with SDI=1 and SPA=4 multiplies out (1-L)(1-L^4) = 1-L-L^4+L^5, which
  // reaches five columns past the first, so two rows just fill 2+5=7 columns. In the card case the
  // band starts at row 2, so row 1 stays zero, and the last row of 9 is cut to 3. The expected
  // strings span line breaks, so the rows must also print one directly below the other.
  const Case cases[] = {
      {"DIF=1 on a 3 x 5 matrix",
       "DECLARE RECT M(3,5)\nFMATRIX(DIF=1) M\nDISPLAY M\n", 0,
       {"1.00000 -1.00000 0.00000 0.00000 0.00000\n0.00000 1.00000 -1.00000 0.00000 0.00000\n"
        "0.00000 0.00000 1.00000 -1.00000 0.00000"}},
      {"DIF=1, SDI=1, SPA=4: lags 0, 4, 1, 5 with 1, -1, -1, 1; SCA scales",
       "DECLARE RECT N(2,7)\nFMATRIX(DIF=1,SDI=1,SPA=4,SCA=2.0) N\nDISPLAY N\n", 0,
       {"2.00000 -2.00000 0.00000 0.00000 -2.00000 2.00000 0.00000\n"
        "0.00000 2.00000 -2.00000 0.00000 0.00000 -2.00000 2.00000"}},
      {"first row and column given, a last row past the matrix stops at its end, cards",
       "DECLARE RECT N(3,4)\nFMATRIX N 2 1 9\n# 1\n# 0.5\nDISPLAY N\n", 0,
       {"0.00000 0.00000 0.00000 0.00000\n1.00000 0.50000 0.00000 0.00000\n"
        "0.00000 1.00000 0.50000 0.00000"}},
      {"a negative difference", "DECLARE RECT N(3,4)\nFMATRIX(SDI=-1) N\n", 1, {"SDI is -1 but must be >=0"}},
      {"no matrix", "FMATRIX(DIF=1)\n", 1, {"The array cannot be used"}},
      {"a matrix without data", "DECLARE RECT N\nFMATRIX(DIF=1) N\n", 1, {"has not been dimensioned"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

}  // namespace
}  // namespace zota
