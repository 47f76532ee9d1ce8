// Production code never uses test or benchmark code: both must be listed.
#include "tests/base/io_test_support.h"
#include "bench/bench_main.h"
