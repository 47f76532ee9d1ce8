// The procedures zotapro ships (unit-root, cointegration and correlation tests), run as a
// user runs them: called by name with no SOURCE line, found in share/zota/procedures. Their
// numbers are checked against the peers' on statsmodels' macrodata and gretl's denmark data
// (tests/data/procedures); the scripts that made them are in reference/procedures_reference*
// and their output in reference/procedures_reference.out.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

// The path is pasted unquoted into the "open data" lines below.
const std::string kData = zota::TestDataDir() + "/procedures/";

// The range is 203 quarters, so entry 1 is 1959:1 and entry 203 is 2009:3; the break entries and
// observation counts expected below are counted on this scale. dgdp starts at entry 2, because its
// lag has no value at entry 1. The text must come first in a program, since the calls that follow
// use its calendar and series.
std::string Macrodata() {
  return "calendar(q) 1959:1\nopen data " + kData + "macrodata.csv\n"
         "data(format=cdf,org=columns) 1959:1 2009:3\n"
         "set lgdp = log(realgdp)\nset dgdp = lgdp-lgdp{1}\n"
         "set lc = log(realcons)\nset ly = log(realdpi)\n";
}

// These are 55 quarters. A VAR of order 2 in levels leaves 53 of them for estimation, which is the
// sample size behind the Johansen statistics below.
std::string Denmark() {
  return "calendar(q) 1974:1\nopen data " + kData + "denmark.csv\n"
         "data(format=cdf,org=columns) 1974:1 1987:3\n";
}

// The numbers of the listing's lines that start with a name given by DISPLAY.
std::map<std::string, std::vector<double>> Results(const std::string& listing) {
  // A line "r_adf_c0 -2.69 0.075 0 202" becomes the key "adf_c0" with four numbers. A name
  // displayed twice keeps its last values, so the tags within one program must differ.
  std::map<std::string, std::vector<double>> out;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    fields >> name;
    // The prefix must stand at the very start of the first word. Blank lines leave the name empty
    // and are skipped here, as is any report text that does not begin with "r_".
    if (name.rfind("r_", 0) != 0) continue;
    std::vector<double> values;
    std::string v;
    while (fields >> v) values.push_back(v == "NA" ? NAN : std::atof(v.c_str()));
    // An array is shown on the lines after its name.
    while (values.empty() && in.peek() != EOF && (std::isdigit(in.peek()) || in.peek() == '-')) {
      // The loop runs while no value has been read, so one row of numbers ends it. An array spread
      // over several rows would therefore give its first row; the programs below transpose columns
      // with tr() or list elements one by one to keep the numbers on one line.
      std::getline(in, line);
      std::istringstream row(line);
      while (row >> v) values.push_back(std::atof(v.c_str()));
    }
    // The key drops the two characters of "r_". A name with no numbers still gets an entry, an
    // empty one, which then fails on its size and not as a missing name.
    out[name.substr(2)] = values;
  }
  return out;
}

// The name is the tag without its "r_", and the values stand in the order in which DISPLAY prints
// them. Values of different kinds, such as a statistic, a lag count and an entry number, share one
// list and one tolerance.
struct Expected {
  const char* name;
  std::vector<double> values;
  double tolerance;  // relative, with an absolute floor of the same size
};

// The listing is compared by name, so the expected list need not follow the order of the calls. A
// result that is displayed but not expected goes unnoticed: a new call needs its own line in the
// list as well.
void CheckResults(const testing::BatchOutcome& o, const std::vector<Expected>& expected) {
  // A refusal in one procedure stops the whole program and would leave later results absent.
  // Asserting the status first shows the listing with its message, not a row of missing names.
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
  const auto got = Results(o.listing);
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    auto it = got.find(e.name);
    ASSERT_NE(it, got.end()) << o.listing;
    // The sizes must agree before the loop indexes both lists. This also catches a vector of the
    // wrong length, such as critical values for another number of ranks.
    ASSERT_EQ(it->second.size(), e.values.size()) << o.listing;
    // With tolerance 1e-8, an expected 435.0755 may be off by about 4.4e-6, while an expected
    // 0.0057 may be off by 1e-8, because the scale does not fall below 1. An expected 0 is thus an
    // absolute test. A value read as NA fails, since no comparison with NaN holds.
    for (size_t i = 0; i < e.values.size(); ++i)
      EXPECT_NEAR(it->second[i], e.values[i], e.tolerance * std::max(1.0, std::fabs(e.values[i])))
          << "value " << i;
  }
}

// statistic, p-value, lags, observations, critical values 1, 5, 10 per cent
constexpr const char* kUnitRootLine = " *.########## %cdstat %signif %%lags %nobs %%cv\n";

