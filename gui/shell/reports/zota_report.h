// The program's report window: the finished-report window that also saves and opens report
// files (a zip archive with one "Json" entry), hands projects its JSON form and closes when
// the application closes every report window.
#pragma once

#include <json/json.h>

#include <string>

#include "datafiles/containers/json_zip.h"
#include "gui/views/report/report_window.h"

namespace zota {

// The report file's container: its signature, and the default "Json" entry.
class ZOTAReportFile : public JSONZip {
 public:
  static constexpr const char kSignature[] = "ZOTAZRFZ";
  const char* FileSignature() override { return kSignature; }
};

class ZOTAReport : public EReport {
 public:
  static constexpr double kFileVersion = 11.0;
  static constexpr long kHelpId = 4070;

  ZOTAReport() = default;
  explicit ZOTAReport(const SPREADREPORT* source) : EReport(source) {}

  int16_t FileType() override;
  void* FileInfo() override;
  void FileInfoDelete(void* info) override;
  LOGICAL DoSpecialFunction(int code, void* argument) override;
  // Reads the report file named by LastFileName (the argument is not consulted); FALSE after
  // an alert.
  LOGICAL DoDirectOpen(const char* path) override;
  LOGICAL DoSave() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;
  void AdjustStandardMenus() override;

  // The report file object: "report", "version", "filetype" and "modified" (today's date).
  void InternalSave(Json::Value& value) const { FileObject(*this, value); }
  // The same object for any report table (a report window of the data windows too).
  static void FileObject(const SPREADREPORT& table, Json::Value& value);
  // Reads a report file into this window: a JSONZip status (kRead on success).
  int ReadFile(const char* path);
  // Writes the report file: TRUE when written.
  LOGICAL WriteFile(const char* path) const;

  // A window over the "report" member of a report file object (not activated, untitled).
  static ZOTAReport* CreateFromData(const Json::Value& value);
  // The object as one line of JSON text.
  static std::string CreateStringFromData(const Json::Value& value);
  // The "modified" text of a time: MM/DD/YYYY of its local date.
  static std::string ModifiedDate(time_t when);
  // The alert of a failed read's status.
  static const char* OpenFailureText(int status);
};

// Opens a report file in a new window, in front; FALSE (after the alert) when it cannot be
// read.
LOGICAL OpenReportFile(const char* path);

}  // namespace zota
