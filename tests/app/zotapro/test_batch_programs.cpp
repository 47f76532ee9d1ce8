// Small programs run as a user runs them, through "zotapro RUN": each case gives the
// program, the exit status and what its listing (or standard output and error) must and
// must not hold. They were found by trying the interpreter as a newcomer would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using Outcome = testing::BatchOutcome;

// Runs "zotapro RUN <program>" from the folder, the program written at the path given
// (relative to the folder); the listing is read from beside it.
Outcome RunProgram(const testing::ScratchFolder& folder, const std::string& path,
                   const std::string& text) {
  // The helper takes the text before the path. Both are strings, so swapping them would still
  // compile.
  return testing::RunBatchProgram(folder, text, path);
}

// Moves on by one character after a match, so overlapping matches count too: "aa" is found twice
// in "aaa".
size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The program is only pointed to, not copied. A test that builds its text in a std::string must
// keep that string alive until its cases have run.
struct Case {
  const char* what;
  const char* program;
  int status;                       // 0 a clean run, 1 a run that ended on an error
  std::vector<const char*> holds;   // in the listing
  std::vector<const char*> lacks;   // nowhere in the listing
};

// Runs one case in a scratch folder of its own, so no file left by one case can reach the next.
// The checks are EXPECTs: a failed one is reported with the listing and the rest still run.
void Check(const Case& c) {
  SCOPED_TRACE(c.what);
  testing::ScratchFolder folder;
  const Outcome o = RunProgram(folder, "prog.zpf", c.program);
  // A run killed by a signal gives status -1, which matches neither 0 nor 1, so a crash fails the
  // case even when the listing holds the wanted text.
  EXPECT_EQ(o.status, c.status) << o.listing << o.err;
  for (const char* part : c.holds) EXPECT_NE(o.listing.find(part), std::string::npos) << part << "\n" << o.listing;
  for (const char* part : c.lacks) EXPECT_EQ(o.listing.find(part), std::string::npos) << part << "\n" << o.listing;
  // Whatever happened, the run ended by itself and said so in the listing.
  EXPECT_EQ(o.err.find("Sanitizer"), std::string::npos) << o.err;
}

// Programs with nested matrices, a constant-only regressor list and unclosed blocks. Each must
// either give its result or stop with a message and status 1.
TEST(BatchPrograms, CrashesAndLostWork) {
  // The listing echoes each statement and puts its output below, so a text such as "display
  // a\n1.00000\n" ties a value to the statement that printed it. Warnings and errors start with
  // "##", and a case that lacks "##" must run without either. Four bars open a matrix inside a
  // matrix: rr holds the vectors 1,2 and 3 and shows them as two rows, while in q the inner 2,3 is
  // spliced in after 1 to give 1 2 3.
  const Case cases[] = {
      {"inline matrices nested two deep",
       "compute a = ||||1.0||||\ndisplay a\n"
       "compute q = ||1.0, ||2.0,3.0|| ||\ndisplay q\n"
       "declare rect[rect] rr\ncompute rr = ||||1.0,2.0||,||3.0||||\ndisplay rr\n"
       "display %blockglue(||||1.0||,||2.0||||)\n",
       0,
       {"display a\n1.00000\n", "display q\n1.00000 2.00000 3.00000\n",
        "display rr\n1.00000 2.00000\n3.00000\n", "||||)\n1.00000 2.00000\n"},
       {"##"}},
      {"inline matrices nested three deep", "compute z = ||||||1.0||||||\n", 1,
       {"Matrices may not be nested more than two deep"}, {}},
      {"a regressor list naming the constant as a range", "smpl(reg)\n# 0 TO 0\ndisplay \"went on\"\n",
       0, {"went on\n"}, {"##"}},
      {"a block left open at the end", "do i = 1, 3\n display i\n", 1,
       {"its END is missing"}, {}},
      {"an IF left without its statement", "if 1 .eq. 1\n", 1, {"its END is missing"}, {}},
  };
  for (const Case& c : cases) Check(c);
}