TEST(ProcedurePrograms, UnitRootTestsMatchThePeersOnMacrodata) {
  std::string program = Macrodata();
  // The display must directly follow its call, because the next procedure overwrites %cdstat and
  // the other results. The argument shown carries its own leading space, format and line end; the
  // helper of the same name in the break tests adds these itself, so the two take different
  // strings.
  auto call = [&](const char* name, const char* line, const char* shown) {
    program += std::string(line) + "\ndisplay \"r_" + name + "\"" + shown;
  };
  // The observation counts show which sample the final regression uses. With no lags it has 203-1
  // = 202 entries, with 4 lags 198. Where 8 lags are allowed and BIC picks 2, the count is 203-1-2
  // = 200 and not 194, so the entries freed by the lags not used come back into the fit.
  call("adf_c0", "@dfunit(noprint) lgdp", kUnitRootLine);
  call("adf_ct4", "@dfunit(det=trend,lags=4,noprint) lgdp", kUnitRootLine);
  call("adf_ct12aic", "@dfunit(det=trend,lags=12,method=aic,noprint) lgdp", kUnitRootLine);
  call("adf_c8bic", "@dfunit(lags=8,method=bic,noprint) infl", kUnitRootLine);
  // dgdp has 202 values, one fewer than lgdp. With 3 lags chosen out of 6, 202-1-3 = 198
  // observations remain.
  call("adf_n6gtos", "@dfunit(det=none,lags=6,method=gtos,noprint) dgdp", kUnitRootLine);
  call("kpss_c4", "@kpss(lags=4,noprint) infl", " *.########## %cdstat\n");
  call("kpss_ct8", "@kpss(det=trend,lags=8,noprint) lgdp", " *.########## %cdstat\n");
  call("kpss_ct14", "@kpss(det=trend,lags=14,noprint) lgdp", " *.########## %cdstat\n");
  call("pp", "@ppunit(det=trend,lags=4,noprint) lgdp", " *.########## %cdstat %%zalpha\n");
  call("ers_ct4", "@erstest(det=trend,lags=4,noprint) lgdp", " *.########## %cdstat\n");
  call("ers_c0", "@erstest(lags=0,noprint) infl", " *.########## %cdstat %%pt\n");
  call("ers_c1", "@erstest(lags=1,noprint) infl", " *.########## %cdstat %%pt\n");
  // The variables go on a card after the call, the dependent one first. The display line comes
  // after the card, so the card has to be part of the same string.
  call("eg_c4aic", "@egtest(lags=4,method=aic,noprint)\n# lc ly",
       " *.########## %cdstat %signif %%cv\n");
  call("eg_ct2", "@egtest(det=trend,lags=2,noprint)\n# lc ly",
       " *.########## %cdstat %signif %%cv\n");
  // The break is reported as an entry number: 34 is 1967:2 when 1959:1 is entry 1.
  call("za_c4", "@zivot(lags=4,noprint) lgdp", " *.########## %cdstat %%lags %%break\n");
  call("za_ct8aic", "@zivot(break=both,lags=8,method=aic,noprint) lgdp",
       " *.########## %cdstat %%lags %%break\n");
  call("po_c2", "@potest(lags=2,noprint)\n# lc ly", " *.########## %%zalpha\n");
  call("po_c4", "@potest(lags=4,noprint)\n# lc ly", " *.########## %%pu %%pz\n");
  call("po_n4", "@potest(det=none,lags=4,noprint)\n# lc ly", " *.########## %%pu %%pz\n");
  call("po_t4", "@potest(det=trend,lags=4,noprint)\n# lc ly", " *.########## %%pu %%pz\n");
  call("sp_p1", "@spunit(noprint) lgdp", " *.########## %%tauraw %%rhoraw\n");
  call("sp_p2", "@spunit(p=2,noprint) lgdp", " *.########## %%tauraw %%rhoraw\n");
  // All the calls above run as one program and one process, so the procedures are also tried after
  // one another, with whatever variables the earlier ones left defined.
  CheckResults(testing::RunBatchProgram(program), {
      // statsmodels zivot_andrews: its break index is 0-based, %%BREAK the entry
      {"za_c4", {-2.6845705669593536, 4, 34}, 1e-8},
      {"za_ct8aic", {-3.702916529608, 2, 38}, 1e-8},
      // tseries po.test (Z(alpha)) and urca ca.po (P_u, P_z)
      {"po_c2", {-16.1291662576924}, 1e-8},
      {"po_c4", {23.3067470404353, 12.0352908302141}, 1e-8},
      {"po_n4", {10.1033154483584, 11.0558534021791}, 1e-8},
      {"po_t4", {46.4096236583155, 12.4602540026965}, 1e-8},
      // the test regression inside urca ur.sp
      {"sp_p1", {-1.68988529483509, -5.71548705499633}, 1e-8},
      {"sp_p2", {-1.65796214347271, -5.53177122088371}, 1e-8},
      // statsmodels adfuller; adf_ct12aic is gretl's "adf 12 --ct --test-down" too, and
      // GTOS at 10 per cent is adfuller's autolag="t-stat"
      {"adf_c0", {-2.6936210583696716, 0.0751486241901953, 0, 202, -3.4631437906252636,
                  -2.8759570379821047, -2.574454682874228}, 1e-8},
      {"adf_ct4", {-2.259641418300342, 0.45638882171964856, 4, 198, -4.005235140049614,
                   -3.4329000694219, -3.1402115863254525}, 1e-8},
      {"adf_ct12aic", {-2.3828718387218633, 0.3887635443996079, 2, 200, -4.004762969375,
                       -3.4326735717499997, -3.1400789225000003}, 1e-8},
      {"adf_c8bic", {-3.054514496257235, 0.030107620863486007, 2, 200, -3.463476079125,
                     -2.876102355, -2.574532225}, 1e-8},
      {"adf_n6gtos", {-3.3173631278768205, 0.0009221692336834319, 3, 198, -2.577124435261708,
                      -1.9424383763922255, -1.6155445459389322}, 1e-8},
      // statsmodels kpss (also urca ur.kpss for the first, gretl "kpss 8 --trend" for the
      // second and tseries kpss.test with its long window, 14 lags, for the third)
      {"kpss_c4", {0.6545649918891185}, 1e-8},
      {"kpss_ct8", {0.22317743813011454}, 1e-8},
      {"kpss_ct14", {0.162845246271392}, 1e-8},
      // tseries pp.test: Z(t) exactly; its Z(alpha) takes n^2 for n^2 - 1 in the moment of
      // the lagged level, a relative 1/n^2 from the exact regression form used here
      {"pp", {-1.84070820343817, -8.5067499332253}, 2e-5},
      // urca ur.ers: DF-GLS (gretl "adf 4 --ct --gls" for the first) and P_T
      {"ers_ct4", {-1.42905211952508}, 1e-8},
      {"ers_c0", {-4.51343497612559, 0.939068648544524}, 1e-8},
      {"ers_c1", {-2.86184100003407, 1.77071829979491}, 1e-8},
      // statsmodels coint
      {"eg_c4aic", {-2.539398118392611, 0.2619751211980189, -3.951478986373885,
                    -3.3665452338006077, -3.06551269973532}, 1e-8},
      {"eg_ct2", {-3.1307948406072414, 0.2107564158577614, -4.4049236074894615,
                  -3.8279480805803354, -3.53154901146364}, 1e-8},
  });
}

