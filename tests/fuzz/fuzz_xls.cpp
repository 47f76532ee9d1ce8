// Fuzz target of the binary-workbook reader: the input is the compound file. The first
// sheet is read whole and its series taken; a damaged file must end in a numbered message.
#include "datafiles/spreadsheets/biff8_reader.h"
#include "fuzz_data_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdata::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zota::DataXLS reader;
  fuzzdata::Run(reader, data, size, [](zota::EBaseRead& r) {
    r.organisation = 0;
    r.blankMissing = TRUE;
  });
  return 0;
}