// Most of these programs end with status 0, so the exit status alone would not show a wrong
// result; the printed values are what is tested.
TEST(BatchPrograms, ValuesThatWereSilentlyWrong) {
  // Several values can be checked by hand. Weights 1,1 at 2 give 1-exp(-1) = 0.63212, and
  // %identity(3) at 7.814728 is chi-squared with three degrees, hence 0.95. %DO returns its last
  // value and leaves the index there: kk*2 over 1 to 3 shows 6 3 3. %keys gives b before a, the
  // order of storing, not of the alphabet. The last bare @pp follows a call with an option and
  // must show 0 0 again, so options do not carry over. Through %DEREF, 9 += 1 shows as 10, so n is
  // still an integer. Both long names share their first 16 characters, yet each gets its own
  // warning.
  const Case cases[] = {
      {"absent parameters and options read as not given",
       "procedure pp x\n type real x\n option real o\n display \"got\" %defined(x) %defined(o)\nend\n"
       "@pp 1.5\n@pp\n@pp(o=2.0) 3\n@pp\n",
       0, {"@pp 1.5\ngot 1 0\n@pp\ngot 0 0\n@pp(o=2.0) 3\ngot 1 1\n@pp\ngot 0 0\n"}, {}},
      {"critical values of tiny significance levels",
       "display %invchisqr(1e-12,5) %invttest(1e-12,5)\n", 0, {"65.23864 452.53922"}, {}},
      {"quadratic forms of one to three weights",
       "display %qformdpdf(||2.0||,3.0) %qformdpdf(||1.0,1.0||,2.0) %qformpdf(%identity(3),7.814728)\n",
       0, {"0.77933 0.63212 0.95000"}, {"NA"}},
      {"sorting integers, a new %DO index, storing string vectors",
       "declare rect[integer] ri\ncompute ri = ||3,1,2||\ndisplay %sort(ri)\n"
       "display %do(newidx,1,3,newidx)\n"
       "declare hash[real] h\ncompute h(\"b\") = 1\ncompute h(\"a\") = 2\n"
       "compute ks = %keys(h)\ndisplay ks\n",
       0, {"%sort(ri)\n1 2 3\n", "newidx)\n3\n", "display ks\nb a\n"}, {"##"}},
      {"a POINTER kept in a variable is used through %DEREF",
       "declare hash[real] h\ncompute h(\"a\") = 1\ncompute pt = %ptr(h)\ndisplay %deref(pt)\n"
       "compute x = 5.0\ncompute px = %ptr(x)\ndisplay \"x\" %deref(px) %deref(px)+1\n"
       "declare vector v(2)\ncompute v = ||3.0,4.0||\ncompute pv = %ptr(v)\ndisplay \"v\" %deref(pv)\n",
       0, {"%deref(pt)\n\"a\" => 1.00000\n", "x 5.00000 6.00000\n", "v 3.00000 4.00000\n"},
       {"##"}},
      {"a new %DO index used inside a nested call, at top level and in a procedure",
       "display %do(jj,1,3,sqrt(jj))\ndisplay %do(kk,1,3,kk*2) jj kk\n"
       "procedure pp\n display \"in\" %do(qq,1,4,sqrt(float(qq)))\nend\n@pp\n",
       0, {"sqrt(jj))\n1.73205\n", "jj kk\n6 3 3\n", "in 2.00000\n"}, {"##"}},
      {"assigning through %DEREF stores into what the pointer points at",
       "compute x = 5.0\ncompute px = %ptr(x)\ncompute %deref(px) = 7.0\ndisplay \"x\" x\n"
       "compute n = 2\ncompute pn = %ptr(n)\ncompute %deref(pn) = 9\ncompute %deref(pn) += 1\n"
       "display \"n\" n\n"
       "declare vector v(2)\ncompute v = ||3.0,4.0||\ncompute pv = %ptr(v)\n"
       "compute %deref(pv)(2) = 1.0\ndisplay \"v\" v\ncompute %deref(pv) = ||8.0,9.0||\n"
       "display \"w\" v\n",
       0, {"x 7.00000\n", "n 10\n", "v 3.00000 1.00000\n", "w 8.00000 9.00000\n"}, {"##"}},
      {"a computed value from %DEREF is not a variable",
       "compute x = 5.0\ncompute px = %ptr(x)\ncompute %deref(px)+1 = 3.0\ndisplay \"not reached\"\n",
       1, {"The left side of an assignment must be a variable"}, {"not reached\n"}},
      {"release empties arrays, hashes and lists",
       "declare hash[real] h\ncompute h(\"a\") = 1\ndeclare list[real] l\ncompute l = l + 1.0\n"
       "declare vector v(3)\ncompute v = ||1.0,2.0,3.0||\nrelease h v l\n"
       "display \"sizes\" %size(v) %rows(v) %cols(v) %size(l)\ndisplay h\n",
       0, {"sizes 0 0 0 0\ndisplay h\n"}, {"\"a\" =>"}},
      {"DISPLAY(STO=) keeps an array's rows",
       "declare rect r(2,2)\ncompute r = ||1.0,2.0|3.0,4.0||\ndeclare string s\n"
       "display(sto=s) \"r is\" r\ndisplay s\n",
       0, {"display s\nr is\n1.00000 2.00000\n3.00000 4.00000\n"}, {}},
      {"DISPLAY to a unit that is not open", "display(uni=nosuchunit) \"lost\"\n", 0,
       {"## No unit named nosuchunit"}, {}},
      {"a name cut to 16 characters is told once",
       "compute LONGNAME_ABCDEFGHIJ = 1\ncompute LONGNAME_ABCDEFGXYZ = 2\n"
       "display LONGNAME_ABCDEFGHIJ\n",
       0, {"LONGNAME_ABCDEFGHIJ is longer than 16 characters; it is read as LONGNAME_ABCDEFG",
           "LONGNAME_ABCDEFGXYZ is longer"}, {}},
      {"two clock seeds in one second",
       "seed 0\ncompute x1 = %uniform(0,1)\nseed\ncompute x2 = %uniform(0,1)\n"
       "display \"differ\" x1<>x2\n",
       0, {"differ 1.00000"}, {}},
  };
  // A "##" line does not imply a failed run: the unit that is not open and the names cut short
  // both warn and still end with status 0.
  for (const Case& c : cases) Check(c);
}