// The two @acf calls both fill %%pacf, by different methods, so the first result has to be
// displayed before the second call. The first partials, 0.6425 and 0.6448, differ in the third
// digit, far outside the tolerance, so a mix-up of the methods would show. NUMBER=3 in the cross
// correlations gives seven values, for lags -3 to 3.
TEST(ProcedurePrograms, CorrelationProceduresMatchR) {
  const std::string program =
      Macrodata() +
      "@acf(number=8,method=yule,qstats,dfc=2,noprint) infl\n"
      "display \"r_acf\" *.########## %%acf\ndisplay \"r_pacf\" *.########## %%pacf\n"
      "display \"r_q\" *.########## %qstat\n"
      "@acf(number=6,noprint) infl\ndisplay \"r_burg\" *.########## %%pacf\n"
      "@crosscorr(number=3,noprint) dgdp infl\ndisplay \"r_ccf\" *.########## %%ccf\n";
  CheckResults(testing::RunBatchProgram(program), {
      // acf, pacf, Box.test(type="Ljung-Box", fitdf=2), ar.burg's partialacf, ccf
      {"acf", {0.642459022427745, 0.595314356007318, 0.616023690975892, 0.492678355366706,
               0.481936178581999, 0.449161150839401, 0.394333274609935, 0.324674824793695}, 1e-8},
      {"pacf", {0.642459022427745, 0.310875910195778, 0.287907390614391, -0.0392071096497879,
                0.0627461947073883, 0.0120851165218713, 0.00566123425673477,
                -0.0985335396491587}, 1e-8},
      {"q", {435.075512751874}, 1e-8},
      {"burg", {0.644849960701664, 0.311963140174316, 0.291076781790147, -0.024277429188082,
                0.073674342359767, 0.0154984215038863}, 1e-8},
      {"ccf", {0.0547825095951123, -0.083447354873348, -0.0460061918824717,
               -0.0593347278493276, -0.14583269108509, -0.24533507252312,
               -0.247514637013332}, 1e-8},
  });
}

TEST(ProcedurePrograms, JohansenMatchesTheVectorErrorCorrectionPeersOnDenmark) {
  // LAGS counts lagged differences, so lags=1 stands for a VAR of order 2 in levels. Column 2 of
  // the critical values is the 5 per cent one. For the error-correction check, r is built from the
  // reference coefficients and e from the equation the procedure saved; dev condenses their
  // absolute differences into one number that must be 0. In the trend case the coefficients are
  // read from %%beta, so that check must follow its own call.
  const std::string program =
      Denmark() +
      "@johmle(det=rc,lags=1,rank=1,ect=ectq,noprint)\n# lrm lry ibo ide\n"
      "display \"r_eigen\" *.########## %%eigen\ndisplay \"r_trace\" *.########## %%trace\n"
      "display \"r_lmax\" *.########## %%lmax\ndisplay \"r_beta\" *.########## tr(%%beta)\n"
      "display \"r_alpha\" *.########## tr(%%alpha)\n"
      "compute cv5 = %xcol(%%cvtrace,2)\ndisplay \"r_cv5\" tr(cv5)\n"
      "set r = lrm-0.969116401702055*lry+5.40277187299483*ibo-4.14032546637388*ide-6.4780511347705\n"
      "set e = %eqnresid(ectq(1),t)\nsstats 1974:1 1987:3 abs(r-e)>>dev\n"
      "display \"r_ect\" *.########## dev\n"
      "@johmle(lags=2,noprint)\n# lrm lry ibo ide\n"
      "display \"r_none_trace\" *.########## %%trace\n"
      "compute cv5 = %xcol(%%cvtrace,2)\ndisplay \"r_none_cv5\" tr(cv5)\n"
      "@johmle(det=rtrend,lags=1,rank=1,ect=ectt,noprint)\n# lrm lry ibo ide\n"
      "set r = %%beta(1,1)*lrm+%%beta(2,1)*lry+%%beta(3,1)*ibo+%%beta(4,1)*ide+%%beta(5,1)*(t-1)\n"
      "set e = %eqnresid(ectt(1),t)\nsstats 1974:1 1987:3 abs(r-e)>>dev\n"
      "display \"r_ect_trend\" *.########## dev\n"
      "@kova(lags=2,dettrend=cimean,noprint)\n# lrm lry ibo ide\n"
      "display \"r_kova_rank1\" *.###### %xsubmat(%%roots,2,2,1,8)\n"
      "display \"r_kova_trace\" *.########## %%trace\n";
  // The statistics hang together, which helps when one of them changes. For a sample of 53, lmax
  // at rank 0 is -53*ln(1-0.469677) = 33.616, and the trace at a rank is the sum of lmax from that
  // rank on: 33.616 + 19.095 = 52.711. Beta has five entries, the four variables and the
  // restricted constant, scaled so that the first is 1. The roots are expected to six decimals,
  // hence their looser 2e-6.
  CheckResults(testing::RunBatchProgram(program), {
      // urca ca.jo(ecdet="const", K=2, spec="transitory"); gretl "johansen 2 --rc" gives
      // the same eigenvalues and statistics
      {"eigen", {0.469676655811342, 0.174241126706039, 0.118082558291052, 0.0422485364274236}, 1e-8},
      {"trace", {52.7108660389095, 19.094642159333, 8.94766130074323, 2.28784926510912}, 1e-8},
      {"lmax", {33.6162238795765, 10.1469808585897, 6.65981203563411, 2.28784926510911}, 1e-8},
      {"beta", {1, -0.969116401702055, 5.40277187299483, -4.14032546637388, -6.4780511347705}, 1e-7},
      {"alpha", {-0.299784297016152, 0.0269430256746881, 0.00392135510590214,
                 0.0200008889050129}, 1e-7},
      {"cv5", {53.12, 34.91, 19.96, 9.24}, 1e-9},
      // the error-correction equation's residual is beta'Y
      {"ect", {0}, 1e-6},
      // with a restricted trend, beta'Y plus the trend's coefficient times t-1 (a series the
      // procedure keeps local)
      {"ect_trend", {0}, 1e-6},
      // ca.jo(ecdet="none", K=3): an unrestricted constant. Its critical values are those
      // of the unrestricted-constant case (MacKinnon, Haug and Michelis; chi-squared(1) at
      // p - r = 1), not the table ca.jo prints beside them (8.18 there)
      {"none_trace", {49.724206952394, 20.7216249780499, 7.16317215545922, 1.16375251356998}, 1e-8},
      {"none_cv5", {47.8545, 29.7961, 15.4943, 3.8415}, 1e-9},
      // KOVA: the same tests; at rank 1 three of the eight companion roots are 1
      {"kova_rank1", {1, 1, 1, 0.708923, 0.503713, 0.503713, 0.384149, 0.253647}, 2e-6},
      {"kova_trace", {52.7108660389095, 19.094642159333, 8.94766130074323, 2.28784926510912}, 1e-8},
  });
}

