// Fuzz target of the native data-file reader: the input is the file. Every series the
// directory names is read; a damaged file must end in message 1827, 1828 or 1833.
#include "datafiles/containers/zota_series.h"
#include "fuzz_data_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdata::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zota::DataZOTA reader;
  fuzzdata::Run(reader, data, size, [](zota::EBaseRead&) {});
  return 0;
}
