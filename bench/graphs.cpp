// Recording and playing graphs in both forms: 100 line graphs of 10^4 points each, recorded
// through the layout, converted and played onto a device that draws nothing.
#include <benchmark/benchmark.h>

#include "bench/support/bench_runner.h"

#include <memory>
#include <string>
#include <vector>

#include "graphics/json_recorder.h"
#include "graphics/renderer.h"
#include "graphics/zgf_recorder.h"

namespace {

using zota::LOGICAL;

// Stands in for a real output device during playback. Moves and lines are tallied in drawn and the
// other drawing calls are ignored, so the measured time holds no rasterizing or file output.
class NullDevice : public zota::GraphPlayer {
 public:
  long drawn = 0;
  short OpenPage() override { return 1; }
  void MoveTo(zota::VPOINT) override { ++drawn; }
  void LineTo(zota::VPOINT) override { ++drawn; }
  void DotAt(zota::VPOINT) override {}
  void PaintBox(const zota::VPOINT*, LOGICAL) override {}
  void PaintPolygon(const zota::VPOINT*) override {}
  void DrawString(const char*, zota::JUSTIFY, zota::JUSTIFY, zota::TEXTBACKGROUND,
                  zota::VPOINT) override {}
  void SetHeaviness(LOGICAL) override {}
  void SymbolDraw(zota::VPOINT) override {}
  void LineChoice(short, zota::GENERALMODE, zota::LINETYPEMODIFIER) override {}
  void FillChoice(short, zota::GENERALMODE) override {}
  void FillLevel(short, zota::GENERALMODE, short, short) override {}
  void SymbolChoice(short, zota::GENERALMODE, LOGICAL) override {}
  // Gives text a made-up size that depends only on its byte count: "1000" measures 0.04 wide and
  // 0.03 high. The text must not be null, since a std::string is built from it.
  void StringSize(const char* text, zota::TEXTGRID& size) override {
    size = {0.01 * double(std::string(text).size()), 0.03};
  }
  void LineDone() override {}
  double ActualLineThickness(double t) override { return t; }
  void FontSetOrientation(zota::ORIENTATION) override {}
  void FontSetSize(short) override {}
  void FontSetStyle(LOGICAL, LOGICAL) override {}
  void FontSetFace(const char*) override {}
  void WhiteOutBox(const zota::VPOINT*, LOGICAL) override {}
};

constexpr long kPoints = 10000;
constexpr int kGraphs = 100;

// The json flag picks only the recorder class; all later steps go through the base interface, so
// both forms are timed on identical work.
void RecordAndPlay(benchmark::State& state, bool json) {
  std::vector<double> values(kPoints);
  // A sawtooth from 0 to 96 that restarts at index 97, matching the 0 to 96 data range of the
  // vertical map below.
  for (long i = 0; i < kPoints; ++i) values[size_t(i)] = double(i % 97);
  zota::GRAPHINFO info;
  info.first = 1;
  info.last = kPoints;
  info.count = 1;
  info.series = {{values.data(), 1, 1, kPoints}};
  info.vertical = zota::GRAPHMAP::Linear(0, 1, 0, 96);
  long drawn = 0;
  for (auto _ : state) {
    for (int g = 0; g < kGraphs; ++g) {
      // A new recorder for each graph, so its construction and destruction are part of the timing.
      std::unique_ptr<zota::GraphRecorder> r;
      if (json) r = std::make_unique<zota::JSONGraph>(); else r = std::make_unique<zota::ZGFGraph>();
      r->Initialize(6.5, 4.5);
      r->ChooseViewport(0, 0);
      r->DrawLineGraph(info);
      r->EndGraphSegment();
      // The renderer gets a bare pointer, so source has to stay alive until Play returns.
      auto source = r->Convert();
      NullDevice device;
      zota::GraphRenderer(&device, source.get()).Play();
      drawn += device.drawn;
    }
  }
  benchmark::DoNotOptimize(drawn);
  // Items are points, 100 * 10000 = 1000000 per iteration, so the reported rate is points per
  // second rather than graphs.
  state.SetItemsProcessed(state.iterations() * kGraphs * kPoints);
}

void BM_GraphBinary(benchmark::State& state) { RecordAndPlay(state, false); }
void BM_GraphJson(benchmark::State& state) { RecordAndPlay(state, true); }

}  // namespace

BENCHMARK(BM_GraphBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphJson)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv); }
