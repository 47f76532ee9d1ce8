// The FFT beside FFTW for a power of two and for a prime length (the chirp stage), and real
// input through the real transform. Each run after the first finds the chirp plan kept.
#include "numerics/timeseries/fft.h"

#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <algorithm>
#include <vector>

#include "base/memory.h"
#include "framework/application.h"
#include "numerics/random/stream.h"

#ifdef ZOTA_HAVE_FFTW
#include <fftw3.h>
#endif

namespace {

void BM_Cmplft(benchmark::State& state) {
  const long n = state.range(0);
  std::vector<double> re0(n), im0(n), re(n), im(n);
  std::vector<zota::COMPLEX> out(n);
  zota::randomNormals(re0.data(), n);
  zota::randomNormals(im0.data(), n);
  // The transform works in place, so each run starts from a fresh copy; the copy is timed
  // with it (pausing the timer costs more than the copy).
  for (auto _ : state) {
    std::copy(re0.begin(), re0.end(), re.begin());
    std::copy(im0.begin(), im0.end(), im.begin());
    zota::TempScope scope;  // the cofactor stages take their work space here
    zota::cmplft(re.data(), im.data(), out.data(), n);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Cmplft)->Arg(1 << 20)->Arg(1000003)->Arg(10007)->Arg(10000)->Arg(1 << 16)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Real input of the same lengths: the even ones through the half-length transform, the
// prime one through the chirp stage forming half the outputs.
void BM_RealForward(benchmark::State& state) {
  const long n = state.range(0);
  std::vector<double> x0(n), x(n), work(n);
  std::vector<zota::COMPLEX> out(n);
  zota::randomNormals(x0.data(), n);
  for (auto _ : state) {
    std::copy(x0.begin(), x0.end(), x.begin());
    zota::TempScope scope;
    zota::RealForwardTransform(x.data(), work.data(), out.data(), n);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_RealForward)->Arg(1 << 20)->Arg(1000003)->Arg(10000)->Arg(1 << 16)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

#ifdef ZOTA_HAVE_FFTW
void BM_Fftw(benchmark::State& state) {
  const long n = state.range(0);
  fftw_complex* in = fftw_alloc_complex(n);
  fftw_complex* out = fftw_alloc_complex(n);
  fftw_plan plan = fftw_plan_dft_1d(static_cast<int>(n), in, out, FFTW_FORWARD, FFTW_MEASURE);
  std::vector<double> x(2 * n);
  zota::randomNormals(x.data(), 2 * n);
  for (long j = 0; j < n; ++j) in[j][0] = x[2 * j], in[j][1] = x[2 * j + 1];
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::DoNotOptimize(out);
  }
  fftw_destroy_plan(plan);
  fftw_free(in);
  fftw_free(out);
}
BENCHMARK(BM_Fftw)->Arg(1 << 20)->Arg(10007)->Arg(10000)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
