// Report files: written whole beside the target and renamed over it (the container does), so
// a failed save leaves the previous file; read by their one "Json" entry and signature.
#include "gui/shell/reports/zota_report.h"

#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>

#include "base/filetype.h"
#include "gui/dialogs/alerts.h"
#include "gui/framework/file_dialogs.h"
#include "gui/framework/gui_application.h"
#include "gui/framework/menu_table.h"
#include "gui/framework/menus.h"
#include "platform/files.h"

namespace zota {

namespace {

// The file dialog takes the list without a count, so the end marker must stay last.
constexpr FILEFTYPE kReportTypes[] = {kFileTypeReport, kFileTypeListEnd};

}  // namespace

int16_t ZOTAReport::FileType() { return kFileTypeReport; }

// The caller gets a new value of its own, to be given back to FileInfoDelete, which deletes it as
// the same type.
void* ZOTAReport::FileInfo() {
  auto* value = new Json::Value(Json::objectValue);
  InternalSave(*value);
  return value;
}

void ZOTAReport::FileInfoDelete(void* info) { delete static_cast<Json::Value*>(info); }

LOGICAL ZOTAReport::DoSpecialFunction(int code, void* argument) {
  if (code == kSpecialWindowCommand2) {
    DoClose();
    return TRUE;
  }
  return EReport::DoSpecialFunction(code, argument);
}

std::string ZOTAReport::ModifiedDate(time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char text[16];
  // tm_mon counts from 0 and tm_year from 1900: 5 March 2024 arrives as 2, 5 and 124 and becomes
  // "03/05/2024", ten characters and a NUL.
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
  return text;
}

// Sets these four members and leaves any others in value alone. ReadFile needs two of them back:
// "filetype" as the signature and "report" as the table.
void ZOTAReport::FileObject(const SPREADREPORT& table, Json::Value& value) {
  Json::Value report;
  table.ToJSON(report);
  value["report"] = report;
  value["version"] = kFileVersion;
  value["filetype"] = ZOTAReportFile::kSignature;
  value["modified"] = ModifiedDate(std::time(nullptr));
}

LOGICAL ZOTAReport::WriteFile(const char* path) const {
  Json::Value object(Json::objectValue);
  InternalSave(object);
  ZOTAReportFile file;
  return file.ToZip(path, object) == 1 ? TRUE : FALSE;
}

int ZOTAReport::ReadFile(const char* path) {
  ZOTAReportFile file;
  Json::Value object;
  const int status = file.FromZip(path, object);
  if (status != JSONZip::kRead) return status;
  // Looking up a key in a value that is no object is an error in JsonCpp, so the shared null value
  // stands in and fails the string test below.
  const Json::Value& signature = object.isObject() ? object["filetype"] : Json::Value::nullSingleton();
  if (!signature.isString() || signature.asString() != file.FileSignature()) return JSONZip::kBadEntry;
  // The window is touched only after the signature has matched, so a refused file leaves its table
  // as it was.
  Setup();
  FromJSON(object["report"]);
  return JSONZip::kRead;
}

const char* ZOTAReport::OpenFailureText(int status) {
  switch (status) {
    case JSONZip::kCannotOpen: return "File doesn't exist";
    case JSONZip::kNotZip: return "File is not correct format (not zip)";
    default: return "File is improperly constructed (zip but ill-formatted)";
  }
}

LOGICAL ZOTAReport::DoDirectOpen(const char*) {
  // Copied because LastFileName is a shared buffer that saving and opening other reports
  // overwrite.
  const std::string path = LastFileName;
  const int status = ReadFile(path.c_str());
  if (status != JSONZip::kRead) {
    RunMessageBox(MessageKind::kAlert, OpenFailureText(status), 1);
    return FALSE;
  }
  // The title is known only now: it came with the report that ReadFile loaded.
  EWindow::SetTitle(title, TRUE);
  if (theGui != nullptr) theGui->recent.MRURegister(path.c_str(), kFileTypeReport);
  return TRUE;
}

LOGICAL ZOTAReport::DoSave() {
  // The panel only names the file: the container writes it beside the target and renames.
  char path[kPathMax] = {};
  if (!FDialogSavePath(path, nullptr, "Save To", kReportTypes, kFileTypeReport)) return FALSE;
  // Set before the write, so LastFileName names the chosen file even when writing fails. A
  // cancelled panel leaves it unchanged.
  std::strncpy(LastFileName, path, kPathMax - 1);
  if (!WriteFile(path)) {
    const std::string text = std::string("Can't write ") + path;
    RunMessageBox(MessageKind::kAlert, text.c_str(), 1);
    return FALSE;
  }
  if (theGui != nullptr) theGui->recent.MRURegister(path, kFileTypeReport);
  return TRUE;
}

LOGICAL ZOTAReport::HelpIDs(long& id, const char*& topic) {
  id = kHelpId;
  topic = "reportwindow";
  return TRUE;
}

void ZOTAReport::AdjustStandardMenus() {
  // The base class goes first, so that its own menu settings cannot undo the enabling of Save.
  EReport::AdjustStandardMenus();
  if (theGui != nullptr) theGui->menus.MenuItemActivate(cmd::kSave, TRUE);
}

// A value that is no object gives a window just as Setup leaves it, not null.
ZOTAReport* ZOTAReport::CreateFromData(const Json::Value& value) {
  auto* window = new ZOTAReport;
  window->Setup();
  if (value.isObject()) window->FromJSON(value["report"]);
  return window;
}

std::string ZOTAReport::CreateStringFromData(const Json::Value& value) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, value);
}

LOGICAL OpenReportFile(const char* path) {
  if (path == nullptr) return FALSE;
  // DoDirectOpen reads LastFileName, not its argument, so the path must be put there first. A
  // caller may pass LastFileName itself, and strncpy must not copy a buffer onto itself.
  if (path != LastFileName) std::strncpy(LastFileName, path, kPathMax - 1);
  auto* window = new ZOTAReport;
  if (!window->DoDirectOpen(path)) {
    // The alert has been shown by DoDirectOpen; only the unused window is left to dismiss.
    window->DoGoAway();
    return FALSE;
  }
  window->Select();
  return TRUE;
}

}  // namespace zota