// The name is used three times, once in COMPUTE and twice in DISPLAY, and must be reported once.
// Check can only tell whether a text is present, so this test counts.
TEST(BatchPrograms, ANameCutIsToldOncePerName) {
  testing::ScratchFolder folder;
  const Outcome o = RunProgram(folder, "prog.zpf",
                               "compute LONGNAME_ABCDEFGHIJ = 1\ndisplay LONGNAME_ABCDEFGHIJ\n"
                               "display LONGNAME_ABCDEFGHIJ\n");
  EXPECT_EQ(Count(o.listing, "is longer than 16 characters"), 1u) << o.listing;
}

// Arithmetic on lists and complex matrices, and small built-ins, compared with results worked out
// from their definitions.
TEST(BatchPrograms, OperatorsAndBuiltins) {
  // List minus removes the first match only: 1 2 3 2 less 2 leaves 1 3 2. Minus a list takes away
  // one match for each element, so l + l less l is l again. In cm*cm the first element is
  // (1+i)(1+i) + i*2 = 4i. %qformd weights the squares of its second argument by the first: 1*9 +
  // 2*16 = 41. %zlag(1,0.5) is exp(-0.5i), that is 0.87758 - 0.47943i. %patchmat fills the missing
  // second element from its other argument, giving 6.
  const Case cases[] = {
      {"LIST operators and stores",
       "declare list[real] l\ncompute l = l + 1.0\ncompute l = l + ||2.0,3.0,2.0||\n"
       "display \"l\" l\ncompute l = l - 2.0\ndisplay \"l\" l\n"
       "declare list[real] m\ncompute m = l + l\ndisplay \"m\" m\ncompute m = m - l\n"
       "display \"m\" m\ncompute m = m - ||1.0||\ndisplay \"m\" m\n"
       "declare vector v\ncompute v = l\ndisplay \"v\" v\ncompute l = ||7.0,8.0||\n"
       "display \"l\" l\n",
       0,
       {"l 1.00000 2.00000 3.00000 2.00000\n", "l 1.00000 3.00000 2.00000\n",
        "m 1.00000 3.00000 2.00000 1.00000 3.00000 2.00000\n", "m 1.00000 3.00000 2.00000\n",
        "m 3.00000 2.00000\n", "v 1.00000 3.00000 2.00000\n", "l 7.00000 8.00000\n"},
       {"##"}},
      {"COMPLEX matrix arithmetic",
       "declare rect[complex] cm(2,2)\n"
       "compute cm = ||%cmplx(1,1),%cmplx(0,1)|%cmplx(2,0),%cmplx(0,0)||\n"
       "display cm+cm\ndisplay %cmplx(0,1)*cm\ndisplay cm*cm\ndisplay cm-cm\n"
       "display cm/%cmplx(0,1)\n",
       0,
       {"cm+cm\n(    2.00000,    2.00000) (    0.00000,    2.00000)\n"
        "(    4.00000,    0.00000) (    0.00000,    0.00000)\n",
        "*cm\n(   -1.00000,    1.00000) (   -1.00000,    0.00000)\n",
        "cm*cm\n(    0.00000,    4.00000) (   -1.00000,    1.00000)\n"
        "(    2.00000,    2.00000) (    0.00000,    2.00000)\n",
        "cm-cm\n(    0.00000,    0.00000) (    0.00000,    0.00000)\n",
        "%cmplx(0,1)\n(    1.00000,   -1.00000) (    1.00000,    0.00000)\n"
        "(    0.00000,   -2.00000) (    0.00000,    0.00000)\n"},
       {"##"}},
      {"built-ins of the usual meaning",
       "display %plus(-2.0) %minus(-2.0) %plus(3.0) %bin(2.5,||1.0,2.0,3.0||) %zlag(1,0.5)\n"
       "display %qformd(||1.0,2.0||,||3.0,4.0||) %size(%selseries())\n"
       "display %patchzero(||1.0,%na||)\ndisplay %patchmat(||1.0,%na||,||5.0,6.0||)\n",
       0,
       {"0.00000 -2.00000 3.00000 2 (    0.87758,   -0.47943)\n", "41.00000 0\n",
        "1.00000 0.00000\n", "1.00000 6.00000\n"},
       {"##"}},
  };
  for (const Case& c : cases) Check(c);
}

