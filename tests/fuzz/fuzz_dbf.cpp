// Fuzz target of the dBASE table reader: the first byte picks the organisation and the
// blank rule; the rest is the file.
#include "datafiles/spreadsheets/dbf.h"
#include "fuzz_data_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdata::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  zota::DataDBF reader;
  fuzzdata::Run(reader, data + 1, size - 1, [&](zota::EBaseRead& r) {
    r.organisation = selector & 1;
    r.blankMissing = (selector >> 1) & 1;
  });
  return 0;
}
