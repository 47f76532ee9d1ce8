// Fuzz target of the FRED reply reader: any bytes read as a description and as observations
// must end in elements, the service's error or a damaged reply, never a crash; every value
// and date it hands over goes through the conversions the reader applies.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/dateinfo.h"
#include "online/fred_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply(reinterpret_cast<const char*>(data), size);
  std::string problem;
  double sum = 0;
  for (const char* element : {"series", "observation"}) {
    zota::FREDReadReply(reply, element, [&](const zota::FREDAttributes& attribute) {
      double value;
      if (zota::FREDValueRead(attribute("value"), value)) sum += value;
      zota::YMDINFO date;
      if (zota::FREDDate(attribute("date"), date)) sum += date.year;
      zota::DATEINFO dates;
      zota::FREDFrequency(attribute("frequency_short"), dates);
    }, problem);
  }
  return sum == 0.5 ? 1 : 0;  // keeps the loop's work from being optimised away
}
