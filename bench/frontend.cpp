// Instructions per second through the front end: a 10^5-line program file read by the
// control loop's standard step (instruction lookup, option field, parameters, dispatch to
// handlers that do nothing), with and without option fields, and with parameters that are
// expressions.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "base/file_folders.h"
#include "base/textsource.h"
#include "base/unit_manager.h"
#include "bench/support/bench_runner.h"
#include "language/interpreter/control_loop.h"
#include "language/parser/expression_parser.h"
#include "language/interpreter/reinitialize.h"
#include "language/types/type_table.h"
#include "language/interpreter/dispatch.h"
#include "language/tables/instruction_table.h"
#include "instructions/program/source_instruction.h"

namespace {

using namespace zota;

constexpr long kLines = 100000;

// Fields the parameter reader takes without the expression parser: absent values ("*"),
// start/end pairs ("/"), the "=" entry and rest-of-line parameters.
const char* const kWithOptions[] = {
    "LINREG(ROBUST,NOPRINT,VCV) * / *\n",
    "SET(SCRATCH) * / = *\n",
    "PRINT(NODATES) / * * * *\n",
    "CALENDAR(WEEKLY)\n",
    "DISPLAY(DEL=COMMA,HOLD) x y z\n",
};
// Parameters that go through the expression parser and the evaluator.
const char* const kNumbers[] = {
    "DDD 1 2 3\n", "SEED 12345\n", "CALENDAR(Q) 1990 1\n", "SMPL 10 50\n", "DDD 4 5*2 6\n",
};
const char* const kPlain[] = {
    "LINREG * / *\n", "SET * / = *\n", "PRINT / * * * *\n", "CALENDAR\n", "DISPLAY x y z\n",
};

std::string Program(const char* const* lines, int kinds) {
  std::string text;
  for (long i = 0; i < kLines; ++i) text += lines[i % kinds];
  return text;
}

void Nothing() {}

// Runs the program in path as the input, as a batch run reads its file.
void RunFile(const std::string& path) {
  UNIT* input = TheUnits().Manager->Lookup("INPUT", 0);
  UNITDEVICE::DIRECTORY dir;
  UNIT* program = SourceFileTry("BENCHPRG", path.c_str(), dir);
  input->aliasOf = program;
  TheUnits().Manager->ResolveAliases();
  ZOTAControlLoop();
  program->UnitClose();
  input->aliasOf = nullptr;
  TheUnits().Manager->ResolveAliases();
}

void RunProgram(benchmark::State& state, const char* const* lines, const char* name) {
  const std::string path = std::string("/tmp/") + name + std::to_string(getpid()) + ".prg";
  std::ofstream(path) << Program(lines, 5);
  Interactive() = 1;  // errors are counted, not fatal
  for (auto _ : state) {
    hadError = 0;
    RunFile(path);
    if (hadError) state.SkipWithError("an instruction failed");
  }
  std::remove(path.c_str());
  state.SetItemsProcessed(state.iterations() * kLines);
}

void InstructionsWithOptions(benchmark::State& state) {
  RunProgram(state, kWithOptions, "zota_bench_options");
}
void InstructionsWithoutOptions(benchmark::State& state) {
  RunProgram(state, kPlain, "zota_bench_plain");
}

void InstructionsWithNumbers(benchmark::State& state) {
  if (ParseFromText(kTypeInteger, "1") != 1) {
    state.SkipWithError("the expression parser is not built");
    return;
  }
  RunProgram(state, kNumbers, "zota_bench_numbers");
}

BENCHMARK(InstructionsWithOptions)->Unit(benchmark::kMillisecond);
BENCHMARK(InstructionsWithoutOptions)->Unit(benchmark::kMillisecond);
BENCHMARK(InstructionsWithNumbers)->Unit(benchmark::kMillisecond);

bool Setup() {
  if (TheUnits().Manager == nullptr || TheUnits().Manager->Lookup("INPUT", 0) == nullptr) SetupUnits();
  StringSource empty("");
  ZOTAControlLoop(empty);  // its first run installs the block compiler; our handlers follow
  Reinitialize(TRUE);
  for (int16_t code : {kInstrLinreg, kInstrSet, kInstrPrint, kInstrCalendar, kInstrDisplay,
                       kInstrDdd, kInstrSeed, kInstrSmpl}) {
    RegisterInstruction(code, Nothing);
  }
  return true;
}

void Teardown() { ReleaseUnits(); }

}  // namespace

int main(int argc, char** argv) { return zota::RunBenchmarks(argc, argv, Setup, Teardown); }