// Each deterministic case's statistics beside its own table: at every rank, statistic and
// tabulated level, the statistic passes the critical value exactly when gretl's asymptotic
// p-value is below the level (reference/johansen_cases_reference.inp, its output .out
// beside it). Where gretl's p-value lies within a tenth of the level, its approximation and
// the tables may fairly disagree, and the pair is not judged.
TEST(ProcedurePrograms, JohansenCriticalValuesAgreeWithGretlInEachCase) {
  // The order is that of the VAR in levels, one more than the procedure's LAGS. The rank is the
  // one under test, counted from 0, and serves directly as an index into the statistics.
  struct GretlRow {
    int order, gretlCase, rank;
    double trace, tracePValue, lmax, lmaxPValue;
  };
  // Three orders, five cases and ranks 0 to 3 make 60 rows. The program built below must run each
  // order and case named here, because a row without its results cannot be looked up.
  const GretlRow rows[] = {
      {2, 1, 0, 32.854, 0.2274, 16.908, 0.3622},
      {2, 1, 1, 15.946, 0.3891, 7.8803, 0.7192},
      {2, 1, 2, 8.0661, 0.2331, 5.8356, 0.3766},
      {2, 1, 3, 2.2305, 0.1586, 2.2305, 0.1597},
      {2, 2, 0, 52.711, 0.0647, 33.616, 0.0079},
      {2, 2, 1, 19.095, 0.7791, 10.147, 0.8181},
      {2, 2, 2, 8.9477, 0.7424, 6.6598, 0.7131},
      {2, 2, 3, 2.2878, 0.7208, 2.2878, 0.7197},
      {2, 3, 0, 48.804, 0.0389, 31.514, 0.0120},
      {2, 3, 1, 17.290, 0.6274, 10.145, 0.7345},
      {2, 3, 2, 7.1449, 0.5673, 6.5889, 0.5467},
      {2, 3, 3, 0.55602, 0.4559, 0.55602, 0.4559},
      {2, 4, 0, 59.512, 0.1089, 32.876, 0.0366},
      {2, 4, 1, 26.636, 0.7039, 15.882, 0.5684},
      {2, 4, 2, 10.753, 0.8833, 8.6231, 0.7617},
      {2, 4, 3, 2.1302, 0.9457, 2.1302, 0.9467},
      {2, 5, 0, 58.509, 0.0234, 32.226, 0.0295},
      {2, 5, 1, 26.283, 0.3191, 15.879, 0.4392},
      {2, 5, 2, 10.404, 0.4500, 8.4668, 0.5590},
      {2, 5, 3, 1.9370, 0.1640, 1.9370, 0.1640},
      {3, 1, 0, 27.981, 0.4730, 15.167, 0.5069},
      {3, 1, 1, 12.814, 0.6399, 8.9928, 0.6013},
      {3, 1, 2, 3.8210, 0.7279, 2.4235, 0.8609},
      {3, 1, 3, 1.3975, 0.2777, 1.3975, 0.2764},
      {3, 2, 0, 51.359, 0.0848, 29.357, 0.0366},
      {3, 2, 1, 22.002, 0.5985, 13.593, 0.5121},
      {3, 2, 2, 8.4084, 0.7888, 6.3193, 0.7509},
      {3, 2, 3, 2.0891, 0.7579, 2.0891, 0.7567},
      {3, 3, 0, 49.724, 0.0313, 29.003, 0.0292},
      {3, 3, 1, 20.722, 0.3859, 13.558, 0.4167},
      {3, 3, 2, 7.1632, 0.5652, 5.9994, 0.6193},
      {3, 3, 3, 1.1638, 0.2807, 1.1638, 0.2807},
      {3, 4, 0, 57.677, 0.1483, 29.605, 0.0977},
      {3, 4, 1, 28.072, 0.6219, 13.721, 0.7492},
      {3, 4, 2, 14.351, 0.6340, 10.990, 0.5261},
      {3, 4, 3, 3.3619, 0.8235, 3.3619, 0.8251},
      {3, 5, 0, 56.612, 0.0359, 29.547, 0.0679},
      {3, 5, 1, 27.065, 0.2793, 13.674, 0.6294},
      {3, 5, 2, 13.392, 0.2211, 10.670, 0.3447},
      {3, 5, 3, 2.7214, 0.0990, 2.7214, 0.0990},
      {4, 1, 0, 38.253, 0.0767, 21.221, 0.1207},
      {4, 1, 1, 17.032, 0.3143, 14.512, 0.1485},
      {4, 1, 2, 2.5193, 0.8899, 1.4756, 0.9580},
      {4, 1, 3, 1.0437, 0.3577, 1.0437, 0.3545},
      {4, 2, 0, 59.991, 0.0123, 27.392, 0.0687},
      {4, 2, 1, 32.599, 0.0922, 20.620, 0.0841},
      {4, 2, 2, 11.979, 0.4593, 10.575, 0.2949},
      {4, 2, 3, 1.4037, 0.8781, 1.4037, 0.8772},
      {4, 3, 0, 57.587, 0.0040, 27.384, 0.0500},
      {4, 3, 1, 30.203, 0.0448, 20.147, 0.0676},
      {4, 3, 2, 10.056, 0.2815, 9.9395, 0.2203},
      {4, 3, 3, 0.11663, 0.7327, 0.11663, 0.7327},
      {4, 4, 0, 70.770, 0.0104, 28.186, 0.1427},
      {4, 4, 1, 42.585, 0.0523, 21.772, 0.1607},
      {4, 4, 2, 20.813, 0.1904, 16.238, 0.1375},
      {4, 4, 3, 4.5753, 0.6621, 4.5753, 0.6638},
      {4, 5, 0, 67.648, 0.0022, 28.119, 0.1019},
      {4, 5, 1, 39.528, 0.0148, 21.477, 0.1139},
      {4, 5, 2, 18.051, 0.0542, 16.080, 0.0687},
      {4, 5, 3, 1.9705, 0.1604, 1.9705, 0.1604},
  };
  // gretl's cases 1 to 5 in DET's words
  const char* const det[] = {"none", "rc", "constant", "rtrend", "trend"};
  std::string program = Denmark();
  for (int order = 2; order <= 4; ++order) {
    for (int c = 1; c <= 5; ++c) {
      // The tag joins order and case, such as "2_3", and the same form is rebuilt from each row
      // when the results are read. Both places must change together.
      const std::string tag = std::to_string(order) + "_" + std::to_string(c);
      // the critical values a row (rank) at a time, each row's 1, 5 and 10 per cent
      std::string cvTrace, cvLmax;
      // Naming the twelve elements one by one puts them on the line of their tag, where Results
      // reads them all; the matrix shown as rows would give it the first row alone. The order,
      // rank by rank and level by level, is what the index computed below relies on.
      for (int r = 1; r <= 4; ++r) {
        for (int l = 1; l <= 3; ++l) {
          const std::string at = "(" + std::to_string(r) + "," + std::to_string(l) + ")";
          cvTrace += " %%cvtrace" + at;
          cvLmax += " %%cvlmax" + at;
        }
      }
      // A VAR of order p has p-1 lagged differences, so orders 2 to 4 are run with LAGS 1 to 3.
      // The case number starts at 1 and the array of words at 0.
      program += "@johmle(det=" + std::string(det[c - 1]) + ",lags=" + std::to_string(order - 1) +
                 ",noprint)\n# lrm lry ibo ide\n"
                 "display \"r_tr" + tag + "\" *.######## %%trace\ndisplay \"r_lm" + tag + "\" *.######## %%lmax\n"
                 "display \"r_cvt" + tag + "\" *.######## " + cvTrace + "\ndisplay \"r_cvl" + tag + "\" *.######## " +
                 cvLmax + "\n";
    }
  }
  // The fifteen analyses run in one program, and the loop over the rows then only reads the parsed
  // results.
  const testing::BatchOutcome o = testing::RunBatchProgram(program);
  ASSERT_EQ(o.status, 0) << o.listing << o.err;
  const auto got = Results(o.listing);
  const double levels[] = {0.01, 0.05, 0.10};
  int judged = 0;
  for (const GretlRow& row : rows) {
    const std::string tag = std::to_string(row.order) + "_" + std::to_string(row.gretlCase);
    SCOPED_TRACE("VAR order " + std::to_string(row.order) + ", case " + std::to_string(row.gretlCase) +
                 ", rank " + std::to_string(row.rank));
    // at() throws for an absent tag and so fails the test, where operator[] could not be used on
    // the const map.
    const auto& trace = got.at("tr" + tag);
    const auto& lmax = got.at("lm" + tag);
    const auto& cvTrace = got.at("cvt" + tag);
    const auto& cvLmax = got.at("cvl" + tag);
    // The lengths are asserted because the rank and the level index these vectors without a bounds
    // check.
    ASSERT_EQ(trace.size(), 4u);
    ASSERT_EQ(cvTrace.size(), 12u);
    ASSERT_EQ(cvLmax.size(), 12u);
    // the same statistics, to gretl's five printed digits
    EXPECT_NEAR(trace[size_t(row.rank)], row.trace, 6e-5 * std::max(1.0, row.trace));
    // The tolerance allows for rounding to five significant digits. For 10.145 the rounding is at
    // most 0.0005, and 6e-5 * 10.145 = 0.00061 covers it. Below 1 the allowance stays at 6e-5.
    EXPECT_NEAR(lmax[size_t(row.rank)], row.lmax, 6e-5 * std::max(1.0, row.lmax));
    for (int l = 0; l < 3; ++l) {
      const double level = levels[l];
      // For rank 2 and the 5 per cent level (l = 1) the index is 2*3+1 = 7, which is element (3,2)
      // of the critical values.
      const size_t at = size_t(row.rank * 3 + l);
      // At the 5 per cent level a p-value from 0.045 to 0.055 is left out. The lambda-max p-value
      // of 0.0500 for order 4, case 3, rank 0 is such a pair, while the trace's 0.0448 at rank 1
      // lies just outside the band and is judged.
      if (std::fabs(row.tracePValue - level) > 0.1 * level) {
        // Take order 2, case 2, rank 0 at 5 per cent: the trace 52.711 is below the critical value
        // 53.12 and the p-value 0.0647 is above 0.05, so both sides are false and agree. The
        // statistic is the reference's own, already shown to equal the computed one within
        // rounding.
        EXPECT_EQ(row.trace > cvTrace[at], row.tracePValue < level) << "trace at " << level << ": " << cvTrace[at];
        ++judged;
      }
      if (std::fabs(row.lmaxPValue - level) > 0.1 * level) {
        EXPECT_EQ(row.lmax > cvLmax[at], row.lmaxPValue < level) << "lambda-max at " << level << ": " << cvLmax[at];
        ++judged;
      }
    }
  }
  // 60 rows, three levels and two statistics give 360 pairs. The bound allows fewer than 20 of
  // them to be left out, so a wider band or a shorter table cannot quietly empty the test.
  EXPECT_GT(judged, 340);
}

