// Fuzz target of the DIF and WKS/WK1 readers: the first byte picks the reader, the
// organisation and the blank rule; the rest is the file.
#include "datafiles/spreadsheets/dif.h"
#include "datafiles/spreadsheets/wks.h"
#include "fuzz_data_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdata::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  auto setup = [&](zota::EBaseRead& r) {
    r.organisation = (selector >> 1) & 1;
    r.blankMissing = (selector >> 2) & 1;
  };
  if (selector & 1) {
    zota::DataWKS reader;
    fuzzdata::Run(reader, data + 1, size - 1, setup);
  } else {
    zota::DataDIF reader;
    fuzzdata::Run(reader, data + 1, size - 1, setup);
  }
  return 0;
}
