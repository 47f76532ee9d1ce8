// Basic types shared by every layer: truth values, storage classes, the missing value
// and the relative precision unit. Everything of the system lives in namespace zota;
// glibc's error() and warn() would otherwise clash with ours.
#pragma once

#include <cstdint>
#include <cstring>

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

namespace zota {

using LOGICAL = int16_t;   // 0 false, 1 true, in every interface
using MEMTYPE = int32_t;   // -1 permanent, -2 locked, 0 and above temporary
using ACCESSCODE = uint32_t;
using ETYPECODE = int64_t;

constexpr MEMTYPE kPermanent = -1;
constexpr MEMTYPE kLocked = -2;
constexpr MEMTYPE kTemporary = 0;

// Access and status bits of units, devices and open requests.
enum : ACCESSCODE {
  kAccessWrite = 0x1,
  kAccessCreate = 0x2,
  kAccessBinary = 0x4,
  kAccessMode8 = 0x8,
  kAccessAppend = 0x10,
  kAccessHeld = 0x20,
  kAccessStandard = 0x40,
  kAccessFixed = 0x80,
  kAccessNoEcho = 0x100,
  kAccessQuiet = 0x200,
  kAccessSearch = 0x400,
};

// Character codes of the readers besides ordinary characters.
constexpr int kCharNewline = 10;
constexpr int kCharEnd = -1;        // end of input
constexpr int kCharIgnorable = -2;  // push-back base marker; statement separator
constexpr int kCharNotYet = -3;     // nothing available yet

// The missing value NA. A double is missing when its top 16 bits are one of the five
// patterns below (the infinities and the program's not-a-number codes), and only then.
constexpr uint64_t kMissingBits = 0xFFF8000000000000ULL;
extern const double missing;

inline bool IsMissing(double x) {
  uint64_t bits;
  std::memcpy(&bits, &x, sizeof bits);
  const uint32_t top = uint32_t(bits >> 48);
  return top == 0xFFF0 || top == 0xFFF4 || top == 0xFFF8 || top == 0x7FF0 || top == 0x7FF8;
}

// The relative precision unit, 2^-51 once the application object is built; the numerics'
// relative tolerances are multiples of it.
extern double precision;

// A complex number as the numerics pass it: by value, real part first.
struct COMPLEX {
  double re;
  double im;
};

}  // namespace zota