// The break tests and the cointegrating regressions against numpy computations of the same
// regressions over the same grid of breaks (reference/procedures_reference_numpy.py); the
// searches run on 1985:1 to 2009:3, or 2000:1 to 2009:3 over two breaks, to stay short.
TEST(ProcedurePrograms, BreakTestsAndCointegratingRegressionsMatchNumpy) {
  // li is defined here because Macrodata() does not provide it, and three of the calls below use
  // it.
  std::string program = Macrodata() + "set li = log(realinv)\n";
  // Here the argument shown holds just the names of the results; the space, the number format and
  // the line end are added by the helper.
  auto call = [&](const char* name, const char* line, const char* shown) {
    program += std::string(line) + "\ndisplay \"r_" + name + "\" *.########## " + shown + "\n";
  };
  // Seven results in a fixed order, shared by both calls: the ADF form's statistic, lags and break
  // come first, then the two Z statistics and their breaks.
  constexpr const char* kGh = "%cdstat %%lags %%break %%zalpha %%zt %%zabreak %%ztbreak";
  // The asterisk leaves the end of the range to the data. Breaks are still entry numbers counted
  // from 1959:1 and not from the start of the range: 140 is 1993:4, although the range itself
  // starts at entry 105.
  call("gh_c4aic", "@gregoryhansen(lags=4,method=aic,noprint) 1985:1 *\n# lc ly", kGh);
  call("gh_all_t2", "@gregoryhansen(break=all,det=trend,lags=2,noprint) 1985:1 *\n# lc ly li", kGh);
  call("ls_b0", "@lsunit(breaks=0,noprint) lgdp", "%cdstat %%lags %nobs %%cv");
  call("ls_b1", "@lsunit(lags=4,method=aic,noprint) lgdp 1985:1 *", "%cdstat %%lags %nobs %%break");
  // From 2000:1 there are 39 quarters. With 2 lags the regression keeps 39-1-2 = 36 observations,
  // the count expected for this call, and the breaks 179 and 197 are 2003:3 and 2008:1.
  call("ls_b2_crash", "@lsunit(model=crash,breaks=2,lags=2,noprint) lgdp 2000:1 *",
       "%cdstat %%lags %nobs %%breaks");
  call("ls_b2_gtos", "@lsunit(breaks=2,lags=3,method=gtos,noprint) lgdp 2000:1 *",
       "%cdstat %%lags %nobs %%breaks");
  call("lp_intercept", "@lpunit(lags=3,method=aic,noprint) lgdp 2000:1 *",
       "%cdstat %%lags %nobs %%breaks");
  call("lp_trend", "@lpunit(break=trend,lags=2,noprint) lgdp 2000:1 *",
       "%cdstat %%lags %nobs %%breaks");
  call("lp_both", "@lpunit(break=both,lags=1,noprint) lgdp 2000:1 *",
       "%cdstat %%lags %nobs %%breaks");
  call("fm_c4", "@fm(lags=4,noprint)\n# lc ly", "%beta %stderrs");
  call("fm_t3", "@fm(det=trend,lags=3,noprint)\n# lc ly li", "%beta %stderrs");
  call("fm_n0", "@fm(det=none,noprint)\n# lc ly", "%beta %stderrs");
  call("dols_c2", "@swdols(lags=2,ect=dq,noprint)\n# lc ly", "%beta %stderrs");
  // This reads %beta as the preceding call left it, so no other estimation may come between them.
  // The range is what two leads and lags of a difference leave: the first usable entry is 4, or
  // 1959:4, and the last is 203-2 = 201, or 2009:1.
  program += "set e = lc-%beta(1)-%beta(2)*ly\nsstats 1959:4 2009:1 abs(e-%eqnresid(dq(1),t))>>dev\n"
             "display \"r_dols_ect\" *.########## dev\n";
  // With rank 2 the first two variables on the card, lc and li, each get a relation on a constant,
  // a trend and ly. That makes six coefficients and six standard errors, the twelve values
  // expected.
  call("dols_rank2", "@swdols(det=trend,lags=1,rank=2,noprint)\n# lc li ly", "%beta %stderrs");
  CheckResults(testing::RunBatchProgram(program), {
      // ADF*, its lags and break, Z(alpha)*, Z(t)*, their breaks
      {"gh_c4aic", {-4.157548312529514, 4, 140, -57.67304321363549, -6.110759425702978, 189, 189}, 1e-8},
      {"gh_all_t2", {-4.423547494308533, 2, 164, -61.157558301575875, -6.955193266449843, 160, 160}, 1e-8},
      // with no break the LM test is Schmidt and Phillips' raw tau (urca's ur.sp regression
      // gives -1.68988529483509), with their critical values for 500 observations
      {"ls_b0", {-1.689885294835074, 0, 202, -3.59, -3.04, -2.76}, 1e-8},
      {"ls_b1", {-3.498260593391414, 2, 96, 156}, 1e-8},
      {"ls_b2_crash", {-2.1822238608887377, 2, 36, 179, 197}, 1e-8},
      {"ls_b2_gtos", {-5.541877903674717, 2, 36, 177, 192}, 1e-8},
      {"lp_intercept", {-4.488728778196479, 1, 37, 181, 198}, 1e-8},
      {"lp_trend", {-5.244081260103781, 2, 36, 175, 195}, 1e-8},
      {"lp_both", {-4.846013164733999, 1, 37, 178, 195}, 1e-8},
      // coefficients (deterministic terms first), then their standard errors
      {"fm_c4", {-0.38446808951201183, 1.0329901254970142, 0.05225938630027289, 0.006159353207868185}, 1e-8},
      {"fm_t3", {2.333507642360928, 0.0025757091188438608, 0.6044495173646283, 0.09599511460692156,
                 0.25837671027994547, 0.0002724483079465252, 0.03755640056013433, 0.013981705249339865}, 1e-8},
      {"fm_n0", {0.9881975000560571, 0.00024085513656060294}, 1e-8},
      {"dols_c2", {-0.4126044239526399, 1.0359417239234667, 0.058640044854472974, 0.006622713799536982}, 1e-8},
      {"dols_ect", {0}, 1e-9},
      // both relations' coefficients in turn, then both relations' standard errors
      {"dols_rank2", {1.9943061064698702, 0.0025947276745115905, 0.7205715839448505, -3.3182092091378665,
                      0.00046004717598181755, 1.178709431933231, 0.3701200968132409, 0.00039982167687719933,
                      0.04850960952192216, 2.3595624200269385, 0.0025489137487922633, 0.3092548948939259}, 1e-8},
  });
}

