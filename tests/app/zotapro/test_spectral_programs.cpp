// The complex-series instructions in programs run through "zotapro RUN": transforms against
// R's fft, the sunspot periodogram and its Daniell smoothing against spec.pgram, tapers,
// windows, masks, responses, the entry-wise arithmetic and the conversions. Reference
// values: reference/spectral_reference.R (its output beside it).
#include <gtest/gtest.h>

#include <string>

#include "batch_run_support.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using Case = testing::BatchCase;

// Built during static initialisation, since it calls TestDataDir() to get the path. It ends in a
// newline, so a test can append further instructions directly. The range 1 to 289 read here has to
// agree with the 289 used for the workspace length, the scale and the bandwidth in the sunspot
// test.
const std::string kSunspots = "OPEN DATA \"" + zota::TestDataDir() + "/timeseries/sunspot_year.csv\"\n"
                              "DATA(FORMAT=CSV,ORG=COLUMNS) 1 289 SUNSPOT\n";

// y(t) = sin(t) + t/7 over 1..n into complex series 1 of a workspace of two.
std::string Transformed(int n) {
  // The same length serves the workspace, the data range and the range handed to RTOC, so the
  // input fills the series exactly and no zero padding enters the transform.
  const std::string len = std::to_string(n);
  // The lines starting with # name the source series and the complex series it goes to. Series 1
  // keeps the input and series 2 gets the transform, so callers can look at %Z(k,2) and still have
  // the input to compare with after an inverse transform.
  return "FREQUENCY 2 " + len + "\nSET Y 1 " + len + " = SIN(T)+T/7.0\nRTOC 1 " + len +
         "\n# Y\n# 1\nFFT 1 / 2\n";
}

