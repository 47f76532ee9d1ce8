// Dense algebra beside LAPACK: symmetric eigen decomposition, SVD and LU at n = 100 and
// 500, each against the LAPACK driver that does the same job (dsyev with vectors, dgesvd
// with both sets of vectors, dgetrf). Each iteration starts from a fresh copy of the same
// random matrix, for both sides. Run single-threaded for a like-for-like comparison
// (OPENBLAS_NUM_THREADS=1).
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <algorithm>
#include <random>
#include <vector>

#include "framework/application.h"
#include "numerics/linalg/eigen_sym.h"
#include "numerics/linalg/lu.h"
#include "numerics/linalg/svd.h"

extern "C" {
// Fortran takes its arguments by address. The trailing size_t values are the hidden lengths of the
// character arguments, two here and in dgesvd; dgetrf has no character argument and so none.
void dsyev_(const char* jobz, const char* uplo, const int* n, double* a, const int* lda, double* w,
            double* work, const int* lwork, int* info, size_t, size_t);
void dgetrf_(const int* m, const int* n, double* a, const int* lda, int* ipiv, int* info);
void dgesvd_(const char* jobu, const char* jobvt, const int* m, const int* n, double* a, const int* lda,
             double* s, double* u, const int* ldu, double* vt, const int* ldvt, double* work,
             const int* lwork, int* info, size_t, size_t);
}

namespace {

using Vec = std::vector<double>;

// The fixed seed gives the same matrix for the same n on every call, so both eigenvalue benchmarks
// decompose identical data. Each draw fills a pair of mirrored elements, which makes the symmetry
// exact: n = 100 takes 5,050 draws for 10,000 elements.
Vec RandomSymmetric(long n) {
  std::mt19937_64 gen(42);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec a(static_cast<size_t>(n * n));
  for (long j = 0; j < n; ++j)
    for (long i = 0; i <= j; ++i) a[size_t(i + j * n)] = a[size_t(j + i * n)] = u(gen);
  return a;
}

// Seeded afresh on each call, so the SVD and LU benchmarks, ours and LAPACK's, all start from the
// same values for a given n.
Vec RandomGeneral(long n) {
  std::mt19937_64 gen(7);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  Vec a(static_cast<size_t>(n * n));
  for (double& x : a) x = u(gen);
  return a;
}

void SymEigenOurs(benchmark::State& state) {
  const long n = state.range(0);
  const Vec full = RandomSymmetric(n);
  Vec packed(static_cast<size_t>(n * (n + 1) / 2)), z(static_cast<size_t>(n * n)), d(static_cast<size_t>(n)),
      e(static_cast<size_t>(n));
  for (auto _ : state) {
    // Packs the lower triangle row by row, with element (i, j) at i(i+1)/2 + j: (2, 1) lands at
    // index 4. The packing is timed, as is the copy of the full matrix on the LAPACK side.
    for (long i = 0; i < n; ++i)
      for (long j = 0; j <= i; ++j) packed[size_t(i * (i + 1) / 2 + j)] = full[size_t(i + j * n)];
    // The order matters: the reduction's results in z, d and e are the input of the QL step, which
    // turns them into eigenvalues and eigenvectors.
    zota::HouseholderReduction(packed.data(), n, z.data(), d.data(), e.data());
    benchmark::DoNotOptimize(zota::TridiagonalQLEigen(n, z.data(), d.data(), e.data()));
  }
}

void SymEigenLapack(benchmark::State& state) {
  const long n = state.range(0);
  const Vec full = RandomSymmetric(n);
  Vec a = full, w(static_cast<size_t>(n));
  int in = int(n), lwork = -1, info = 0;
  double query = 0.0;
  // An lwork of -1 is a workspace query: dsyev decomposes nothing and puts its preferred work size
  // in query, as a double. Asking before the loop keeps the query and the allocation out of the
  // timing.
  dsyev_("V", "L", &in, a.data(), &in, w.data(), &query, &lwork, &info, 1, 1);
  lwork = int(query);
  Vec work(static_cast<size_t>(lwork));
  for (auto _ : state) {
    // With "V" dsyev overwrites a with the eigenvectors, so without this copy the second iteration
    // would decompose the first one's result.
    std::copy(full.begin(), full.end(), a.begin());
    dsyev_("V", "L", &in, a.data(), &in, w.data(), work.data(), &lwork, &info, 1, 1);
    benchmark::DoNotOptimize(info);
  }
}

void SvdOurs(benchmark::State& state) {
  const long n = state.range(0);
  const Vec full = RandomGeneral(n);
  Vec a = full, w(static_cast<size_t>(n)), v(static_cast<size_t>(n * n)), work(static_cast<size_t>(n));
  for (auto _ : state) {
    // Restores the input within the timed loop; the LAPACK version makes the same copy of n * n
    // doubles, so it weighs equally on both sides.
    std::copy(full.begin(), full.end(), a.begin());
    zota::SVDecomp(a.data(), n, n, w.data(), v.data(), work.data());
    benchmark::DoNotOptimize(w.data());
  }
}

void SvdLapack(benchmark::State& state) {
  const long n = state.range(0);
  const Vec full = RandomGeneral(n);
  Vec a = full, s(static_cast<size_t>(n)), u(static_cast<size_t>(n * n)), vt(static_cast<size_t>(n * n));
  int in = int(n), lwork = -1, info = 0;
  double query = 0.0;
  // Workspace query again. "S" asks for the first min(m, n) columns of U, which for a square
  // matrix is all of them, and "A" for all rows of V transposed, so u and vt each need n * n
  // elements.
  dgesvd_("S", "A", &in, &in, a.data(), &in, s.data(), u.data(), &in, vt.data(), &in, &query, &lwork, &info, 1, 1);
  lwork = int(query);
  Vec work(static_cast<size_t>(lwork));
  for (auto _ : state) {
    std::copy(full.begin(), full.end(), a.begin());
    dgesvd_("S", "A", &in, &in, a.data(), &in, s.data(), u.data(), &in, vt.data(), &in, work.data(), &lwork,
            &info, 1, 1);
    benchmark::DoNotOptimize(info);
  }
}

void LuOurs(benchmark::State& state) {
  const long n = state.range(0);
  const Vec full = RandomGeneral(n);
  Vec a = full, scale(static_cast<size_t>(n));
  std::vector<long> perm(static_cast<size_t>(n));
  short parity = 0;
  for (auto _ : state) {
    std::copy(full.begin(), full.end(), a.begin());
    // Passing the result to DoNotOptimize keeps the compiler from discarding the call. perm, scale
    // and parity are reused, so no allocation made here is timed.
    benchmark::DoNotOptimize(zota::ludecomp(a.data(), n, perm.data(), scale.data(), &parity));
  }
}

void LuLapack(benchmark::State& state) {
  const long n = state.range(0);
  const Vec full = RandomGeneral(n);
  Vec a = full;
  std::vector<int> ipiv(static_cast<size_t>(n));
  int in = int(n), info = 0;
  for (auto _ : state) {
    std::copy(full.begin(), full.end(), a.begin());
    // The factors L and U replace a, hence the copy before each call. The pivots are int, the
    // integer type of the LAPACK interface declared above, whereas ludecomp takes long.
    dgetrf_(&in, &in, a.data(), &in, ipiv.data(), &info);
    benchmark::DoNotOptimize(info);
  }
}

}  // namespace

// Each Arg becomes state.range(0), the order n. The paired benchmarks must keep the same sizes for
// their times to be comparable.
BENCHMARK(SymEigenOurs)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(SymEigenLapack)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(SvdOurs)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(SvdLapack)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(LuOurs)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(LuLapack)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