// The texts the wizards write run unchanged, reports and all.
TEST(ProcedurePrograms, WizardTextsRunUnchanged) {
  // NOPRINT is absent from these calls, so the report code runs too, which the numeric tests above
  // switch off. The fragments are mostly titles; the exceptions include the lag choice "With 2
  // lags chosen from 4 by AIC" and the number of equations saved by ECT. The package case loads
  // its procedure file with an explicit SOURCE line before the call.
  const std::vector<testing::BatchCase> cases = {
      {"unit root", Macrodata() + "@DFUNIT(DET=TREND,LAGS=4,METHOD=AIC) LGDP 1959:01 2009:03\n"
                                  "@PPUNIT(DET=TREND,LAGS=4) LGDP 1959:01 2009:03\n"
                                  "@ERSTEST(LAGS=2,METHOD=GTOS,SIGNIF=0.05) INFL * 2009:03\n"
                                  "@KPSS(DET=TREND,LAGS=8) LGDP / \n"
                                  "@SPUNIT(P=0) LGDP 1959:01 2009:03\n"
                                  "@ZIVOT(LAGS=4,BREAK=BOTH,METHOD=BIC) LGDP 1959:01 2009:03\n",
       0, {"Dickey-Fuller Unit Root Test, Series LGDP", "With 2 lags chosen from 4 by AIC",
           "Phillips-Perron Unit Root Test", "Elliott-Rothenberg-Stock", "KPSS Stationarity",
           "Schmidt-Phillips Unit Root Test", "Zivot-Andrews Unit Root Test"}},
      {"unit root with breaks",
       Macrodata() + "@LSUNIT(LAGS=4,MODEL=BREAK,BREAKS=1,METHOD=AIC) LGDP 1990:01 2009:03\n"
                     "@LSUNIT(MODEL=CRASH,BREAKS=0) LGDP 1959:01 2009:03\n"
                     "@LSUNIT(LAGS=2,MODEL=BREAK,BREAKS=2) LGDP 2000:01 2009:03\n"
                     "@LPUNIT(LAGS=2,BREAK=BOTH,METHOD=GTOS,SIGNIF=0.1) LGDP 2000:01 2009:03\n",
       0, {"Lee-Strazicich LM Unit Root Test, Series LGDP", "Break after 1998:01", "No breaks",
           "Lumsdaine-Papell Unit Root Test, Series LGDP"}},
      {"cointegration test", Macrodata() + "@JOHMLE(DET=RC,LAGS=2) 1959:01 2009:03\n# LC LY\n"
                                           "@EGTEST(DET=TREND,LAGS=4,METHOD=BIC) 1959:01 *\n# LC LY\n"
                                           "@POTEST(DET=TREND,LAGS=4) 1959:01 2009:03\n# LC LY\n"
                                           "@GREGORYHANSEN(DET=TREND,LAGS=4,METHOD=AIC,BREAK=ALL) 1985:01 2009:03\n# LC LY\n",
       0, {"Johansen Cointegration Analysis, 2 variables, 2 lagged differences",
           "Engle-Granger Cointegration Test", "Phillips-Ouliaris Cointegration Test",
           "Gregory-Hansen Cointegration Test with a Break"}},
      {"cointegration estimate",
       Macrodata() + "@JOHMLE(DET=RC,LAGS=2,RANK=1,ECT=ECTEQ) 1959:01 2009:03\n# LC LY\n"
                     "display \"equations\" %rows(ecteq)\n"
                     "@FM(DET=TREND,LAGS=4,ECT=FMEQ) 1959:01 2009:03\n# LC LY\n"
                     "@FM(DET=NONE) 1959:01 2009:03\n# LC LY\n"
                     "@SWDOLS(LAGS=2,RANK=1,ECT=DOLSEQ) 1959:01 2009:03\n# LC LY\n"
                     "display \"equations\" %rows(fmeq) %rows(dolseq)\n",
       0, {"Beta, rank 1", "equations 1", "Fully Modified Least Squares, Bartlett window of 4 lags",
           "Dynamic Least Squares, 2 leads and lags", "equations 1 1"}},
      {"package", Denmark() + "SOURCE '" + zota::TestBinaryDir() + "/share/zota/procedures/kova.src'\n"
                              "@KOVA(LAGS=2,DETTREND=CIDRIFT) 1974:01 1987:03\n# LRM LRY IBO IDE\n",
       0, {"Moduli of the companion roots", "With the trend restricted"}},
      {"correlations", Macrodata() + "CORRELATE(NUMBER=24,QSTATS,DFC=2,PARTIALS=PX) INFL 1959:01 2009:03\n"
                                     "@ACF(NUMBER=24,QSTATS,DFC=2) INFL 1959:01 2009:03\n"
                                     "CROSS(FROM=-4,TO=8,RESULTS=XC,NOCENTER) DGDP INFL 1959:02 2009:03\n"
                                     "@CROSSCORR(NUMBER=8) DGDP INFL 1959:02 2009:03\n",
       0, {"Ljung-Box Q-Statistics", "Cross Correlations of Series DGDP and INFL"}},
  };
  // A case holds several calls, and a refusal in any of them ends its run with a status other than
  // the expected 0.
  for (const auto& c : cases) testing::CheckBatchCase(c);
}

