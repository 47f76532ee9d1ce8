// Four logs to a vector with std::log's bits: see garch_logs.h for why a value formed to
// 2^-60 of itself and well inside its rounding interval is the C library's too.
#include "estimators/garch/garch_logs.h"

#include <cmath>
#include <cstring>

namespace zota {

#ifdef ZOTA_GARCH_VECTOR_LOGS

namespace {

double FromBits(uint64_t bits) {
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

// -log c in extended precision (its error, 2^-63 of it, stays below 2^-61 of any log the
// entry serves: beside 1 the entries have c = 1 and no such term).
GarchLogTable MakeTable() {
  GarchLogTable t{};
  for (int i = 0; i < 128; ++i) {
    const double low = FromBits(0x3fe6000000000000ULL + (uint64_t(i) << 45));
    const double high = FromBits(0x3fe6000000000000ULL + (uint64_t(i + 1) << 45));
    const bool besideOne = low == 1.0 || high == 1.0;
    GarchLogEntry& e = t.entry[i];
    e.invc = besideOne ? 1.0 : 1.0 / (0.5 * (low + high));
    const long double logc = besideOne ? 0.0L : -std::log(static_cast<long double>(e.invc));
    // A multiple of 2^-43, so that k ln2Hi (a multiple of 2^-32 below 2^10) adds to it
    // exactly.
    e.logcHi = std::ldexp(std::nearbyint(std::ldexp(static_cast<double>(logc), 43)), -43);
    e.logcLo = static_cast<double>(logc - static_cast<long double>(e.logcHi));
    e.unused = 0;
  }
  return t;
}

}  // namespace

const GarchLogTable& GarchLogReduction() {
  static const GarchLogTable table = MakeTable();
  return table;
}

// The processor's features are read where they are asked for (two loads and tests), so that
// nothing here is state.
bool GarchVectorLogs() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }

void GarchLogs(const double* x, double* out, int64_t n, bool vectors) {
  if (vectors && GarchVectorLogs()) {
    garch_logs::LogsAvx2(x, out, n, GarchLogReduction());
    return;
  }
  for (int64_t i = 0; i < n; ++i) out[i] = std::log(x[i]);
}

#else

bool GarchVectorLogs() { return false; }

void GarchLogs(const double* x, double* out, int64_t n, bool) {
  for (int64_t i = 0; i < n; ++i) out[i] = std::log(x[i]);
}

#endif

}  // namespace zota
