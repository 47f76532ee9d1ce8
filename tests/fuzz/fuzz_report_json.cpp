// Fuzz target of the report file form: any bytes parsed as JSON and rebuilt into a report
// must give a report that prints, copies and writes its JSON again, never a crash or a
// read outside the report's stores.
#include <json/json.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "base/memory.h"
#include "base/messages.h"
#include "framework/application.h"
#include "reports/report_text.h"
#include "reports/spread_report.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  new zota::EApplication();  // lives as long as the process, as in the programs
  zota::EMemoryManager::SetByteLimit(uint64_t(1) << 30);
  zota::errorHandling = 2;  // the warnings for skipped cells
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Json::Value json;
  Json::CharReaderBuilder builder;
  builder["stackLimit"] = 200;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // The parser throws past its depth limit; such text is no report to read.
  try {
    if (!reader->parse(text.data(), text.data() + text.size(), &json, &errors)) return 0;
  } catch (const Json::Exception&) {
    return 0;
  }
  zota::TempScope scope;
  try {
    zota::SPREADREPORT* report =
        zota::SPREADREPORT::Create(zota::EMemoryManager::CurrentLevel(), TRUE);
    report->FromJSON(json);
    std::string listing;
    zota::ReportToText(*report, listing);
    zota::SPREADREPORT* copy =
        zota::SPREADREPORT::Create(zota::EMemoryManager::CurrentLevel(), TRUE);
    copy->CopyFrom(report);
    Json::Value again;
    copy->ToJSON(again);
  } catch (int) {
    // A numbered error (a table too large for the storage cap) is a proper ending.
  }
  return 0;
}