// Each refusal is one numbered message naming the procedure, and the run stops there.
TEST(ProcedurePrograms, BadInputIsRefusedByName) {
  // The fixed seed makes the data the same on each run. y is a random walk and x is y plus noise,
  // so neither is constant, an exact trend or a multiple of the other, and a refusal comes from
  // the fault its case adds.
  const std::string walk = "allocate 40\nseed 5\nset e = %ran(1.0)\nset y = e\naccumulate y\n"
                           "set x = y+%ran(1.0)\n";
  // The sample has 40 entries. With 20 lags, 40-1-20 = 19 observations are left for the 20 lags
  // and 2 deterministic terms, hence the first message. Missing values at the start are treated
  // differently from those inside: dropping entries 1 to 3 leaves 37 values and 36 differences,
  // and that run succeeds, while a gap at entry 20 is refused.
  const std::vector<testing::BatchCase> cases = {
      {"too few", walk + "@dfunit(det=trend,lags=20) y\n", 1,
       {"## DFUNIT: 19 usable observations are too few for 20 lags and 2 deterministic terms"}},
      {"constant", "allocate 40\nset y = 2.0\n@ppunit y\n", 1,
       {"## PPUNIT: the regression is singular"}},
      {"constant kpss", "allocate 40\nset y = 2.0\n@kpss y\n", 1, {"## KPSS: the series Y is constant"}},
      {"NA inside", walk + "set y 20 20 = %na\n@dfunit y\n", 1,
       {"## DFUNIT: the series Y has 1 NA inside the range 1 to 40"}},
      {"NA at the ends is trimmed", walk + "set y 1 3 = %na\n@dfunit(noprint) y\n"
                                           "display \"nobs\" %nobs\n", 0, {"nobs 36"}},
      {"signif", walk + "@dfunit(lags=4,method=gtos,signif=0) y\n", 1,
       {"## DFUNIT: SIGNIF must lie between 0 and 1, not 0"}},
      {"rank", walk + "@johmle(rank=3)\n# y x\n", 1,
       {"## JOHMLE: RANK must lie between 0 and the 2 variables, not 3"}},
      {"empty card", walk + "@egtest\n# \n", 1, {"## EGTEST: the card names no variables"}},
      {"one variable", walk + "@egtest\n# y\n", 1, {"## EGTEST: the card needs the dependent"}},
      {"var order", walk + "@kova(lags=0)\n# y x\n", 1, {"## KOVA: LAGS, the order of the VAR"}},
      {"trend degree", walk + "@spunit(p=5) y\n", 1, {"## SPUNIT: P, the degree of the trend, must lie"}},
      {"breaks", walk + "@lsunit(breaks=3) y\n", 1, {"## LSUNIT: BREAKS must be 0, 1 or 2, not 3"}},
      {"constant lm", "allocate 40\nset y = 2.0\n@lsunit y\n", 1,
       {"## LSUNIT: the series Y is constant or an exact trend"}},
      {"too few for two breaks", walk + "@lpunit(lags=20) y\n", 1,
       {"## LPUNIT: 40 observations are too few for 20 lags and two breaks"}},
      {"too few for a break", walk + "@gregoryhansen(lags=18)\n# y x\n", 1,
       {"## GREGORYHANSEN: 40 observations are too few for 2 variables, 18 lags and a break"}},
      {"dols rank", walk + "@swdols(rank=2)\n# y x\n", 1,
       {"## SWDOLS: RANK must lie between 1 and 1 for 2 variables, not 2"}},
      {"NA inside a card variable", walk + "set x 20 20 = %na\n@fm\n# y x\n", 1,
       {"## FM: the series X has 1 NA inside the range 1 to 40"}},
      {"fm collinear", walk + "set z = 2*x\n@fm\n# z x\n", 1,
       {"## FM: the cointegrating regression fits exactly"}},
      // An exact trend fits exactly: the statistic would be one of rounding noise.
      {"exact trend", "allocate 100\nset y = t\n@dfunit y\n", 1,
       {"## DFUNIT: the regression fits exactly (is Y an exact trend?)"}},
      {"exact quadratic", "allocate 100\nset y = 2*t+0.001*(t-50)**2\n@dfunit(det=trend) y\n", 1,
       {"## DFUNIT: the regression fits exactly"}},
      {"exact trend ers", "allocate 100\nset y = t\n@erstest y\n", 1,
       {"## ERSTEST: the regression of the differences fits exactly (is Y an exact trend?)"}},
      {"exact trend lp", "allocate 100\nset y = t\n@lpunit y\n", 1, {"## LPUNIT: the regression is"}},
      // No value at all: the range searched is named.
      {"all NA", "allocate 100\nset y = %na\n@dfunit y\n", 1,
       {"## DFUNIT: the series Y has no data in the range 1 to 100"}},
      {"all NA in the range", walk + "set y 5 20 = %na\n@erstest y 5 20\n", 1,
       {"## ERSTEST: the series Y has no data in the range 5 to 20"}},
  };
  for (const auto& c : cases) {
    testing::CheckBatchCase(c);
    // The trimmed-ends case is expected to succeed, so a line appended to it would be reached.
    if (c.status == 0) continue;
    // The listing ends at the refusal.
    const testing::BatchOutcome o = testing::RunBatchProgram(c.program + "display \"not reached\"\n");
    // The search includes the line end because the program's own text has a quotation mark after
    // "reached". An echo of the source line in the listing would thus not count as output.
    EXPECT_EQ(o.listing.find("not reached\n"), std::string::npos) << c.what << o.listing;
  }
}

