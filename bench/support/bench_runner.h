// The common main of the benchmark programs: the application object first (memory and the
// precision unit, as in the programs), then the benchmarks named on the command line.
#pragma once

namespace zota {

// setup runs after the application object exists (false: stop with status 1); teardown
// after the benchmarks. Either may be null.
// A set-up that resets the interpreter: tables, symbols, series workspace, built-ins.
bool InterpreterReady();

int RunBenchmarks(int argc, char** argv, bool (*setup)() = nullptr, void (*teardown)() = nullptr);

}  // namespace zota
