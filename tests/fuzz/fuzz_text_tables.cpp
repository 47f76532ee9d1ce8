// Fuzz target of the text-table readers: the first byte picks CSV, tab or PRN, the
// organisation and a date picture; the rest is the file.
#include "datafiles/text/delimited_reader.h"
#include "fuzz_data_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdata::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  static const char* const kPictures[] = {"", "yyyy-mm-dd", "yyyyq", "yyyy.mm"};
  zota::DataPRN reader(zota::DataPRN::BREAKS(selector % 3));
  fuzzdata::Run(reader, data + 1, size - 1, [&](zota::EBaseRead& r) {
    r.organisation = (selector >> 2) & 1;
    r.blankMissing = (selector >> 3) & 1;
    r.datePicture.SetPicture(kPictures[(selector >> 4) & 3]);
    if (selector & 0x40) {
      r.targetDates.dateClass = zota::kCalendarPerYear;
      r.targetDates.periods = 4;
      r.targetDatesSet = TRUE;
      r.targetDatesConfirmed = TRUE;
      r.compaction = (selector >> 7) ? 3 : 0;
    }
  });
  return 0;
}
