// Fuzz target of the free-format and FORTRAN readers: the first byte picks the reader
// (and a format), the rest is the file. Free format is also read element by element, as
// INPUT does.
#include <string>

#include "datafiles/text/fortran_format.h"
#include "datafiles/text/free_format.h"
#include "fuzz_data_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdata::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  static const char* const kFormats[] = {"(F10.2,2X,I5)", "(3(F8.3))", "(A4,/,2E12.4)",
                                         "(2X,2(F5.1,1X),G10.3)"};
  if (selector & 1) {
    zota::DataFortran reader;
    fuzzdata::Run(reader, data + 1, size - 1, [&](zota::EBaseRead& r) {
      try {
        r.ExtraSpecs(kFormats[(selector >> 1) & 3]);
      } catch (int) {
      }
    });
    return 0;
  }
  zota::DataFree reader;
  fuzzdata::Run(reader, data + 1, size - 1, [&](zota::EBaseRead& r) { r.organisation = (selector >> 1) & 1; });
  return 0;
}