// Runs the program with a command line of the caller's making and returns the listing. The
// listing's name is fixed, so the caller must first write its program as prog.zpf in the folder.
std::string RunWith(const testing::ScratchFolder& folder, const std::string& arguments) {
  // Changing into the folder first lets the arguments name the program without a path and puts the
  // listing and both output files there. The quotes keep paths with spaces in one piece.
  const std::string command = "cd '" + folder.Path() + "' && '" + zota::TestBinaryDir() + "/bin/zotapro' " +
                              arguments + " > run.out 2> run.err";
  // A result of -1 means the command could not be started at all. The program's own exit status is
  // not tested here; callers judge the listing.
  EXPECT_EQ(std::system(command.c_str()) != -1, true);
  return testing::ReadWholeFile(folder.File("prog.lst"));
}

// The search: a procedure of the user's own beside the program wins over the shipped one,
// a procedure library named with -PROC= defines it before the program runs, and a
// procedure found nowhere gives one message.
TEST(ProcedurePrograms, ProcedureSearchOrder) {
  // The series is a random walk from a fixed seed, and the statistic is shown behind "tau" so that
  // the test can tell that the procedure ran and set %cdstat.
  const std::string call = "allocate 50\nseed 2\nset y = %ran(1.0)\naccumulate y\n@dfunit(noprint) y\n"
                           "display \"tau\" %cdstat\n";
  {
    testing::ScratchFolder folder;
    // This procedure has the shipped one's name but merely prints a text, so the listing shows
    // which of the two was called. Each block has its own folder, which keeps this file out of the
    // other searches.
    folder.Write("dfunit.src", "procedure dfunit ser\ntype series ser\ndisplay \"my own\"\nend\n");
    const testing::BatchOutcome o = testing::RunBatchProgram(folder, "allocate 5\nset y = t\n@dfunit y\n");
    EXPECT_EQ(o.status, 0) << o.listing;
    EXPECT_NE(o.listing.find("my own"), std::string::npos) << o.listing;
  }
  {
    testing::ScratchFolder folder;
    folder.Write("prog.zpf", call);
    const std::string listing =
        RunWith(folder, "-PROC=" + zota::TestBinaryDir() + "/share/zota/procedures/dfunit.src -RUN prog.zpf");
    // The minus sign is part of the text looked for: it occurs when a negative statistic was
    // displayed, and not in the source line, where a quotation mark follows "tau".
    EXPECT_NE(listing.find("tau -"), std::string::npos) << listing;
    EXPECT_EQ(listing.find("##"), std::string::npos) << listing;
  }
  {
    testing::ScratchFolder folder;
    // The file is found by its name but defines a different procedure. The message must give both
    // the path read and the procedure wanted, so a user can tell this from a procedure that was
    // not found.
    folder.Write("nosuch.src", "procedure other\nend\n");
    const testing::BatchOutcome o =
        testing::RunBatchProgram(folder, "allocate 5\nset y = t\n@nosuch y\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.listing.find("## " + folder.File("nosuch.src") +
                             " was read for procedure NOSUCH but does not define it"),
              std::string::npos)
        << o.listing;
  }
  {
    const testing::BatchOutcome o = testing::RunBatchProgram("allocate 5\nset y = t\n@nothere y\n");
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.listing.find("## Procedure NOTHERE not found"), std::string::npos) << o.listing;
    size_t messages = 0;
    // The search resumes two characters after a match, so one "##" is counted once. A second
    // message, for instance one caused by going on after the failed call, would raise the count to
    // 2.
    for (size_t at = o.listing.find("##"); at != std::string::npos; at = o.listing.find("##", at + 2))
      ++messages;
    EXPECT_EQ(messages, 1u) << o.listing;
  }
}

}  // namespace
}  // namespace zota