// Covers where output lands in relation to the echoed statements, and what dialogs do when nobody
// is there to answer them.
TEST(BatchPrograms, ListingOrderAndDialogs) {
  // With a width of 20, two ten-letter items and a space need 21, so each goes on its own line,
  // below the whole statement. The text "to screen\n" cannot match the echo, where a quote stands
  // before the line end; it would match only output sent to the wrong place. The newline that
  // opens each dialog text rules out the echo in the same way. A yes/no/cancel box takes Yes in
  // batch and stores 1 in its status variable.
  const Case cases[] = {
      {"a wrapped DISPLAY comes after its statement",
       "DISPLAY(WID=20) \"aaaaaaaaaa\" \"bbbbbbbbbb\" \"cccccccccc\"\ndisplay \"next\"\n", 0,
       {"DISPLAY(WID=20) \"aaaaaaaaaa\" \"bbbbbbbbbb\" \"cccccccccc\"\naaaaaaaaaa\nbbbbbbbbbb\n"
        "cccccccccc\ndisplay \"next\"\nnext\n"},
       {}},
      {"the echo stays in the listing after DISPLAY(UNI=SCREEN)",
       "display(uni=screen) \"to screen\"\ndisplay \"after\"\n", 0,
       {"display(uni=screen) \"to screen\"\ndisplay \"after\"\nafter\n"}, {"to screen\n"}},
      {"a warning comes after its statement",
       "compute LONGNAME_ABCDEFGHIJ = 1\n", 0,
       {"compute LONGNAME_ABCDEFGHIJ = 1\n## The name"}, {}},
      {"dialogs write to the listing in batch",
       "messagebox \"hello there\"\nmessagebox(style=ync,status=ans) \"Save it?\"\ndisplay ans\n"
       "infobox \"working hard\"\ncntrl(pause) \"paused here\"\n",
       0,
       {"\nhello there\n", "\nSave it?\n[answer taken: Yes]\ndisplay ans\n1\n", "\nworking hard\n",
        "\npaused here\n"},
       {}},
  };
  for (const Case& c : cases) Check(c);
}

