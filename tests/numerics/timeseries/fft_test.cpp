// The FFT against a direct transform in long double (angles reduced exactly by jk mod n),
// over lengths that exercise every radix, the direct cofactor stage, the chirp stage for
// large cofactors and the tiled digit-reversal copy.
#include "numerics/timeseries/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "base/memory.h"
#include "numerics/random/stream.h"
#include "tests/test_paths.h"

namespace zota {
namespace {

using Cx = std::complex<long double>;

std::vector<Cx> DirectDft(const std::vector<double>& re, const std::vector<double>& im) {
  const long n = static_cast<long>(re.size());
  std::vector<Cx> tw(n), out(n);
  for (long j = 0; j < n; ++j) {
    const long double a = -2 * std::numbers::pi_v<long double> * j / n;
    tw[j] = Cx(std::cos(a), std::sin(a));
  }
  for (long k = 0; k < n; ++k) {
    Cx s = 0;
    long idx = 0;
    for (long j = 0; j < n; ++j) {
      s += Cx(re[j], im[j]) * tw[idx];
      idx += k;
      if (idx >= n) idx -= n;
    }
    out[k] = s;
  }
  return out;
}

std::vector<COMPLEX> Fft(std::vector<double> re, std::vector<double> im) {
  std::vector<COMPLEX> out(re.size());
  TempScope scope;
  cmplft(re.data(), im.data(), out.data(), static_cast<long>(re.size()));
  return out;
}

// The largest distance from the direct transform, relative to its largest magnitude.
double ErrorAgainstDirect(const std::vector<COMPLEX>& got, const std::vector<double>& re,
                          const std::vector<double>& im) {
  const std::vector<Cx> ref = DirectDft(re, im);
  long double worst = 0, scale = 0;
  for (size_t k = 0; k < got.size(); ++k) {
    worst = std::max(worst, std::abs(Cx(got[k].re, got[k].im) - ref[k]));
    scale = std::max(scale, std::abs(ref[k]));
  }
  return static_cast<double>(worst / scale);
}

class FftLength : public ::testing::TestWithParam<long> {};

TEST_P(FftLength, AgreesWithDirectTransformAndInverts) {
  const long n = GetParam();
  RandomSeed(n);
  std::vector<double> re(n), im(n);
  randomNormals(re.data(), n);
  randomNormals(im.data(), n);
  const std::vector<COMPLEX> got = Fft(re, im);
  EXPECT_LT(ErrorAgainstDirect(got, re, im), 1e-12) << "n = " << n;

  // Inverse: conjugate, transform, conjugate, divide by n.
  std::vector<double> br(n), bi(n);
  for (long k = 0; k < n; ++k) br[k] = got[k].re, bi[k] = -got[k].im;
  const std::vector<COMPLEX> back = Fft(br, bi);
  double err = 0, size = 0;
  for (long j = 0; j < n; ++j) {
    err = std::max(err, std::fabs(back[j].re / n - re[j]));
    err = std::max(err, std::fabs(-back[j].im / n - im[j]));
    size = std::max({size, std::fabs(re[j]), std::fabs(im[j])});
  }
  EXPECT_LT(err / size, 1e-12) << "n = " << n;
}

// 60 = 5.4.3, 64 = 4.4.4, 143 = 11.13 (one direct stage), 127 and 1031 primes beyond the
// direct stage, 606 = 2.3.101 (chirp stage over several blocks), 4096 and 7.1024 and
// 10000 through the tiled copy.
INSTANTIATE_TEST_SUITE_P(Lengths, FftLength,
                         ::testing::Values(1, 2, 3, 5, 7, 8, 49, 60, 64, 143, 127, 606, 1031, 4096,
                                           7168, 10000));

// Real input through the half-length transform: the full transform's values, within 1e-13
// of the largest magnitude, over lengths whose half takes each road (2 whole, 6 = 2.3, 1024
// radix 4, 2.1031 the chirp stage, 2.5000 the tiled copy, 2^17 past one table of twiddles).
TEST(Fft, RealInputTakesTheHalfLengthTransform) {
  for (const long n : {2L, 4L, 6L, 1024L, 2062L, 10000L, 131072L}) {
    RandomSeed(n);
    std::vector<double> re(n), zero(n, 0.0);
    randomNormals(re.data(), n);
    const std::vector<COMPLEX> full = Fft(re, zero);
    std::vector<double> x = re, work(n);
    std::vector<COMPLEX> half(n);
    {
      TempScope scope;
      RealForwardTransform(x.data(), work.data(), half.data(), n);
    }
    double worst = 0, scale = 0;
    for (long k = 0; k < n; ++k) {
      worst = std::max(worst, std::hypot(half[k].re - full[k].re, half[k].im - full[k].im));
      scale = std::max(scale, std::hypot(full[k].re, full[k].im));
    }
    EXPECT_LT(worst / scale, 1e-13) << "n = " << n;
    EXPECT_EQ(half[0].im, 0.0) << "n = " << n;  // the mean's ordinate is real
  }
}

// Real input of an odd length: the direct transform's values within 1e-12 of the largest
// magnitude (the chirp's upper half exactly the conjugates of the lower), over lengths that take the
// chirp stage on the real values (67 and 1031 primes, 1001 = 7.11.13, 100003 past the
// block of work space of a shorter length) and those that take the complex transform (1, 7
// direct, 63 = 3.3.7, 3125 = 5^5). Each length runs twice between the others, so a kept plan
// is found again and one of another length is replaced: the second run's values are the
// first's to the bit.
TEST(Fft, RealInputOfAnOddLength) {
  const long lengths[] = {1, 7, 63, 67, 1031, 1001, 3125, 67, 100003};
  std::vector<std::vector<COMPLEX>> first(std::size(lengths));
  for (int pass = 0; pass < 2; ++pass)
    for (size_t c = 0; c < std::size(lengths); ++c) {
      const long n = lengths[c];
      RandomSeed(n);
      std::vector<double> re(n), zero(n, 0.0);
      randomNormals(re.data(), n);
      std::vector<double> x = re, work(n);
      std::vector<COMPLEX> got(n);
      {
        TempScope scope;
        RealForwardTransform(x.data(), work.data(), got.data(), n);
      }
      if (pass == 1) {
        for (long k = 0; k < n; ++k)
          ASSERT_TRUE(got[k].re == first[c][k].re && got[k].im == first[c][k].im) << n << " " << k;
        continue;
      }
      first[c] = got;
      EXPECT_EQ(got[0].im, 0.0) << "n = " << n;
      const bool chirp = n >= 64 && n % 3 != 0 && n % 5 != 0;
      EXPECT_EQ(RealTransformReadsOnly(n), chirp) << n;
      if (chirp) {
        // The same values read from the real parts of complex entries, transformed in place;
        // the imaginary parts are not read.
        std::vector<COMPLEX> z(n);
        for (long j = 0; j < n; ++j) z[j] = {re[j], 1e300};
        RealPartsTransform(z.data(), z.data(), n);
        for (long k = 0; k < n; ++k)
          ASSERT_TRUE(z[k].re == got[k].re && z[k].im == got[k].im) << n << " " << k;
      }
      for (long k = 1; k < n && chirp; ++k)
        ASSERT_TRUE(got[n - k].re == got[k].re && got[n - k].im == -got[k].im) << n << " " << k;
      if (n > 5000) continue;  // the direct transform is of order n^2
      EXPECT_LT(ErrorAgainstDirect(got, re, zero), 1e-12) << "n = " << n;
    }
  // The longest against the complex transform of the same values.
  const long n = 100003;
  RandomSeed(n);
  std::vector<double> re(n), zero(n, 0.0);
  randomNormals(re.data(), n);
  const std::vector<COMPLEX> full = Fft(re, zero);
  const std::vector<COMPLEX>& got = first.back();
  double worst = 0, scale = 0;
  for (long k = 0; k < n; ++k) {
    worst = std::max(worst, std::hypot(got[k].re - full[k].re, got[k].im - full[k].im));
    scale = std::max(scale, std::hypot(full[k].re, full[k].im));
  }
  EXPECT_LT(worst / scale, 1e-13);
}

TEST(Fft, ClosedForms) {
  const long n = 12;
  // Unit impulse: all ones. Constant: n at 0.
  std::vector<double> re(n, 0), im(n, 0);
  re[0] = 1;
  for (const COMPLEX& c : Fft(re, im)) EXPECT_TRUE(c.re == 1 && c.im == 0);
  std::vector<double> one(n, 1);
  const std::vector<COMPLEX> flat = Fft(one, im);
  EXPECT_DOUBLE_EQ(flat[0].re, n);
  for (long k = 1; k < n; ++k) EXPECT_NEAR(std::hypot(flat[k].re, flat[k].im), 0, 1e-14);
  // e^(2 pi i j/n) transforms to n at k = 1: the sign convention.
  for (long j = 0; j < n; ++j) {
    re[j] = std::cos(2 * std::numbers::pi * j / n);
    im[j] = std::sin(2 * std::numbers::pi * j / n);
  }
  const std::vector<COMPLEX> wave = Fft(re, im);
  for (long k = 0; k < n; ++k) {
    EXPECT_NEAR(wave[k].re, k == 1 ? n : 0, 1e-13) << k;
    EXPECT_NEAR(wave[k].im, 0, 1e-13) << k;
  }
  // n = 1 copies; n = 2 is the sum and the difference.
  EXPECT_EQ(Fft({2.5}, {-1})[0].re, 2.5);
  const std::vector<COMPLEX> two = Fft({1, 4}, {2, -3});
  EXPECT_TRUE(two[0].re == 5 && two[0].im == -1 && two[1].re == -3 && two[1].im == 5);
}

// numpy's transform at long lengths (fft_reference.py): the forward values at its bins and
// the round trip, each within 1e-13 of the largest magnitude, where a twiddle recurrence
// run over a whole pass drifted to 1e-8 and beyond.
TEST(Fft, AgreesWithNumpyAtLongLengths) {
  std::ifstream in(zota::TestSourceDir() + "/tests/numerics/timeseries/fft_reference.txt");
  ASSERT_TRUE(in) << "fft_reference.txt";
  std::string word;
  std::getline(in, word);  // heading
  int lengths = 0;
  while (in >> word) {
    ASSERT_EQ(word, "length");
    long n, count;
    double numpyTrip, numpyPeak;
    in >> n >> numpyTrip >> numpyPeak >> count;
    std::vector<double> re(n), im(n);
    for (long j = 0; j < n; ++j) {
      re[j] = static_cast<double>((j * 7919 + 13) % 1009) / 1009.0 - 0.5;
      im[j] = static_cast<double>((j * 104729 + 7) % 997) / 997.0 - 0.5;
    }
    const std::vector<COMPLEX> got = Fft(re, im);
    double forward = 0;
    for (long b = 0; b < count; ++b) {
      long k;
      double yr, yi;
      in >> k >> yr >> yi;
      forward = std::max(forward, std::hypot(got[k].re - yr, got[k].im - yi));
    }
    std::vector<double> br(n), bi(n);
    for (long k = 0; k < n; ++k) br[k] = got[k].re, bi[k] = -got[k].im;
    const std::vector<COMPLEX> back = Fft(br, bi);
    double trip = 0, size = 0;
    for (long j = 0; j < n; ++j) {
      trip = std::max({trip, std::fabs(back[j].re / n - re[j]), std::fabs(-back[j].im / n - im[j])});
      size = std::max({size, std::fabs(re[j]), std::fabs(im[j])});
    }
    std::printf("n %8ld  round trip %.2e (numpy %.2e)  forward vs numpy %.2e\n", n, trip / size,
                numpyTrip, forward / numpyPeak);
    EXPECT_LT(trip / size, 1e-13) << "n = " << n;
    EXPECT_LT(forward / numpyPeak, 1e-13) << "n = " << n;
    ++lengths;
  }
  EXPECT_EQ(lengths, 4);
}

}  // namespace
}  // namespace zota
