// Long transforms take their short passes block by block in the fast cache; every value must
// be the very double the pass-by-pass order gave. The fingerprints (FNV-1a of the output's
// bytes) are of the transforms as they were made before the blocks.
#include "numerics/timeseries/fft.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "base/memory.h"
#include "numerics/random/stream.h"

namespace zota {
namespace {

uint64_t Fingerprint(const std::vector<COMPLEX>& out) {
  uint64_t h = 1469598103934665603u;
  for (const COMPLEX& c : out) {
    unsigned char bytes[2 * sizeof(double)];
    std::memcpy(bytes, &c.re, sizeof(double));
    std::memcpy(bytes + sizeof(double), &c.im, sizeof(double));
    for (unsigned char b : bytes) h = (h ^ b) * 1099511628211u;
  }
  return h;
}

TEST(FftBlocked, LongTransformsKeepEveryBit) {
  struct Case {
    long n;
    uint64_t fingerprint;
  };
  // Powers of two, mixed radices, a cofactor of the direct stage, a prime through the chirp
  // stage, and real input through the half-length transform.
  const Case cases[] = {
      {1 << 17, 15173863431592588927u},
      {3 * 5 * 5 * 5 * 5 * 5 * 8 * 9, 16372129083100539627u},
      {2 * 3 * 5 * 7 * 11 * 13 * 17, 14381531994872500392u},
      {100003, 15968553552414285012u},
      {1 << 20, 14166058656455185867u},
  };
  for (const Case& c : cases) {
    RandomSeed(7);
    std::vector<double> re(static_cast<size_t>(c.n)), im(static_cast<size_t>(c.n));
    randomNormals(re.data(), c.n);
    randomNormals(im.data(), c.n);
    std::vector<COMPLEX> out(static_cast<size_t>(c.n));
    {
      TempScope scope;
      cmplft(re.data(), im.data(), out.data(), c.n);
    }
    EXPECT_EQ(Fingerprint(out), c.fingerprint) << c.n;
  }
  RandomSeed(8);
  const long n = 2 * 3 * 5 * 4 * 9 * 25 * 16;
  std::vector<double> x(static_cast<size_t>(n)), work(static_cast<size_t>(n));
  randomNormals(x.data(), n);
  std::vector<COMPLEX> out(static_cast<size_t>(n));
  {
    TempScope scope;
    RealForwardTransform(x.data(), work.data(), out.data(), n);
  }
  EXPECT_EQ(Fingerprint(out), 395797318352271988u) << "real " << n;
  // Real input of a prime length through the chirp stage: the periodogram's road.
  for (const Case& c : {Case{65537, 13880755631070926264u}, Case{100003, 16384796016955369732u}}) {
    RandomSeed(9);
    std::vector<double> x(static_cast<size_t>(c.n)), work(static_cast<size_t>(c.n));
    randomNormals(x.data(), c.n);
    std::vector<COMPLEX> out(static_cast<size_t>(c.n));
    {
      TempScope scope;
      RealForwardTransform(x.data(), work.data(), out.data(), c.n);
    }
    EXPECT_EQ(Fingerprint(out), c.fingerprint) << "real " << c.n;
  }
}

}  // namespace
}  // namespace zota