// An error must name the thing at fault as the user knows it: the procedure, the subscripts with
// the array's dimensions, or the picture as typed. Texts in the lacks list are messages that would
// mislead here, such as "null address" for a subscript out of range.
TEST(BatchPrograms, MessagesAUserCanActOn) {
  const Case cases[] = {
      {"a FUNCTION calling itself",
       "function f n\n type real n\n compute f = f(n-1)\nend\n", 1,
       {"F is already running: a procedure or function cannot call itself"},
       {"An operator is missing"}},
      {"a store outside an array", "declare vector v(3)\ncompute v(5) = 1\n", 1,
       {"V(5) is outside the array, whose dimensions are 3"}, {"null address"}},
      {"a store outside a rectangular array", "declare rect r(2,3)\ncompute r(3,1) = 1\n", 1,
       {"R(3,1) is outside the array, whose dimensions are 2x3"}, {}},
      {"a picture that is not one", "display ** 1.5\n", 1, {"Invalid picture **"}, {}},
      {"another picture that is not one", "display ##* 1.5\n", 1, {"Invalid picture ##*"}, {}},
      {"a list of strings takes a string",
       "declare list[string] ls\ncompute ls = ls + \"a\"\ncompute ls = ls + \"b\"\n"
       "compute ls = ls - \"a\"\ndisplay \"ls\" ls\n",
       0, {"ls b\n"}, {"##"}},
  };
  for (const Case& c : cases) Check(c);
}

// Why an operand did not fit is a numbered message of its own, before the stop on it.
TEST(BatchPrograms, OperandMismatchesAreMessageLines) {
  // Each case wants two messages: first the particular reason, with the operand types, then the
  // general stop. The types come from the literals, so "a"*2 is STRING * INTEGER. Candidates for a
  // function go on lines of their own, indented by two spaces, which is why "Possibilities are
  // COS" on one line must not appear.
  const Case cases[] = {
      {"an operator with one operand", "display -\"a\"\n", 1,
       {"## Can't Apply - to STRING\n", "## No operator or function matches these arguments"},
       {}},
      {"an operator with two operands", "display \"a\"*2\n", 1,
       {"## Can't Interpret STRING * INTEGER\n",
        "## No operator or function matches these arguments"},
       {}},
      {"a subscript count", "declare vector v(3)\ndisplay v(1,2)\n", 1,
       {"\n## Subscripting Error. Had Array Reference with (INTEGER,INTEGER). Needed (INTEGER)\n",
        "## No operator or function matches these arguments"},
       {}},
      {"a function's arguments", "display cos(1,2)\n", 1,
       {"## Can't Find Match for COS(INTEGER,INTEGER). Possibilities are\n  COS(REAL)\n",
        "## No operator or function matches these arguments"},
       {"Possibilities are COS"}},
  };
  for (const Case& c : cases) Check(c);
}

// Searching for the message would pass even if it came twice, so its occurrences are counted. The
// exit status is not tested here.
TEST(BatchPrograms, AMissingSourceFileIsToldOnce) {
  testing::ScratchFolder folder;
  const Outcome o = RunProgram(folder, "prog.zpf", "source nosuchfile.zpf\ndisplay \"after\"\n");
  EXPECT_EQ(Count(o.listing, "Could not open file"), 1u) << o.listing;
  EXPECT_NE(o.listing.find("nosuchfile.zpf"), std::string::npos);
}