// The first index of %Z is the entry and the second the series, with frequency k in entry k + 1.
// The short lengths can be checked by hand: for n = 2 the data are 0.98433 and 1.19501, whose sum
// 2.17934 and difference -0.21068 are the two ordinates. At n = 31, entries 2 and 31 hold
// frequencies 1 and 30 and so form a conjugate pair.
TEST(SpectralPrograms, TransformsMatchRAndInvertInPlace) {
  // Each case gives a label, a program, the exit status and pieces of expected listing. At length
  // 1024 the ordinates are displayed before IFT overwrites series 2, and CSUB then leaves the
  // round-trip error there. In the last case 1, 2, 3, 4 transform to 10, -2+2i, -2, -2-2i at
  // entries 6 to 9; CUNIT had defined just 1 to 2, so the printed labels 2 and 9 show the widened
  // range.
  const Case cases[] = {
      {"length 1", Transformed(1) + "DISPLAY \"F\" %Z(1,2)\n", 0, {"F (    0.98433,    0.00000)"}},
      {"length 2", Transformed(2) + "DISPLAY \"F\" %Z(1,2) %Z(2,2)\n", 0,
       {"F (    2.17934,    0.00000) (   -0.21068,    0.00000)"}},
      {"a prime length, X(n - k) = conj X(k)", Transformed(31) + "DISPLAY \"F\" %Z(1,2) %Z(2,2) %Z(31,2)\n",
       0, {"F (   70.73316,    0.00000) (   -2.35081,   21.84131) (   -2.35081,  -21.84131)"}},
      {"length 289", Transformed(289) + "DISPLAY \"F\" %Z(1,2) %Z(2,2)\n", 0,
       {"F ( 5986.41563,    0.00000) (  -20.65581, 1898.89412)"}},
      {"length 1024, and IFT back in place", Transformed(1024) +
       "DISPLAY \"F\" %Z(1,2) %Z(2,2)\nIFT 2 / 2\nCSUB 2 1 / 2\nCXTR(PAR=ABS,NOPRINT) 2\n"
       "DISPLAY \"ROUNDTRIP\" %MAXIMUM<1.0E-9\n",
       0, {"F (74971.36088,    0.00000) (  -73.21055,23840.79064)", "ROUNDTRIP 1.00000"}},
      {"WID=3 writes the first three ordinates only; a width past the range stops at it",
       Transformed(31) + "CZEROS 2\nFFT(WID=3) 1 / 2\nDISPLAY \"W\" %Z(3,2) %Z(4,2)\n"
       "FFT(WID=100) 1 / 2\nDISPLAY \"C\" %Z(31,2)\n",
       0, {"W (   -2.39585,   10.92587) (    0.00000,    0.00000)", "C (   -2.35081,  -21.84131)"}},
      {"a new start shifts the target and widens its defined range",
       "FREQUENCY 2 10\nSET Y 1 4 = T\nRTOC(NOPAD) 1 4\n# Y\n# 1\nCUNIT 2 1 2\nFFT 1 1 4 2 6\n"
       "DISPLAY \"S\" %Z(5,2) %Z(6,2) %Z(9,2)\nCPRINT / 2\n",
       0, {"S (    0.00000,    0.00000) (   10.00000,    0.00000) (   -2.00000,   -2.00000)",
           "          2   ", "          9   "}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

// y(t) = mod(7919 (t - 1) + 13, 1009) / 1009 - 0.5 transformed at lengths where a twiddle
// recurrence run over a whole pass lost digits (the round trip of 10^6 + 3 values was off by
// 4e-6): FFT at two ordinates against numpy and the round trip through IFT, each within
// 1e-13 of the largest magnitude (reference/time_series_trust_reference.py).
TEST(SpectralPrograms, LongTransformsKeepTheirDigits) {
  // The numbers are held as text because they are pasted into the program. Passing them through
  // std::to_string as doubles would keep six decimals, far too few for a limit of 1e-13.
  struct Length {
    const char* n;
    // Divides the summed error, which makes the limit relative. For n = 7 the largest ordinate is
    // entry 2 itself: the root of 0.46928^2 + 1.10206^2 is 1.19781.
    const char* peak;
    // Uses integer division: 7/3 = 2 gives entry 3, and 1000003/3 = 333334 gives entry 333335.
    // Nothing derives it from n, so a new row must supply it along with its reference values.
    const char* third;  // entry n/3 + 1
    // Real part first, then imaginary part, of entry 2, which is frequency 1.
    const char* at2[2];
    // The same pair at the entry named by third, which is entry 3 just for n = 7.
    const char* at3[2];
  };
  // The lengths are a small prime, the power of two 2^16, the prime right after it and a prime
  // above a million, so both lengths that split into factors of two and lengths that do not split
  // at all are run.
  const Length lengths[] = {
      {"7", "1.197812079482637", "3", {"-0.46927651139742327", "-1.1020586797467653"},
       {"-0.46927651139742321", "-0.42323785901538868"}},
      {"65536", "7533.9817771069866", "21846", {"0.091192968384446238", "-0.0013146940235900795"},
       {"-1.7241715257984411", "2.1547014989827775"}},
      {"65537", "9150.0675575853147", "21846", {"0.034701171067955602", "-0.0012947194269000576"},
       {"-0.13487827903205998", "-0.49736617790593324"}},
      {"1000003", "141701.90403762145", "333335", {"-0.4767097509924309", "1.992634814575268e-06"},
       {"-2.1314923378606849", "0.6533799551232875"}},
  };
  for (const Length& l : lengths) {
    const std::string n = l.n;
    // Adds the absolute errors of both parts at both ordinates. That sum is at least as large as
    // either complex error, so one comparison covers all four numbers. The parentheses round each
    // reference value matter because many are negative: the text becomes X-(-0.469...) and not
    // X--0.469....
    const std::string gap = std::string("ABS(%REAL(%Z(2,2))-(") + l.at2[0] + "))+ABS(%IMAG(%Z(2,2))-(" + l.at2[1] +
                            "))+ABS(%REAL(%Z(" + l.third + ",2))-(" + l.at3[0] + "))+ABS(%IMAG(%Z(" + l.third +
                            ",2))-(" + l.at3[1] + "))";
    // Series 1 keeps the data, series 2 the transform and series 3 the round trip, from which the
    // data are then subtracted. The data lie between -0.5 and 0.5, so the limit 0.5E-13 on the way
    // back is 1e-13 of their amplitude. At the longest length (T-1)*7919 reaches about 7.9E9, past
    // a 32-bit integer but exact in a double. A comparison that holds displays as 1.00000.
    const Case c = {l.n,
                    "FREQUENCY 3 " + n + "\nSET Y 1 " + n + " = %MOD((T-1)*7919+13,1009)/1009.0-0.5\nRTOC 1 " + n +
                        "\n# Y\n# 1\nFFT 1 / 2\nCOMPUTE F=(" + gap + ")/" + l.peak +
                        "\nIFT 2 / 3\nCSUB 3 1 / 3\nCXTR(PAR=ABS,NOPRINT) 3\n"
                        "DISPLAY \"FORWARD\" F<1.0E-13 \"BACK\" %MAXIMUM<0.5E-13\n",
                    0,
                    {"FORWARD 1.00000 BACK 1.00000"}};
    testing::CheckBatchCase(c);
  }
}

// Cases that end on a message expect status 1, and what was displayed before the message is still
// looked for in the listing.
TEST(SpectralPrograms, WorkspaceLifecycleAndRefusals) {
  // FREQUENCY 1 gives no length and the program has set no default range, hence the length 0 in
  // its message. After CCLEAR the entries read as zeros, which alone would not show that the
  // series is undefined; the closing FFT 1 does, by failing with a range that starts at 0. In the
  // last case CUNIT writes up to entry 40 of a series of length 4, and the next FREQUENCY must
  // still give 6 rows.
  const Case cases[] = {
      {"no series at all, and the length is the default end",
       "FREQUENCY 0 5\nDISPLAY \"R\" %ROWS(%Z)\n", 0, {"R 0"}},
      {"a refused FREQUENCY leaves the old series usable",
       "FREQUENCY 1 4\nCUNIT 1\nFREQUENCY 1\nDISPLAY %Z(2,1)\n", 1, {"length is 0 but must be >0"}},
      {"a negative number of series",
       "FREQUENCY 1 4\nCUNIT 1\nFREQUENCY -1 3\n", 1, {"number is -1 but must be >=0"}},
      {"a transform of a series with nothing defined", "FREQUENCY 1 4\nFFT 1\n", 1,
       {"Writing entries 0 to"}},
      {"complex instructions before any FREQUENCY", "CCLEAR\n", 1, {"use FREQUENCY first"}},
      {"CCLEAR clears the listed series only, then all",
       "FREQUENCY 3 4\nCUNIT 1\nCUNIT 2\nCUNIT 3\nCCLEAR 2\nDISPLAY \"A\" %Z(1,1) %Z(1,2)\n"
       "CCLEAR\nDISPLAY \"B\" %Z(1,1) %Z(1,3)\nFFT 1\n",
       1, {"A (    1.00000,    0.00000) (    0.00000,    0.00000)",
           "B (    0.00000,    0.00000) (    0.00000,    0.00000)", "Writing entries 0 to"}},
      {"a new FREQUENCY discards series that grew out of the block",
       "FREQUENCY 2 4\nCUNIT 1 1 40\nFREQUENCY 2 6\nCUNIT 1\nDISPLAY \"R\" %ROWS(%Z) %Z(6,1)\n", 0,
       {"R 6 (    1.00000,    0.00000)"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

// Runs the whole chain in one program because each step feeds the next: the mean must go before
// the taper, the taper before the transform, and the periodogram must exist before it is smoothed.
TEST(SpectralPrograms, SunspotPeriodogramTaperAndDaniellWindow) {
  // STATISTICS is run for %MEAN, which the next SET subtracts. CMULT of series 1 with itself
  // multiplies by the conjugate, so series 2 holds squared magnitudes over 289 and its imaginary
  // part is 0. Both WINDOW calls read series 2 and write series 3, so the second does not smooth
  // an already smoothed result.
  const std::string program =
      kSunspots +
      "STATISTICS(NOPRINT) SUNSPOT\nSET X = SUNSPOT - %MEAN\nFREQUENCY 4 289\nRTOC\n# X\n# 1\n"
      "TAPER(TYPE=COS,FRA=0.1) 1\nDISPLAY \"TAPER\" %KAPPA %SCALETAP\nFFT 1\n"
      "CMULT(SCALE=1.0/289) 1 1 / 2\n"
      "DISPLAY \"PGRAM\" %REAL(%Z(2,2)) %REAL(%Z(6,2)) %REAL(%Z(12,2)) %REAL(%Z(29,2)) %REAL(%Z(145,2))\n"
      "DISPLAY \"IMAG\" %IMAG(%Z(6,2))\n"
      "WINDOW(WIDTH=5) 2 / 3\n"
      "DISPLAY \"DANIELL\" %REAL(%Z(4,3)) %REAL(%Z(12,3)) %REAL(%Z(29,3)) %REAL(%Z(145,3)) %EDF %EBW\n"
      "WINDOW(WIDTH=4) 2 / 3\nDISPLAY \"W4\" %EDF %EBW-5*%PI/289\n";
  // The cosine taper acts on 28 entries at each end, and 255 is the sum of the squared weights.
  // Five equal weights give %EDF 5 and a bandwidth of 2.5 steps of 2*pi/289, that is 5*pi/289 =
  // 0.05435. WIDTH=4 is expected to give these same two numbers: an even width counts as the next
  // odd one.
  testing::CheckBatchCase({"R's spec.pgram on the demeaned, cosine-tapered sunspots", program, 0,
                           {"TAPER 1.11232 255.00000",
                            "PGRAM 3313.36183 8588.17401 696.74687 4186.48392 8.90012",
                            "IMAG 0.00000",
                            "DANIELL 6532.72483 687.06035 19383.15341 37.97686 5.00000 0.05435",
                            "W4 5.00000 0.00000"}});
}

// x = 100, 1, 2, 3, 4, 5 at positions 0..5.
const std::string kSmallSpectrum =
    "FREQUENCY 3 6\nSET X 1 6 = %IF(T==1,100,T-1)\nRTOC\n# X\n# 1\n";

// Weights are rescaled to sum to 1 over the entries in use. With width 3, entry 1 has neighbours 5
// and 1 round the circle: without a mask its own 100 is left out, giving (5+1)/2 = 3, and with a
// mask of ones it is (5+100+1)/3 = 35.33333.
TEST(SpectralPrograms, WindowShapesMasksAndWidths) {
  // %EDF is the squared sum of the weights over the sum of their squares: the tent 0.5, 1, 0.5
  // gives 4/1.5 = 2.66667, and the quadratic 0.75, 1, 0.75 gives 6.25/2.125 = 2.94118. FORM lists
  // one side from the centre outwards, so width 5 needs 3 values, and 8 values make a width of 15.
  // Over 6 entries that wraps twice with 3 left over: (2*115 + 100+1+2)/15 = 22.2.
  const Case cases[] = {
      {"position 0 is never used without a mask, and is with a mask of ones",
       kSmallSpectrum + "WINDOW(WIDTH=3) 1 / 2\nDISPLAY \"NOMASK\" %REAL(%Z(1,2)) %REAL(%Z(2,2))\n"
       "CUNIT 3\nWINDOW(WIDTH=3,MASK=3) 1 / 2\nDISPLAY \"ONES\" %REAL(%Z(1,2)) %REAL(%Z(2,2))\n",
       0, {"NOMASK 3.00000 1.50000", "ONES 35.33333 34.33333"}},
      {"tent and quadratic weights are 1 at the centre; FOR gives the same as its shape",
       kSmallSpectrum + "WINDOW(WIDTH=3,TYPE=TENT) 1 / 2\nDISPLAY \"TENT\" %EDF %REAL(%Z(3,2))\n"
       "WINDOW(WIDTH=3,TYPE=QUADRATIC) 1 / 2\nDISPLAY \"QUAD\" %EDF\n"
       "WINDOW(FORM=||1.0,0.5||) 1 / 2\nDISPLAY \"FOR\" %EDF %REAL(%Z(3,2))\n",
       0, {"TENT 2.66667 2.00000", "QUAD 2.94118", "FOR 2.66667 2.00000"}},
      {"a window wider than the range wraps as often as needed",
       kSmallSpectrum + "CUNIT 3\nDECLARE VECTOR V(8)\nCOMPUTE V = %CONST(1.0)\n"
       "WINDOW(FORM=V,MASK=3) 1 / 2\nDISPLAY \"WIDE\" %REAL(%Z(2,2))\n",
       0, {"WIDE 22.20000"}},
      {"WIDTH beyond the entries", kSmallSpectrum + "WINDOW(WIDTH=7) 1\n", 1,
       {"Option WIDTH 7 is outside 1 to 6"}},
      {"FOR of the wrong length for WIDTH", kSmallSpectrum + "WINDOW(WIDTH=5,FORM=||1.0,0.5||) 1\n", 1,
       {"Dimensions should be 3x1, but are 2x1"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

// Tapers are run on series of ones, so the displayed entries are the weights themselves.
TEST(SpectralPrograms, TapersMasksAndResponses) {
  // The trapezoid's squared weights sum to 2*(0.04+0.16+0.36+0.64+1)+10 = 14.4. Its kappa comes
  // from the continuous ramp with half the entries tapered: (1-0.4)/(1-1/3)^2 = 1.35. For monthly
  // data CMASK takes 48/12 = 4 as its spacing, which gives the zeros at 1, 5, ..., 45. In the ARMA
  // case the constant 2.0 plays no part in the response; 0.5 is the AR and 0.3 the MA coefficient.
  const Case cases[] = {
      {"a trapezoid over 20 entries: w = 5, ends times 0.2, kappa 1.35",
       "FREQUENCY 2 20\nSET X 1 20 = 1.0\nRTOC\n# X\n# 1\nTAPER 1 / 2\n"
       "DISPLAY \"TRA\" %REAL(%Z(1,2)) %REAL(%Z(5,2)) %REAL(%Z(16,2)) %REAL(%Z(20,2)) %KAPPA %SCALETAP\n",
       0, {"TRA 0.20000 1.00000 1.00000 0.20000 1.35000 14.40000"}},
      {"zero padding at both ends is skipped; a new start moves the result",
       "FREQUENCY 2 12\nSET X 3 10 = 1.0\nRTOC 3 10\n# X\n# 1\nTAPER(AFF=2) 1 / 2 1\n"
       "DISPLAY \"PAD\" %REAL(%Z(1,2)) %REAL(%Z(2,2)) %REAL(%Z(3,2)) %REAL(%Z(8,2)) %REAL(%Z(9,2))\n",
       0, {"PAD 0.50000 1.00000 1.00000 0.50000 0.00000"}},
      {"CMASK, 48 monthly entries: 1, 5, ..., 45 zero",
       "CALENDAR(M) 1990 1\nFREQUENCY 1 48\nCMASK 1\n"
       "DISPLAY \"MASK\" %REAL(%Z(1,1)) %REAL(%Z(2,1)) %REAL(%Z(5,1)) %REAL(%Z(44,1)) %REAL(%Z(45,1)) %REAL(%Z(48,1))\n",
       0, {"MASK 0.00000 1.00000 0.00000 1.00000 0.00000 1.00000"}},
      {"CMASK with spacing 0", "FREQUENCY 1 48\nCMASK 1 / 0\n", 1, {"spacing is 0 but must be >0"}},
      {"CMASK without its series", "FREQUENCY 1 48\nCMASK\n", 1, {"The series does not exist"}},
      {"TRFUNC of 1 - L, and an MA term divides",
       "SET X 1 8 = T\nSET Y 1 8 = T\nFREQUENCY 2 8\nEQUATION(COE=||1.0,-1.0||) E Y\n# X X{1}\n"
       "TRFUNC(EQUATION=E) 1\nDISPLAY \"D\" %Z(1,1) %Z(2,1) 1-%CMPLX(COS(2*%PI/8),-SIN(2*%PI/8))\n"
       "EQUATION(AR=1,MA=1) F Y\nASSOCIATE F\n# 2.0 0.5 0.3\nTRFUNC(EQUATION=F) 2\n"
       "COMPUTE Z = %CMPLX(COS(2*%PI/8),-SIN(2*%PI/8))\nDISPLAY \"ARMA\" %Z(2,2) (1-0.5*Z)/(1+0.3*Z)\n",
       0, {"D (    0.00000,    0.00000) (    0.29289,    0.70711) (    0.29289,    0.70711)",
           "ARMA (    0.46794,    0.37357) (    0.46794,    0.37357)"}},
      {"TRFUNC without an equation", "FREQUENCY 1 8\nTRFUNC 1\n", 1, {"TRFUNC requires EQUATION"}},
      {"TRFUNC with a lag past the frequencies",
       "SET X 1 8 = T\nSET Y 1 8 = T\nFREQUENCY 1 4\nEQUATION(COE=||1.0,-1.0||) E Y\n# X X{4}\nTRFUNC(EQUATION=E) 1\n",
       1, {"Lag 4 is outside -3 to 3"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

// Targets that are their source, or overlap it from a new start, get what a separate
// target gets: the instructions work in place where the order allows and copy where not.
TEST(SpectralPrograms, TargetsOverlappingTheirSource) {
  // Entries 1 to 10 hold their own number and 11 and 12 are zero, which leaves room to move a
  // result two entries on.
  const std::string ramp = "FREQUENCY 3 12\nSET X 1 12 = T\nRTOC 1 10\n# X\n# 1\n";
  // The separate target is written first, since the overlapping run destroys the source. Moved two
  // entries on, the ends become 1*0.5 = 0.5 at entry 3 and 10*0.5 = 5 at entry 12. For WINDOW the
  // data are 100, 1, 4, 9, 16, 25: entry 3 must average 1, 4, 9 to 4.66667, whereas reading entry
  // 2 after it had become 2.5 would give 5.16667.
  const Case cases[] = {
      {"TAPER to a start two entries on, over entries it has still to read",
       ramp + "TAPER(AFF=2) 1 1 10 2 3\nTAPER(AFF=2) 1 1 10 1 3\n"
       "DISPLAY \"AHEAD\" %REAL(%Z(3,1)) %REAL(%Z(5,1)) %REAL(%Z(11,1)) %REAL(%Z(12,1))\n"
       "CSUB 1 2 3 12 3\nCXTR(PAR=ABS,NOPRINT) 3 3 12\nDISPLAY \"GAP\" %MAXIMUM\n",
       0, {"AHEAD 0.50000 3.00000 9.00000 5.00000", "GAP 0.00000"}},
      {"TAPER to an earlier start and in place",
       "FREQUENCY 2 12\nSET X 1 12 = T\nRTOC 3 12\n# X\n# 1\nTAPER(AFF=2) 1 3 12 1 1\n"
       "DISPLAY \"BEHIND\" %REAL(%Z(1,1)) %REAL(%Z(2,1)) %REAL(%Z(9,1)) %REAL(%Z(10,1))\n"
       "TAPER(AFF=2) 1 1 10\nDISPLAY \"INPLACE\" %REAL(%Z(1,1)) %REAL(%Z(2,1)) %REAL(%Z(10,1))\n",
       0, {"BEHIND 1.50000 4.00000 11.00000 6.00000", "INPLACE 0.75000 4.00000 3.00000"}},
      {"WINDOW in place reads every neighbour before it is smoothed",
       "FREQUENCY 3 6\nSET X 1 6 = %IF(T==1,100,(T-1)^2)\nRTOC\n# X\n# 1\n"
       "WINDOW(WIDTH=3) 1 / 2\nWINDOW(WIDTH=3) 1\nCSUB 1 2 / 3\n"
       "CXTR(PAR=ABS,NOPRINT) 3\nDISPLAY \"W\" %REAL(%Z(2,1)) %REAL(%Z(6,1)) %MAXIMUM\n",
       0, {"W 2.50000 20.50000 0.00000"}},
      {"FFT in place of a prime length through the real transform",
       "FREQUENCY 3 65537\nSET Y 1 65537 = SIN(T)+T/7.0\nRTOC\n# Y\n# 1\nFFT 1 / 2\nFFT 1\n"
       "CSUB 1 2 / 3\nCXTR(PAR=ABS,NOPRINT) 3\nDISPLAY \"F\" %MAXIMUM\n",
       0, {"F 0.00000"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

// The setup text opens each case that needs these operands, so no case depends on what another
// left in the workspace.
TEST(SpectralPrograms, EntryWiseArithmetic) {
  // Series 1 holds the cases, series 2 the second operands.
  const std::string setup =
      "FREQUENCY 4 8\nCOMPUTE %Z(1,1) = %CMPLX(-4.0,1.0E-20), %Z(2,1) = %CMPLX(3.0,4.0), "
      "%Z(3,1) = %CMPLX(-4.0,0.0), %Z(4,1) = %CMPLX(1.0,2.0)\n"
      "COMPUTE %Z(1,2) = %CMPLX(0.0,0.0), %Z(2,2) = %CMPLX(0.0,2.0), %Z(3,2) = %CMPLX(1.0,1.0), "
      "%Z(4,2) = %CMPLX(1.0,2.0)\nCMVE 1 1 8 1\nCMVE 2 1 8 2\n";
  // CMULT works out as 2*(1+2i)*(1-2i) = 10, while CDIVIDE does not conjugate: (3+4i)/2i = 2-1.5i.
  // CLN gives pi as the imaginary part for -4 with a tiny positive imaginary part, but 0 for
  // exactly -4. CACCUMULATE(STA) divides by the final total, so its last entry is 1 unless that
  // total is 0. FOLD with FAC=4 over 10 entries rounds the length up to 3: entry 1 is 1+4+7+10 =
  // 22, and entry 3 is 3+6+9 plus a zero for entry 12.
  const Case cases[] = {
      {"CLN and CSQRT at the awkward points",
       setup + "CLN 1 1 3 3\nCSQRT 1 1 3 4\nDISPLAY \"LN\" %Z(1,3) %Z(3,3)\nDISPLAY \"SQ\" %Z(2,4) %Z(3,4)\n",
       0, {"LN (    1.38629,    3.14159) (    0.00000,    0.00000)",
           "SQ (    2.00000,    1.00000) (    0.00000,    2.00000)"}},
      {"CMULT conjugates its second operand; CDIVIDE by 0 gives 0",
       setup + "CMULT(SCALE=2.0) 1 2 1 4 3\nCDIVIDE 1 2 1 4 4\n"
       "DISPLAY \"MU\" %Z(4,3) %Z(3,3)\nDISPLAY \"DI\" %Z(1,4) %Z(2,4) %Z(4,4)\n",
       0, {"MU (   10.00000,    0.00000) (   -8.00000,    8.00000)",
           "DI (    0.00000,    0.00000) (    2.00000,   -1.50000) (    1.00000,    0.00000)"}},
      {"CADD, CSUB, CONJG, CSCALE, CEXP and CACCUMULATE",
       setup + "CADD 1 2 2 2 3\nCSUB 1 2 2 2 4\nDISPLAY \"AS\" %Z(2,3) %Z(2,4) %Z(1,3)\n"
       "CONJG 1 4 4 3\nCSCALE(SCALE=-1.0) 1 4 4 4\nDISPLAY \"CS\" %Z(4,3) %Z(4,4)\n"
       "CEXP 2 3 3 3\nDISPLAY \"EX\" %Z(3,3)\n"
       "CACCUMULATE 2 2 4 3\nDISPLAY \"AC\" %Z(2,3) %Z(4,3)\nCACCUMULATE(STA) 2 2 4 3\nDISPLAY \"ST\" %Z(4,3)\n",
       0, {"AS (    3.00000,    6.00000) (    3.00000,    2.00000) (    0.00000,    0.00000)",
           "CS (    1.00000,   -2.00000) (   -1.00000,   -2.00000)",
           "EX (    1.46869,    2.28736)", "AC (    0.00000,    2.00000) (    2.00000,    5.00000)",
           "ST (    1.00000,    0.00000)"}},
      {"CACCUMULATE(STA) of entries summing to 0 gives zeros",
       "FREQUENCY 1 4\nCOMPUTE %Z(1,1) = %CMPLX(1.0,1.0), %Z(2,1) = %CMPLX(-1.0,-1.0)\nCACCUMULATE(STA) 1 1 2\n"
       "DISPLAY \"Z\" %Z(1,1) %Z(2,1)\n",
       0, {"Z (    0.00000,    0.00000) (    0.00000,    0.00000)"}},
      {"CSAMPLE INT=3 over 1..10 and FOLD FAC=2 over 1..8",
       "FREQUENCY 3 10\nSET X 1 10 = T\nRTOC\n# X\n# 1\nCSAMPLE(INT=3) 1 1 10 2\nFOLD(FAC=2) 1 1 8 3\n"
       "DISPLAY \"SA\" %REAL(%Z(1,2)) %REAL(%Z(2,2)) %REAL(%Z(4,2)) %REAL(%Z(5,2))\n"
       "DISPLAY \"FO\" %REAL(%Z(1,3)) %REAL(%Z(4,3))\n",
       0, {"SA 1.00000 4.00000 10.00000 0.00000", "FO 6.00000 12.00000"}},
      {"FOLD past the storage reads zeros",
       "FREQUENCY 2 10\nSET X 1 10 = T\nRTOC\n# X\n# 1\nFOLD(FAC=4) 1 1 10 2\n"
       "DISPLAY \"FP\" %REAL(%Z(1,2)) %REAL(%Z(3,2))\n",
       0, {"FP 22.00000 18.00000"}},
      {"a missing source", "FREQUENCY 1 4\nCEXP\n", 1, {"The series does not exist"}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

// Covers moves between real and complex series and the instructions that report on complex ones;
// the expected pieces include row labels, because these show which entries were printed.
TEST(SpectralPrograms, ConversionsPolarExtremesAndListing) {
  // %NOBS counts the range, so the NA at entry 2 is included. RTOC(EVE) copies entry j to N+2-j,
  // which replaces the 60 at entry 6 by the 40 of entry 4. In POLAR(PERIODS) the value i is a
  // quarter cycle, and entry 3 of a range of 3 has period 3/2, so the result is 0.25*1.5 = 0.375;
  // the workspace length 4 would give 0.5. The label 4.188790 is 2*pi*2/3, the frequency of entry
  // 3 of 3.
  const Case cases[] = {
      {"RTOC pads to the workspace length; NA becomes 0; %NOBS",
       "FREQUENCY 1 8\nSET X 1 4 = %IF(T==2,%NA,T)\nRTOC 1 4\n# X\n# 1\n"
       "DISPLAY \"R\" %NOBS %Z(2,1) %Z(4,1) %Z(8,1)\nCPRINT / 1\n",
       0, {"R 4 (    0.00000,    0.00000) (    4.00000,    0.00000) (    0.00000,    0.00000)",
           "          8   "}},
      {"RTOC(EVE) with N = 8 mirrors entries 2, 3, 4 into 8, 7, 6",
       "FREQUENCY 1 8\nSET X 1 6 = T*10\nRTOC(EVE) 1 6\n# X\n# 1\n"
       "DISPLAY \"E\" %REAL(%Z(5,1)) %REAL(%Z(6,1)) %REAL(%Z(7,1)) %REAL(%Z(8,1))\n",
       0, {"E 50.00000 40.00000 30.00000 20.00000"}},
      {"a second card shorter than the first",
       "FREQUENCY 2 8\nSET X 1 6 = T\nSET Y 1 6 = T\nRTOC\n# X Y\n# 1\n", 1, {"Expected 2 values, found 1"}},
      // Its target card makes series for new names, as every target list does.
      {"CTOR makes new series", "FREQUENCY 2 4\nSET X 1 4 = T\nRTOC\n# X\n# 1\nFFT 1 / 2\n"
                                "CTOR 1 4\n# 2 1\n# FTRE NEWX\nDISPLAY \"N\" FTRE(1) NEWX(3)\n",
       0, {"N 10.00000 3.00000"}},
      {"CTOR with INT=2 over 1..9 writes 5 entries; PAR=IMA",
       "FREQUENCY 1 9\nSET X 1 9 = T\nRTOC\n# X\n# 1\nCLEAR Y\nCTOR(INT=2) 1 9\n# 1\n# Y\n"
       "INQUIRE(SERIES=Y) F L\nDISPLAY \"C\" F L Y(2) Y(5)\nCTOR(PAR=IMA) 1 2\n# 1\n# Y\nDISPLAY \"I\" Y(1)\n",
       0, {"C 1 5 3.00000 9.00000", "I 0.00000"}},
      {"POLAR of -2 and 0, with a new start, and in periods",
       "FREQUENCY 3 4\nCOMPUTE %Z(1,1) = %CMPLX(-2.0,0.0), %Z(2,1) = %CMPLX(0.0,0.0), %Z(3,1) = %CMPLX(0.0,1.0)\n"
       "CMVE 1 1 3 1\nPOLAR 1 / 2 3 2\nDISPLAY \"P\" %Z(2,2) %Z(2,3) %Z(3,3)\n"
       "POLAR(PERIODS) 1 / * 3\nDISPLAY \"Q\" %REAL(%Z(3,3))\n",
       0, {"P (    2.00000,    0.00000) (    3.14159,    0.00000) (    0.00000,    0.00000)",
           "Q 0.37500"}},
      {"CXTR reports the earlier of equal maxima, and refuses an empty range",
       "FREQUENCY 1 5\nSET X 1 5 = %IF(T==2.OR.T==4,9,T)\nRTOC\n# X\n# 1\nCXTR 1\n"
       "DISPLAY \"X\" %MAXENT %MAXIMUM %MINENT %MINIMUM\nCXTR 1 3 2\n",
       1, {"Extreme Values of Real Part of Series X", "Maximum Value is  9 at Entry 2",
           "X 2 9.00000 1 1.00000", "No usable entries"}},
      {"CPRINT: 2 columns a block at width 80, 4 at 135; periods label",
       "FREQUENCY 4 4\nCUNIT 1\nCUNIT 2\nCUNIT 3\nCUNIT 4\nCPRINT / 1 2 3 4\nENVIRONMENT COLUMNS=80\n"
       "CPRINT(LC=PERIODS) / 1 2 3 4\n",
       0, {"No Label(1)               No Label(2)               No Label(3)               No Label(4)",
           "No Label(1)               No Label(2)\n", "  Infinite ", "     2.0000   "}},
      {"CPRINT with a picture and frequency labels every second entry",
       "FREQUENCY 1 3\nCOMPUTE %Z(1,1) = %CMPLX(1.5,-2.5)\nCMVE 1 1 3\nCPRINT(PIC=\"##.#\") / 1\n"
       "CPRINT(LC=FREQUENCIES,INT=2) / 1\n",
       0, {"          1   ( 1.5,-2.5)", "   4.188790   "}},
  };
  for (const Case& c : cases) testing::CheckBatchCase(c);
}

}  // namespace
}  // namespace zota
