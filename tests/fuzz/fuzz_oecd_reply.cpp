// Fuzz target of the OECD reply and codelist readers: any bytes parsed as XML are read as a
// generic-data reply into a catalogue, indexed and read again as a codelist, never a crash
// or a read outside the catalogue's pool.
#include <tinyxml2.h>

#include <cstddef>
#include <cstdint>

#include "online/oecd_catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tinyxml2::XMLDocument document;
  if (document.Parse(reinterpret_cast<const char*>(data), size) != tinyxml2::XML_SUCCESS) return 0;
  // Declared first, as a download run declares them.
  zota::OECDCatalogue catalogue;
  catalogue.AddDimensionAndValue("REF_AREA", nullptr);
  const int freq = catalogue.AddDimensionAndValue("FREQ", nullptr);
  for (const char* code : {"M", "Q", "A"}) catalogue.AddOrLookup(freq, code, nullptr);
  if (catalogue.ReadReply(document)) catalogue.IndexSeries();
  catalogue.ApplyCodelist(document);
  for (const auto& series : catalogue.SeriesIndex()) (void)series;
  return 0;
}