// Tests on the last regression after LINREG, as car::linearHypothesis gives them
// (tests/estimators/least_squares/restrictions_reference.R), and their refusals.
TEST(BatchPrograms, TestsOnTheLastRegression) {
  // Opens each program of this test. Ten entries and three coefficients leave 7 residual degrees
  // of freedom, the second number in the F(2,7) and F(1,7) below. NOPRINT keeps the fit's own
  // report out of the listing.
  const char* fit =
      "allocate 10\ncompute v2 = ||3.1,1.2,4.5,2.2,5.9,4.1,7.7,6.0,9.8,7.4||\n"
      "compute vy = ||2.3,3.1,5.2,4.8,7.9,6.5,9.8,9.1,12.5,11.0||\n"
      "set x1 = t\nset x2 = v2(t)\nset y = vy(t)\nlinreg(noprint) y\n# constant x1 x2\n";
  // The statements run in order on one fit: exclude x1 and x2, test coefficient 2 against 1, then
  // restrict coefficients 2 and 3 to sum to 1. A weight card holds one weight per coefficient and
  // then the right-hand side. CREATE makes the restricted fit the current one, so %rss and %ndf
  // describe it; the robust LINREG then fits again before the last EXCLUDE.
  const std::string tests = std::string(fit) +
      "exclude\n# x1 x2\ntest\n# 2\n# 1.0\nrestrict(create) 1 rr cc\n# 2 3\n# 1.0 1.0 1.0\n"
      "display %rss %ndf %seesq\nlinreg(robust,noprint) y\n# constant x1 x2\n"
      "exclude\n# x1 x2\ncdf normal 1.96\n";
  // Two coefficients need three numbers, two weights and the right-hand side; the card gives two.
  const std::string shortCard = std::string(fit) + "restrict 1\n# 2 3\n# 1.0 1.0\n";
  // x1 is in the fit but its first lag is not, so the lag must count as a different regressor.
  const std::string notThere = std::string(fit) + "exclude\n# x1{1}\n";
  // x3 = x1 + x2 is dropped from the fit: it has no variance and leaves the test's rank.
  const std::string collinear = std::string(fit) +
      "set x3 = x1+x2\nlinreg(noprint) y\n# constant x1 x2 x3\nexclude\n# x1 x3\n";
  // The figures agree with each other: -3.7768 squared is 14.2642, and 552.537 over 2 is 276.27.
  // One restriction raises the degrees of freedom from 7 to 8, and 5.36501 / 8 = 0.67063. In the
  // collinear case one of the two exclusions falls away, leaving F(1,7) and a warning with status
  // 0. Refused tests must not print "Significance", so no statistic may follow the error.
  const Case cases[] = {
      {"F and chi-squared tests and the restricted fit", tests.c_str(), 0,
       {"F(2,7)=       202.19 with Significance Level 0.00000064\n",
        "t(7)=    -3.7768 or F(1,7)=    14.2642 with Significance Level 0.00692116\n",
        "t(7)=   -3.75892 or F(1,7)=    14.1295 with Significance Level 0.00708486\n",
        "Linear Model - Zezorotion by Restricted Regression",
        "display %rss %ndf %seesq\n5.36501 8 0.67063\n",
        "Chi-Squared(2)=       552.537 or F(2,*)=       276.27 with Significance Level 0.00000000\n",
        "Normal Statistic =        1.96 with Significance Level 0.04999579\n"},
       {"##"}},
      {"excluding a dropped regressor", collinear.c_str(), 0,
       {"## Restrictions are not independent: the test uses 1 of 2 degrees of freedom\n"
        "F(1,7)=        39.36 with Significance Level 0.00041453\n"},
       {}},
      {"a weight card shorter than its numbers", shortCard.c_str(), 1,
       {"## Expected 3 values, found 2"}, {"Significance"}},
      {"a regressor the fit does not have", notThere.c_str(), 1,
       {"## X1{1} is not in the regression"}, {"Significance"}},
      {"no regression to test", "test(all,zeros)\n", 1, {"## No regression to use"}, {}},
  };
  for (const Case& c : cases) Check(c);
}

