/*
 * Takes a benchmark program from start to exit status: application object, instruction handlers
 * and built-ins, optional set-up, then the benchmarks and the optional teardown. Both early exits
 * return 1 without calling teardown.
 */
#include "bench/support/bench_runner.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include "framework/application.h"
#include "functions/function_registry.h"
#include "instructions/instruction_registry.h"
#include "language/interpreter/reinitialize.h"

namespace zota {

bool InterpreterReady() {
  Reinitialize(TRUE);
  return true;
}

int RunBenchmarks(int argc, char** argv, bool (*setup)(), void (*teardown)()) {
  // A local, so it outlives teardown and is destroyed on every return.
  EApplication application;
  // As the program does at start-up.
  InstallInstructionHandlers();
  InstallBuiltinFunctions();
  if (setup != nullptr && !setup()) {
    std::fprintf(stderr, "benchmark set-up failed\n");
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (teardown != nullptr) teardown();
  return 0;
}

}  // namespace zota
