// The two roads for a formula over a range (the estimators' per-entry terms, SSTATS): a plain one runs through the formula
// kernel a stretch of entries at a time, everything else entry by entry through the
// evaluator. Each case runs its program on both roads from a fresh workspace; the listing
// must agree byte for byte and the coefficients, the function value and the saved series
// bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "instructions/program_test_support.h"
#include "language/eval/formula_kernel.h"

namespace zota::test {
namespace {

// X and Y have missing values (Y at 9 and 40, X at 33); Z is a 0/1 outcome; W is positive.
constexpr const char* kData =
    "ALLOCATE 120\n"
    "SET X = SIN(T*0.7)*2+0.1*T/120\nSET X 33 33 = %NA\n"
    "SET W = 1.5+COS(T*0.3)\n"
    "SET Y = 0.5+0.8*X+0.6*X{1}+0.4*COS(T*1.3)\nSET Y 9 9 = %NA\nSET Y 40 40 = %NA\n"
    "SET Z = (Y>0.9)\n"
    "SET Q = 1.0+0.5*W+0.3*COS(T*2.1)\n";

// One program to run on both roads, with what to compare afterwards. The last member has a
// default, so a case that names no variables can leave it out of its braces.
struct RoadCase {
  const char* name;
  const char* program;  // run after kData
  const char* saved;    // a series the program saves, compared bit for bit ("" none)
  int column;           // 1: the column road must be taken, 0: must not, -1: either
  const char* numbers = "";  // REAL variables the program sets, compared bit for bit
};

// Each program starts from the series kData builds. Y is computed from X and X{1}, so the gap in X
// at 33 reaches Y at 33 and 34 as well as the gaps set at 9 and 40. Programs that draw random
// numbers set SEED first, because both runs must see the same draws. Those marked 0 contain
// something that must stay on the entry road, such as %IF or a SHUFFLE map, and they check that
// the column road declines it.
const RoadCase kCases[] = {
    {"MAXIMIZE, a formula of formulas, missing values and lags past the start",
     "NONLIN B0 B1 B2 S2\nCOMPUTE B0=B1=B2=0.0,S2=1.0\nFRML U = Y-B0-B1*X-B2*X{1}\n"
     "FRML L = %LOGDENSITY(S2,U)\nMAXIMIZE(METHOD=BFGS) L / LT\n", "LT", 1},
    {"MAXIMIZE, probit by BHHH with SMPL",
     "NONLIN A0 A1\nCOMPUTE A0=A1=0.0\nFRML P = LOG(%CDF((2*Z-1)*(A0+A1*X)))\n"
     "MAXIMIZE(METHOD=BHHH,SMPL=W>1.0) P 5 110 PT\n", "PT", 1},
    {"MAXIMIZE over one entry", "NONLIN M\nCOMPUTE M=0.5\nFRML L = -(W-M)^2\n"
     "MAXIMIZE(METHOD=EVAL) L 7 7 LT\n", "LT", 1},
    {"MAXIMIZE over an empty range", "NONLIN M\nCOMPUTE M=0.5\nFRML L = -(W-M)^2\n"
     "MAXIMIZE L 10 9\n", "", -1},
    {"MAXIMIZE, not plain", "NONLIN M\nCOMPUTE M=0.5\nFRML L = %IF(W>1.0,-(W-M)^2,-W)\n"
     "MAXIMIZE(METHOD=BFGS) L / LT\n", "LT", 0},
    {"NLLS, a formula of formulas",
     "NONLIN C0 C1\nCOMPUTE C0=0.1,C1=0.2\nFRML G = EXP(C1*X)\nFRML F Y = C0+G+G{2}\n"
     "NLLS(FRML=F) Y / RN\n", "RN", 1},
    {"NLSYSTEM, shared parameters, missing values and SMPL",
     "NONLIN D0 D1 E0 E1\nCOMPUTE D0=D1=E0=E1=0.0\nFRML F1 Y = D0+D1*X\nFRML F2 Q = E0+E1*W+D1*X{2}\n"
     "NLSYSTEM(SMPL=T<>50) / F1 F2\nSET S1 = %RESIDS\n", "", 1},
    {"NLSYSTEM, one equation not plain",
     "NONLIN D0 D1 E0 E1\nCOMPUTE D0=D1=E0=E1=0.0\nFRML F1 Y = D0+D1*X\n"
     "FRML F2 Q = E0+E1*W+%IF(X>0,D1,0.0)\nNLSYSTEM / F1 F2\n", "", 1},
    {"SSTATS, sums, means with weights, SMPL and missing values",
     "FRML U = Y-0.5*X{1}\nSSTATS / U^2>>S1 LOG(W)*X>>S2\nSSTATS(MEAN,WEIGHT=W,SMPL=X>0) 3 100 U>>S3\n"
     "COMPUTE S4=%NOBS\n", "", 1, "S1 S2 S3 S4"},
    {"SSTATS, extremes, products and fractiles",
     "SSTATS(MAX) / SQRT(Y)>>S1\nCOMPUTE S2=%MAXENT\nSSTATS(MIN) 2 60 X*W>>S3\nCOMPUTE S4=%MINENT\n"
     "SSTATS(PRODUCT) 1 20 W>>S5\nSSTATS(FRACTILE=0.25) / Y+X>>S6\n", "", 1, "S1 S2 S3 S4 S5 S6"},
    {"DLM filter, one observable with missing values",
     "DLM(A=1.0,C=1.0,SV=1.0,SW=0.5,Y=Y,X0=0.0,SX0=100.0,YHAT=YH,GAIN=GN) 2 120 XV VV\n"
     "SET XS = XV(T)(1)+VV(T)(1,1)+YH(T)(1)+GN(T)(1,1)\nCOMPUTE L=%LOGL\n", "XS", 1, "L"},
    {"DLM filter of a model the same at every entry, every entry observed",
     "DLM(A=1.0,C=1.0,SV=1.0,SW=0.5,Y=W+0.1*Q,X0=0.0,SX0=100.0,VHAT=VH,SVHAT=SH,GAIN=GN) 1 120 XV VV\n"
     "SET XS = XV(T)(1)+VV(T)(1,1)+VH(T)(1)+SH(T)(1,1)+GN(T)(1,1)\nCOMPUTE L=%LOGL\n", "XS", 1, "L"},
    {"DLM estimation of the two variances",
     "SEED 7\nSET LV 1 1 = 0.0\nSET LV 2 120 = LV{1}+%RAN(1.0)\nSET YR = LV+%RAN(1.5)\n"
     "NONLIN S1 S2\nCOMPUTE S1=S2=1.0\n"
     "DLM(A=1.0,C=1.0,SV=S1,SW=S2,Y=YR,X0=0.0,SX0=100.0,METHOD=BFGS) 1 120\nCOMPUTE L=%LOGL\n", "", 1, "L S1 S2"},
    {"DLM estimation of a local linear trend from a diffuse start",
     "SEED 11\nSET SL 1 1 = 0.0\nSET SL 2 120 = SL{1}+%RAN(0.3)\nSET LV 1 1 = 0.0\n"
     "SET LV 2 120 = LV{1}+SL{1}+%RAN(1.0)\nSET YR = LV+%RAN(1.5)\n"
     "NONLIN S1 S2 S3\nCOMPUTE S1=S2=1.0,S3=0.1\n"
     "DLM(A=||1.0,1.0|0.0,1.0||,C=||1.0|0.0||,SV=S1,SW=||S2,0.0|0.0,S3||,Y=YR,EXACT,METHOD=BFGS) 1 120\n"
     "COMPUTE L=%LOGL\n", "", 1, "L S1 S2 S3"},
    {"DLM, an observable not plain keeps the entry road",
     "DLM(A=1.0,C=1.0,SV=1.0,SW=0.5,Y=%IF(W>1.0,W,Q),X0=0.0,SX0=100.0) 1 120\nCOMPUTE L=%LOGL\n", "", 0, "L"},
    {"SSTATS, an entry map keeps the entry road",
     "DECLARE SERIES[INTEGER] M\nSEED 3\nBOOT M 1 120\nSSTATS(SHUFFLE=M) / X*W>>S1\n", "", 0, "S1"},
};

// Runs a case under a chosen road setting and gathers all that the comparison needs into one
// value, since the next run starts by reinitializing the workspace.
class FormulaRoads : public ProgramTest {
 protected:
  // Doubles are held as their 64-bit patterns. Compared as doubles, a NaN would differ from itself
  // and 0.0 would equal -0.0; as integers, equality means the same bits.
  struct Outcome {
    std::string listing;
    int64_t error = 0;
    std::vector<uint64_t> beta, saved, numbers;
    uint64_t function = 0;
    int64_t columnUses = 0;
  };
  // The guard is for an empty vector, whose data() may be null; memcpy must not be given a null
  // pointer even for zero bytes.
  static std::vector<uint64_t> Bits(const double* values, size_t n) {
    std::vector<uint64_t> bits(n);
    if (n > 0) std::memcpy(bits.data(), values, n * sizeof(double));
    return bits;
  }
  // The order matters: workspace, data, road setting, program, then the readings.
  Outcome RunOn(bool column, const RoadCase& c) {
    Reinitialize(TRUE);
    Run(kData);
    EXPECT_EQ(ErrorCode, 0);
    // Assigned after the data is built, so column uses during kData are not counted towards the
    // case.
    formulaRoads = FormulaRoadSettings{};
    formulaRoads.column = column;
    Outcome o;
    o.listing = Run(c.program);
    o.error = ErrorCode;
    // Read before the settings are put back to their defaults, which would discard the count.
    o.columnUses = formulaRoads.columnUses;
    formulaRoads = FormulaRoadSettings{};
    const std::vector<double> beta = Vector("%BETA");
    o.beta = Bits(beta.data(), beta.size());
    const double f = Number("%FUNCVAL");
    std::memcpy(&o.function, &f, sizeof f);
    std::istringstream names(c.numbers);
    // Extraction skips blanks, so "S1 S2 S3 S4" gives four entries in that order and an empty list
    // gives none.
    for (std::string name; names >> name;) {
      const double x = Number(name.c_str());
      o.numbers.push_back(Bits(&x, 1)[0]);
    }
    if (*c.saved != 0) {
      auto* s = static_cast<SERIES*>(Global(c.saved));
      // A series that was not created leaves saved empty, which the test reports. Otherwise the
      // whole stored range is copied, both ends included: storage from 1 to 120 gives 120 values.
      if (s != nullptr && s->Data() != nullptr)
        o.saved = Bits(reinterpret_cast<const double*>(s->Data()) + s->storageStart,
                       size_t(s->storageEnd - s->storageStart + 1));
    }
    return o;
  }
};

// The entry road runs first and serves as the reference for the column road.
TEST_F(FormulaRoads, BothRoadsGiveTheSameBitsAndListing) {
  for (const RoadCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const Outcome entry = RunOn(false, c);
    const Outcome column = RunOn(true, c);
    // Shows that switching the column road off really keeps it out of the reference run.
    EXPECT_EQ(entry.columnUses, 0);
    // Two runs that failed alike would agree on everything, so the reference must succeed. The
    // cases marked -1 are exempt, and for them only agreement between the roads is required.
    if (c.column != -1) EXPECT_EQ(entry.error, 0) << entry.listing;
    // Without this check a column run that fell back to the evaluator would compare the entry road
    // with itself and pass. The count is a lower bound because a program may evaluate its formulas
    // many times.
    if (c.column == 1) {
      EXPECT_GE(column.columnUses, 1);
    } else if (c.column == 0) {
      EXPECT_EQ(column.columnUses, 0);
    }
    EXPECT_EQ(column.error, entry.error);
    EXPECT_EQ(column.listing, entry.listing);
    EXPECT_EQ(column.beta, entry.beta);
    EXPECT_EQ(column.function, entry.function);
    EXPECT_EQ(column.saved, entry.saved);
    EXPECT_EQ(column.numbers, entry.numbers);
    // Two empty vectors are equal, so a misspelt or unsaved series would pass the comparison
    // above. Checking one side is enough, as the other has already been compared with it.
    if (*c.saved != 0) EXPECT_FALSE(entry.saved.empty());
  }
}

}  // namespace
}  // namespace zota::test
