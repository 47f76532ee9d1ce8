// X11 run as programs: the final factors, adjusted series and trend-cycle against an
// independent computation of the method (x11_reference.py), the printed tables per print
// level, the calendar and data checks, leads, modes and the regression options.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "instructions/program_test_support.h"
#include "tests/test_paths.h"

namespace zota::test {
namespace {

class X11Program : public ProgramTest {
 protected:
  using ProgramTest::Run;
  std::string Run(const std::string& program) { return ProgramTest::Run(program.c_str()); }
  double At(const char* series, long t) {
    auto* s = static_cast<SERIES*>(Global(series));
    const void* p = s != nullptr ? s->Reference(t) : nullptr;
    return p != nullptr ? *static_cast<const double*>(p) : missing;
  }
  // The table labels ("B1", "C17", ...) of the titles printed, in order: a title starts a
  // line or follows a form feed.
  static std::vector<std::string> Tables(const std::string& text) {
    std::vector<std::string> labels;
    size_t at = 0;
    while (at < text.size()) {
      const size_t end = text.find_first_of("\n\f", at);
      const std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
      const size_t dot = line.find(". ");
      if (line.size() > 3 && std::strchr("BCD", line[0]) && dot != std::string::npos && dot <= 3 &&
          std::isdigit(static_cast<unsigned char>(line[1]))) {
        labels.push_back(line.substr(0, dot));
      }
      if (end == std::string::npos) break;
      at = end + 1;
    }
    return labels;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

// Ten years of monthly data: trend, fixed seasonal pattern and an irregular.
const char* const kMonthly =
    "CALENDAR(M) 1990 1\nALLOCATE 120\n"
    "SET Y = (100+0.3*T+5*SIN(T/7.0))*(1+0.1*SIN(2*%PI*T/12)+0.05*COS(2*%PI*T/4))"
    "*(1+0.02*SIN(T*T*0.37))\n";

TEST_F(X11Program, MatchesTheIndependentComputation) {
  // x11_reference.py: D10, D11 and D12 at a few entries.
  struct Row {
    long t;
    double factor, adjusted, trend;
  };
  const Row mult[] = {
      {1, 1.03693488319143, 103.0243361449, 103.189861395511},
      {7, 0.946505394224508, 105.293441427482, 105.118205858623},
      {60, 1.04940733783605, 121.750240617078, 122.651995349304},
      {114, 0.954613032025998, 133.323980345036, 131.494923969558},
      {120, 1.04888081797188, 130.816847456079, 130.074975870222},
  };
  const Row add[] = {
      {1, 3.99930383264657, 102.83022413364, 103.07997788409},
      {7, -5.73221371456179, 105.393024002135, 105.229614857177},
      {60, 5.66008605160729, 122.10550983526, 122.668175845241},
      {114, -5.77917017118287, 133.051979290132, 131.419454390909},
      {120, 6.15899923343363, 131.052282730802, 130.085269049486},
  };
  const std::string out = Run(std::string(kMonthly) +
                              "X11(TC=TC) Y / ADJ FAC\nX11(MODE=ADD,TC=TCA) Y / ADJA FACA\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  for (const Row& r : mult) {
    EXPECT_NEAR(At("FAC", r.t), r.factor, 1e-9) << r.t;
    EXPECT_NEAR(At("ADJ", r.t), r.adjusted, 1e-8) << r.t;
    EXPECT_NEAR(At("TC", r.t), r.trend, 1e-8) << r.t;
  }
  for (const Row& r : add) {
    EXPECT_NEAR(At("FACA", r.t), r.factor, 1e-8) << r.t;
    EXPECT_NEAR(At("ADJA", r.t), r.adjusted, 1e-8) << r.t;
    EXPECT_NEAR(At("TCA", r.t), r.trend, 1e-8) << r.t;
  }
  // An additive outlier of 60 per cent in February 1995 goes through the graduation and
  // replacement of extremes.
  const Row spike[] = {
      {50, 1.0477800762387, 119.824946390906, 119.313410661462},
      {62, 1.04936832487628, 194.609574763129, 131.442989899394},
      {63, 1.11249455946887, 117.242345538461, 130.219289889752},
      {74, 1.04868389342135, 116.766336975473, 117.457575521279},
  };
  Run(std::string(kMonthly) + "SET Z = Y\nSET Z 62 62 = Y(62)*1.6\nX11(TC=TZ) Z / AZ FZ\n");
  ASSERT_EQ(ErrorCode, 0);
  for (const Row& r : spike) {
    EXPECT_NEAR(At("FZ", r.t), r.factor, 1e-9) << r.t;
    EXPECT_NEAR(At("AZ", r.t), r.adjusted, 1e-8) << r.t;
    EXPECT_NEAR(At("TZ", r.t), r.trend, 1e-8) << r.t;
  }
  // Quarterly: ten years.
  const Row quarterly[] = {
      {1, 1.09333106819411, 103.907501693497, 104.322262119486},
      {3, 0.90938591516492, 105.407616992812, 107.382485259837},
      {20, 1.00013163921316, 119.043959703481, 119.843309484978},
      {38, 0.999327149534212, 135.351325563916, 134.550488181249},
      {40, 1.01305638221596, 140.376038877331, 139.985538057555},
  };
  Run("CALENDAR(Q) 1990 1\nALLOCATE 40\n"
      "SET Y = (100+0.9*T+5*SIN(T/3.0))*(1+0.1*SIN(2*%PI*T/4))*(1+0.02*SIN(T*T*0.37))\n"
      "X11(TC=TQ) Y 1 40 AQ FQ\n");
  ASSERT_EQ(ErrorCode, 0);
  for (const Row& r : quarterly) {
    EXPECT_NEAR(At("FQ", r.t), r.factor, 1e-9) << r.t;
    EXPECT_NEAR(At("AQ", r.t), r.adjusted, 1e-8) << r.t;
    EXPECT_NEAR(At("TQ", r.t), r.trend, 1e-8) << r.t;
  }
  // Default PRINT=NONE: nothing but the echo.
  EXPECT_EQ(out.find("Seasonality"), std::string::npos);
  // Outputs cover the data range only, without leads.
  EXPECT_TRUE(IsMissing(At("FAC", 121)));
}

TEST_F(X11Program, SeasonalityTestsMatchTheIndependentComputation) {
  // x11_reference.py: F of the B-pass and final SI ratios, Kruskal-Wallis H, the moving
  // seasonality F and the residual seasonality F, in the order they print.
  struct Case {
    const char* mode;
    double stableB, stableD, kw, moving, residual;
  };
  const Case cases[] = {
      {"MULT", 328.3634237, 455.9493515, 111.5233058, 0.4049602495, 0.1993733815},
      {"ADD", 297.8139824, 373.8274552, 111.4457851, 2.516684161, 0.2529686278},
  };
  for (const Case& c : cases) {
    const std::string out =
        Run(std::string(kMonthly) + "X11(PRINT=SHORT,MODE=" + c.mode + ") Y / A F\n");
    std::vector<double> f;
    for (size_t at = out.find("F-Ratio"); at != std::string::npos; at = out.find("F-Ratio", at + 1)) {
      f.push_back(std::strtod(out.c_str() + at + 7, nullptr));
    }
    ASSERT_EQ(f.size(), 4u) << c.mode;
    EXPECT_NEAR(f[0], c.stableB, 1e-5) << c.mode;
    EXPECT_NEAR(f[1], c.stableD, 1e-5) << c.mode;
    EXPECT_NEAR(f[2], c.moving, 1e-5) << c.mode;
    EXPECT_NEAR(f[3], c.residual, 1e-5) << c.mode;
    const size_t kw = out.find("KW Statistic");
    ASSERT_NE(kw, std::string::npos);
    EXPECT_NEAR(std::strtod(out.c_str() + kw + 12, nullptr), c.kw, 1e-6) << c.mode;
  }
}

TEST_F(X11Program, ModesAndSwitches) {
  Run(std::string(kMonthly) + "X11(MODE=ADD) Y / A1 F1\nX11(MODE=MULT,NOMUL) Y / A2 F2\n"
                              "X11(MODE=ADD,MUL) Y / A3 F3\nX11(TC=TM) Y / A4 F4\n"
                              "X11(MODE=LOGADD,TC=TL) Y / A5 F5\n");
  ASSERT_EQ(ErrorCode, 0);
  for (long t : {1L, 7L, 50L, 120L}) {
    EXPECT_EQ(At("A1", t), At("A2", t));
    EXPECT_EQ(At("A3", t), At("A4", t));
    // Log-additive results are back in levels: adjusted x factor = data.
    EXPECT_NEAR(At("A5", t) * At("F5", t), At("Y", t), 1e-9 * At("Y", t));
    EXPECT_NEAR(At("F5", t), At("F4", t), 0.01);
    // The bias-corrected trend-cycle carries no seasonal pattern: it stays with the
    // multiplicative one.
    EXPECT_NEAR(At("TL", t) / At("TM", t), 1, 0.003);
  }
  // A zero value under MULT: warning, then the additive adjustment.
  const std::string out =
      Run(std::string(kMonthly) + "SET Y 5 5 = 0\nX11(MODE=ADD) Y / A1 F1\nX11 Y / A2 F2\n");
  EXPECT_TRUE(out.find("Data not positive") != std::string::npos ||
              out.find("3103") != std::string::npos) << out;
  EXPECT_EQ(At("A1", 60), At("A2", 60));
  // Prior factors of a constant 2 change nothing of the final results.
  Run(std::string(kMonthly) + "SET P = 2\nX11(PREFACTORS=P,TC=T1) Y / A1 F1\nX11(TC=T2) Y / A2 F2\n");
  ASSERT_EQ(ErrorCode, 0);
  for (long t : {1L, 60L, 120L}) {
    EXPECT_NEAR(At("A1", t), At("A2", t), 1e-9 * At("A2", t));
    EXPECT_NEAR(At("T1", t), At("T2", t), 1e-9 * At("T2", t));
  }
}

TEST_F(X11Program, LeadsExtendTheFactorsOnly) {
  const std::string out = Run(std::string(kMonthly) +
                              "SET E 109 120 = Y\nX11(LEADS=12,EXTENSION=E,TC=TC) Y 1 108 ADJ FAC\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_FALSE(IsMissing(At("FAC", 120)));
  EXPECT_TRUE(IsMissing(At("ADJ", 109)));
  EXPECT_TRUE(IsMissing(At("TC", 109)));
  EXPECT_FALSE(IsMissing(At("ADJ", 108)));
  // The leads are data: the factors match a run over all 120 entries closely in the middle.
  Run(std::string(kMonthly) + "X11 Y 1 120 ADJ2 FAC2\n");
  EXPECT_NEAR(At("FAC", 60), At("FAC2", 60), 1e-9);
}

TEST_F(X11Program, ShortSeriesAndPanels) {
  // Three years, the least the passes take, run through (every factor a period mean).
  Run("CALENDAR(M) 1990 1\nALLOCATE 36\nSET Y = 100+T+10*SIN(2*%PI*T/12)\nX11(PRINT=FULL) Y / A F\n"
      "CALENDAR(Q) 1990 1\nALLOCATE 12\nSET Q = 100+T+10*SIN(2*%PI*T/4)\nX11(PRINT=FULL) Q 1 12 B G\n");
  ASSERT_EQ(ErrorCode, 0);
  EXPECT_FALSE(IsMissing(At("A", 36)));
  EXPECT_FALSE(IsMissing(At("B", 12)));
  // Within one individual of a panel, a run gives what the plain calendar gives.
  Reinitialize(TRUE);
  Run(std::string(kMonthly) + "X11 Y 1 96 A F\n");
  const double plain[] = {At("A", 1), At("A", 50), At("F", 96)};
  Reinitialize(TRUE);
  const std::string out = Run(
      "CALENDAR(PANELOBS=96,M) 1990 1\nALLOCATE 2//96\n"
      "SET Y = (100+0.3*(T-96)+5*SIN((T-96)/7.0))*(1+0.1*SIN(2*%PI*(T-96)/12)+0.05*COS(2*%PI*(T-96)/4))"
      "*(1+0.02*SIN((T-96)*(T-96)*0.37))\nX11 Y 97 192 A F\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  EXPECT_NEAR(At("A", 97), plain[0], 1e-9);
  EXPECT_NEAR(At("A", 146), plain[1], 1e-9);
  EXPECT_NEAR(At("F", 192), plain[2], 1e-12);
}

TEST_F(X11Program, RefusesBadCalendarsDataAndOptions) {
  struct Case {
    const char* program;
    int64_t code;
  };
  const Case cases[] = {
      {"CALENDAR(A) 1950\nALLOCATE 60\nSET Y = 100+T\nX11 Y / A F\n", msg::kX11NeedsMonthly},
      {"CALENDAR(W) 1990 1 1\nALLOCATE 200\nSET Y = 100+T\nX11 Y / A F\n", msg::kX11NeedsMonthly},
      {"CALENDAR(PANELOBS=48,M) 1990 1\nALLOCATE 2//48\nSET Y = 100+T\nX11 Y 10 60 A F\n",
       msg::kX11NeedsMonthly},
      {"CALENDAR(M) 1990 1\nALLOCATE 60\nSET Y = 100+T\nSET Y 7 7 = %NA\nX11 Y 1 60 A F\n",
       msg::kX11MissingValue},
      {"CALENDAR(M) 1990 1\nALLOCATE 60\nSET Y = 100+T\nSET P 1 59 = 1\nX11(PRE=P) Y 1 60 A F\n",
       msg::kX11MissingValue},
      {"CALENDAR(M) 1990 1\nALLOCATE 60\nSET Y = 100+T\nX11(LEADS=12) Y 1 48 A F\n",
       msg::kRequires},
      {"CALENDAR(M) 1990 1\nALLOCATE 60\nSET Y = 100+T\nX11(MODE=PSEUDOADD,PREFACTORS=Y) Y / A F\n",
       msg::kCannotBeTogether},
      {"CALENDAR(Q) 1990 1\nALLOCATE 40\nSET Y = 100+T\nX11(EASTER=8) Y / A F\n",
       msg::kCannotBeTogether},
      {"CALENDAR(M) 1990 1\nALLOCATE 60\nSET Y = 100+T\nX11 Y 1 30 A F\n", msg::kInvalidValue},
      {"CALENDAR(M) 1990 1\nALLOCATE 60\nSET Y = 100+T\nX11(LOW=2.5) Y / A F\n", msg::kInvalidValue},
      {"CALENDAR(M) 1990 1\nALLOCATE 60\nSET Y = 100+T\nX11(TRA=COM,TDS=0) Y / A F\n",
       msg::kInvalidValue},
  };
  for (const Case& c : cases) {
    Reinitialize(TRUE);
    EXPECT_EQ(ErrorOf(c.program), c.code) << c.program;
  }
  // An Easter window the share table does not cover is refused before anything is written.
  Reinitialize(TRUE);
  const std::string program = std::string(kMonthly) + "SET A = -1\nX11(EASTER=30) Y / A F\n";
  EXPECT_EQ(ErrorOf(program.c_str()), msg::kInvalidValue);
  EXPECT_EQ(At("A", 60), -1);
  EXPECT_TRUE(Data("F") == nullptr || IsMissing(At("F", 60)));
}

TEST_F(X11Program, PrintLevelsChooseTheTables) {
  const std::string none = Run(std::string(kMonthly) + "X11(PRINT=NONE) Y / A F\n");
  EXPECT_EQ(none.find("B1."), std::string::npos);
  const std::string shortList = Run(std::string(kMonthly) + "X11(PRINT=SHORT) Y / A F\n");
  const std::vector<std::string> shortTables = {"B1", "C17", "D8", "D9", "D10", "D11"};
  EXPECT_EQ(Tables(shortList), shortTables);
  EXPECT_EQ(Count(shortList, "Stable Seasonality Test"), 3);
  EXPECT_EQ(Count(shortList, "Moving Seasonality Test"), 1);
  EXPECT_EQ(Count(shortList, "KW Statistic"), 1);
  // Each table and each analysis-of-variance test ends its page; the last form feed is still
  // pending in the line buffer when the program ends here.
  EXPECT_EQ(Count(shortList, "\f"), 6 + 4 - 1);
  // FULL prints every titled table the steps write, in the order of the steps.
  const std::string full = Run(std::string(kMonthly) + "X11(PRINT=FULL) Y / A F\n");
  const std::vector<std::string> all = {
      "B1",  "B2",  "B3",  "B4",  "B5",  "B6",  "B7",  "B8",  "B9",  "B10", "B11", "B13", "B17",
      "B19", "B20", "C1",  "C2",  "C4",  "C5",  "C6",  "C7",  "C10", "C11", "C13", "C17", "C19",
      "C20", "D1",  "D2",  "D4",  "D5",  "D6",  "D7",  "D8",  "D9",  "D10", "D11", "D12", "D13",
      "D16"};
  EXPECT_EQ(Tables(full), all);
}

TEST_F(X11Program, TableLayout) {
  // A series from April 1990 to September 1999: three blank slots before April, a short
  // last row whose total holds nine values.
  const std::string out = Run(
      "CALENDAR(M) 1990 4\nALLOCATE 114\nSET Y = 100+T+10*SIN(2*%PI*T/12)\n"
      "X11(PRINT=SHORT,DEC=1) Y / A F\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  const size_t b1 = out.find("B1. ");
  const size_t row = out.find("\n 1990  ", b1);
  ASSERT_NE(row, std::string::npos);
  EXPECT_EQ(out.substr(row + 8, 27), std::string(27, ' '));
  EXPECT_EQ(out.substr(row + 35, 8), "   106.0");
  double total = 0;
  for (long t = 106; t <= 114; ++t) total += At("Y", t);
  const size_t last = out.find("\n 1999  ", b1);
  const size_t end = out.find('\n', last + 1);
  const std::string lastRow = out.substr(last + 1, end - last - 1);
  char expect[32];
  std::snprintf(expect, sizeof expect, "%8.1f", total);
  EXPECT_EQ(lastRow.substr(lastRow.size() - 8), expect) << lastRow;
  EXPECT_EQ(lastRow.size(), 115u + 8u) << lastRow;
  // Quarterly values take 11 characters, percent tables "%11.4lf".
  const std::string q = Run(
      "CALENDAR(Q) 1990 1\nALLOCATE 40\nSET Y = 100+T+10*SIN(2*%PI*T/4)\n"
      "X11(PRINT=SHORT,DEC=2) Y / A F\n");
  ASSERT_EQ(ErrorCode, 0) << q;
  const size_t qrow = q.find("\n 1990  ", q.find("B1. "));
  EXPECT_EQ(q.substr(qrow + 8, 12), "     111.00 ");
  const size_t d10 = q.find("\n 1990  ", q.find("D10. "));
  EXPECT_EQ(q.substr(d10 + 8, 11).find('.'), 6u);  // "%11.4lf": four decimals
}

TEST_F(X11Program, TradingDayAndHolidayRegression) {
  // Twelve years with a known trading-day effect: the irregular is (sum of b_j D_j + f)/h,
  // D_j the count of weekday j less Sundays, f the days of the month, h 28.25 for February.
  const std::string data =
      "CALENDAR(M) 1990 1\nALLOCATE 144\nSET F = %DAYCOUNT(T)\nSET H = %IF(F<30,28.25,F)\n"
      "SET D = 0.3*(%TRADEDAY(T,1)-%TRADEDAY(T,7))+0.2*(%TRADEDAY(T,2)-%TRADEDAY(T,7))"
      "+0.1*(%TRADEDAY(T,3)-%TRADEDAY(T,7))-0.1*(%TRADEDAY(T,5)-%TRADEDAY(T,7))"
      "-0.2*(%TRADEDAY(T,6)-%TRADEDAY(T,7))\n"
      "SET Y = (100+0.2*T)*(1+0.08*SIN(2*%PI*T/12))*(1+0.004*SIN(T*T*0.37))*(D+F)/H\n";
  const std::string out = Run(data + "X11(TRADEDAY=COM,PRINT=STANDARD) Y / A F\n");
  ASSERT_EQ(ErrorCode, 0) << out;
  // The C pass's coefficients (the last lines printed).
  auto coefficient = [&](const char* label) {
    const size_t at = out.rfind(std::string(label) + " ");
    return at == std::string::npos ? missing : std::strtod(out.c_str() + at + std::strlen(label), nullptr);
  };
  EXPECT_NEAR(coefficient("Monday"), 0.3, 0.05);
  EXPECT_NEAR(coefficient("Tuesday"), 0.2, 0.05);
  EXPECT_NEAR(coefficient("Thursday"), 0.0, 0.05);
  EXPECT_NEAR(coefficient("Saturday"), -0.2, 0.05);
  const std::vector<std::string> standard = Tables(out);
  EXPECT_NE(std::find(standard.begin(), standard.end(), "C14"), standard.end());
  EXPECT_NE(std::find(standard.begin(), standard.end(), "C16"), standard.end());
  // APPLY computes the same regression; SHORT prints C16 once a regression ran.
  const std::string applied = Run(data + "X11(TRADEDAY=APPLY,PRINT=SHORT) Y / A2 F2\n");
  EXPECT_EQ(At("A2", 77), At("A", 77));
  const std::vector<std::string> shortTables = {"B1", "C16", "C17", "D8", "D9", "D10", "D11"};
  EXPECT_EQ(Tables(applied), shortTables);
  // Holiday labels: a long Thanksgiving window is cut to 16 characters.
  const std::string holidays =
      Run(data + "X11(TRADEDAY=COM,EASTER=8,THANKSGIVING=-10,LABORDAY=5,PRINT=STANDARD) Y / A3 F3\n");
  ASSERT_EQ(ErrorCode, 0) << holidays;
  EXPECT_EQ(Count(holidays, "Thanksgiving[-10 "), 2);
  EXPECT_EQ(Count(holidays, "Thanksgiving[-10]"), 0);
  EXPECT_EQ(Count(holidays, "Easter[8] "), 2);
  EXPECT_EQ(Count(holidays, "Labor Day[5] "), 2);
}

TEST_F(X11Program, GoldenFullListings) {
  // The whole FULL listing of a monthly run with trading-day and Easter regressors and of a
  // quarterly run starting in the second quarter, as reviewed once.
  struct Case {
    const char* file;
    std::string program;
  };
  const Case cases[] = {
      {"x11_full_monthly.txt",
       "CALENDAR(M) 1990 1\nALLOCATE 144\nSET F = %DAYCOUNT(T)\nSET H = %IF(F<30,28.25,F)\n"
       "SET D = 0.3*(%TRADEDAY(T,1)-%TRADEDAY(T,7))-0.2*(%TRADEDAY(T,6)-%TRADEDAY(T,7))\n"
       "SET Y = (100+0.2*T)*(1+0.08*SIN(2*%PI*T/12))*(1+0.01*SIN(T*T*0.37))*(D+F)/H\n"
       "X11(PRINT=FULL,TRADEDAY=COM,EASTER=8) Y / A F\n"},
      {"x11_full_quarterly.txt",
       "CALENDAR(Q) 1990 2\nALLOCATE 30\n"
       "SET Y = (100+0.9*T+5*SIN(T/3.0))*(1+0.1*SIN(2*%PI*T/4))*(1+0.02*SIN(T*T*0.37))\n"
       "X11(PRINT=FULL) Y / A F\n"},
  };
  for (const Case& c : cases) {
    Reinitialize(TRUE);
    std::string out = Run(c.program);
    ASSERT_EQ(ErrorCode, 0) << out;
    // A form feed left pending by an earlier run comes out first; the run's own last one
    // is still pending.
    out.erase(0, out.find_first_not_of('\f'));
    const std::string path = zota::TestDataDir() + "/timeseries/" + c.file;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    const std::string golden((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(out, golden) << c.file;
  }
}

}  // namespace
}  // namespace zota::test
