// Fuzz target of the zip layer and the workbook reader: the first byte picks the sheet,
// the organisation and the blank rule; the rest is the archive. The zip-held JSON entry
// of the same bytes is read too.
#include "datafiles/containers/json_zip.h"
#include "datafiles/containers/zip_archive.h"
#include "datafiles/spreadsheets/xlsx_reader.h"
#include "fuzz_data_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzdata::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t selector = data[0];
  zota::DataXLSX reader;
  fuzzdata::Run(reader, data + 1, size - 1, [&](zota::EBaseRead& r) {
    r.organisation = selector & 1;
    r.blankMissing = (selector >> 1) & 1;
    if (selector & 4) {
      r.sheetFlag = TRUE;
      r.sheetName = (selector & 8) ? "Second" : "Data";
    }
  });
  zota::ZipArchive zip;
  if (zip.OpenBytes(std::string(reinterpret_cast<const char*>(data + 1), size - 1)) == zota::ZipArchive::kRead) {
    std::string text;
    Json::Value document;
    if (zip.Read("Json", text) == zota::ZipArchive::kRead) zota::JSONZip::Parse(text, document);
  }
  return 0;
}
