// Fuzz target of the portable text reader: the input is the file.
#include "datafiles/text/portable.h"
#include "fuzz_data_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdata::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zota::DataPortable reader;
  fuzzdata::Run(reader, data, size, [](zota::EBaseRead& r) {
    r.targetDates.dateClass = zota::kCalendarPerYear;
    r.targetDates.periods = 12;
    r.targetDatesSet = TRUE;
  });
  return 0;
}