// Recursive least squares, AR(1) errors and quantile regression from a program; a rho
// iteration that cannot settle ends with a warning, not a hang; RREG without a dependent
// variable is refused by number.
TEST(BatchPrograms, RecursiveAndAr1Fits) {
  // Twelve entries with a trend as regressor; each program below adds its own estimation to them.
  const char* data =
      "allocate 12\ncompute vy = ||2.3,3.1,5.2,4.8,7.9,6.5,9.8,9.1,12.5,11.0,13.2,12.1||\n"
      "set x1 = t\nset y = vy(t)\n";
  const std::string fits = std::string(data) +
      "rls(csq=cq) y / rr\n# constant x1\nar1(met=pw) y\n# constant x1\n";
  // The range 1 2 leaves two entries and a constant, too little to estimate rho. The run must warn
  // and end with status 0, which also shows that the iteration stops.
  const std::string stuck = std::string(data) + "ar1(met=max,noprint) y 1 2\n# constant\n";
  // The quantile asked for must come back in the report's title, as Quantile(0.25).
  const std::string quantile = std::string(data) + "rreg(met=qua,qua=0.25) y\n# constant x1\n";
  // Only the dependent variable is left out. The regressor card is still there, so the refusal can
  // come from nothing else.
  const std::string noDependent = std::string(data) + "rreg\n# constant x1\n";
  // Only headings and messages are compared, not estimates, so these cases show that each method
  // is reached from a program and reports under its own name. The refused RREG must stop before
  // any "Function Value" is printed.
  const Case cases[] = {
      {"RLS and AR1 reports", fits.c_str(), 0,
       {"Linear Regression - Zezorotion by Recursive Least Squares",
        "Regression with AR1 - Zezorotion by Prais-Winsten", "RHO"},
       {"##"}},
      {"a likelihood iteration with nothing to go on", stuck.c_str(), 0,
       {"## RHO became NA at iteration 1"}, {}},
      {"a quantile regression", quantile.c_str(), 0,
       {"Linear Model - Zezorotion by Quantile(0.25) Regression", "Convergence in",
        "Function Value"},
       {"##"}},
      {"a quantile regression without a dependent variable", noDependent.c_str(), 1,
       {"## RREG: missing dependent variable"}, {"Function Value"}},
  };
  for (const Case& c : cases) Check(c);
}

// Binary and discrete-choice fits end to end, and a constant outcome refused by number.
TEST(BatchPrograms, DiscreteChoiceFits) {
  // The zeros and ones overlap along x: entry 3 is a one and entry 9 a zero. No cut in x separates
  // them, so the probit and logit estimates are finite.
  const char* data =
      "allocate 10\ncompute vy = ||0,0,1,0,1,0,1,1,0,1||\nset x = t\nset y = vy(t)\n";
  // The count model turns the roles round: x, which runs from 1 to 10, is the dependent variable
  // and the binary y the regressor. LGT is run with NOPRINT, so it adds no report and is tested
  // only by the status and the absence of "##".
  const std::string fits = std::string(data) +
      "prb y\n# constant x\nlgt(noprint) y\n# constant x\nddv(typ=cou) x\n# constant y\n";
  // An outcome that is 1 at each entry gives a probit nothing to tell apart. It must be refused by
  // the name of the series, before any table.
  const std::string constant = std::string(data) + "set one = 1\nprb one\n# constant x\n";
  const Case cases[] = {
      {"probit, logit and Poisson fits", fits.c_str(), 0,
       {"Probit - Zezorotion by Newton-Raphson", "Cases Correct", "Convergence in",
        "Poisson Regression - Zezorotion by Newton-Raphson", "LR Test (1)"},
       {"##"}},
      {"a constant outcome", constant.c_str(), 1, {"## ONE is NonZero for every entry"},
       {"Cases Correct"}},
  };
  for (const Case& c : cases) Check(c);
}

// A program named by a path relative to the working folder is found there.
TEST(BatchPrograms, ProgramPathsAreFoundFromTheWorkingFolder) {
  testing::ScratchFolder folder;
  // The program lies one folder down while the run starts in the scratch folder itself. Its
  // listing is expected beside it, at sub/prog.lst.
  const Outcome o = RunProgram(folder, "sub/prog.zpf", "display \"ran\"\n");
  EXPECT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.listing.find("ran\n"), std::string::npos) << o.listing;
  // The command is built here because RunProgram would write the file, and this one must not
  // exist. The sub folder is there from the first run, so only the file is absent.
  const std::string command = "cd '" + folder.Path() + "' && '" + zota::TestBinaryDir() +
                              "/bin/zotapro' RUN sub/missing.zpf 2> missing.err";
  const int raw = std::system(command.c_str());
  // Both halves matter: the run must exit by itself, not by a signal, and with a status other than
  // 0.
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) != 0);
  const std::string err = testing::ReadWholeFile(folder.File("missing.err"));
  // Standard error must give the path as it was typed and the system's reason.
  EXPECT_NE(err.find("sub/missing.zpf"), std::string::npos) << err;
  EXPECT_NE(err.find("No such file"), std::string::npos) << err;
}

}  // namespace
}  // namespace zota
