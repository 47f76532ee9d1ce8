// The OECD download run (see oecd_download.h): set-up, the mapping workbook, the loop over
// its rows with one request per dataflow, and the finishing steps every way out of the
// run goes through.
#include "online/oecd_download.h"

#include <tinyxml2.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/devices_memory.h"
#include "base/messages.h"
#include "base/thread.h"
#include "base/types.h"
#include "base/user_interface.h"
#include "datafiles/spreadsheets/xlsx_reader.h"
#include "online/fred_request.h"
#include "online/oecd_series.h"
#include "online/online_settings.h"
#include "platform/files.h"
#include "platform/internet.h"

namespace zota {

namespace {

constexpr long kFirstRow = 2;
constexpr long kLastRow = 1154;  // the mapping's rows are read up to this one
constexpr double kReallyBig = 2e9;
constexpr const char* kDownloadPath = "/downloads/data/oecd/";

std::atomic<bool> busy{false};
std::atomic<EThread*> running{nullptr};
OECDSettings pending;  // handed to the thread OECDDownloadStart makes

void Alert(const std::string& text) { ShowAlert(text.c_str()); }

// Numbered messages raised by the readers on this thread become alerts too.
void AlertMessage(const char* text) { ShowAlert(text); }

int CurrentYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

std::string Trimmed(std::string base) {
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base;
}

// A cell as the mapping reads it: texts as they stand, whole numbers "%ld", others "%lf".
std::string CellText(const DataTable& table, double x) {
  if (DataTable::IsText(x)) return table.TextOf(x);
  if (DataTable::IsBlank(x) || IsMissing(x) || !std::isfinite(x)) return {};
  char text[64];
  if (x == std::floor(x) && std::fabs(x) < 9.2e18) std::snprintf(text, sizeof text, "%ld", long(x));
  else std::snprintf(text, sizeof text, "%lf", x);
  return text;
}

// Rows with a dataflow first, grouped by it, then by the series stem; bytes compared as
// signed values, a prefix first.
int CompareTexts(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return a.empty() == b.empty() ? 0 : (a.empty() ? 1 : -1);
  for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
    if (a[i] != b[i]) return int(static_cast<signed char>(a[i])) - int(static_cast<signed char>(b[i]));
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool DataflowBefore(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  static const std::string kEmpty;
  auto cell = [](const std::vector<std::string>& row, size_t c) -> const std::string& {
    return c < row.size() ? row[c] : kEmpty;
  };
  const int byFlow = CompareTexts(cell(a, 3), cell(b, 3));
  if (byFlow != 0) return byFlow < 0;
  return CompareTexts(cell(a, 0), cell(b, 0)) < 0;
}

class OECDRun {
 public:
  OECDRun(const OECDSettings& settings, EThread* self)
      : settings_(settings), self_(self), output_(settings.directory), catalogue_(settings.sizes) {
    UseServiceRules(internet_);
    internet_.caFile = settings.caFile;
    internet_.stopFlag = &self->breakFlag;
  }
  void Go();

 private:
  bool StopRequested() const { return self_->breakFlag.load(std::memory_order_relaxed) != 0; }
  void StopCheck() const {
    if (StopRequested()) throw int(1);
  }
  // A fetch of the download server (file:// allowed) or of the SDMX service.
  bool Fetch(const std::string& address, bool download);
  void ReadWorkbook();
  void DeclareDimensions();
  void RowLoop();
  // A new dataflow for row r: false ends the run (its alert shown).
  bool NewDataflow(long r, bool& read);
  void ReadCodelist(const std::string& dataflow);

  OECDSettings settings_;
  EThread* self_;
  EInternet internet_;
  OECDOutput output_;
  OECDMapping mapping_;
  OECDCatalogue catalogue_;
  tinyxml2::XMLDocument reply_;
  int frequencies_[3] = {0, 0, 0};
  std::string token_;
  // Set by whatever ends the run early (a failure, a stop): the folder's files then stay
  // as an earlier run left them.
  bool failed_ = false;
};

bool OECDRun::Fetch(const std::string& address, bool download) {
  internet_.allowFile = download;
  const bool fetched = internet_.OpenPage(address.c_str(), TRUE);
  if (!fetched) StopCheck();  // a transfer ended by a stop request is no failure to report
  return fetched;
}

void OECDRun::ReadWorkbook() {
  const std::string address = Trimmed(settings_.downloadBase) + kDownloadPath + "MEI_cube_mapping.xlsx";
  if (!Fetch(address, true)) {
    Alert("Can't Open Page " + RedactedAddress(address) + "\n" + internet_.FailureText());
    failed_ = true;
    return;
  }
  MEMORYUNIT unit("MEI List Import");
  unit.Write(internet_.page.data(), 1, internet_.page.size());
  unit.Seek(0, SEEK_SET);
  internet_.page.clear();
  internet_.pageLength = 0;
  DataXLSX reader;
  reader.SetUnit(&unit);
  reader.tableText = TRUE;
  try {
    reader.ImportToTable();  // a file that is no workbook is a numbered message, shown
  } catch (int) {
    failed_ = true;  // the reader's message was shown; the mapping stays empty
    return;
  }
  const DataTable& table = reader.table;
  mapping_.columns = table.columns;
  mapping_.cells.assign(size_t(table.rows), {});
  for (long r = 0; r < table.rows; ++r) {
    std::vector<std::string>& row = mapping_.cells[size_t(r)];
    for (long c = 0; c < table.columns; ++c) row.push_back(CellText(table, table.Cell(r, c)));
  }
  if (mapping_.Rows() > kFirstRow)
    std::stable_sort(mapping_.cells.begin() + kFirstRow, mapping_.cells.end(), DataflowBefore);
}

void OECDRun::DeclareDimensions() {
  catalogue_.Clear();
  catalogue_.AddDimensionAndValue("REF_AREA", nullptr);
  static constexpr const char* kFrequencies[3] = {"M", "Q", "A"};
  for (int f = 0; f < 3; ++f) {
    catalogue_.AddDimensionAndValue("FREQ", kFrequencies[f]);
    frequencies_[f] = catalogue_.FindCode(1, kFrequencies[f]);
  }
  if (mapping_.columns < 6) return;
  for (long c = 5; c < mapping_.columns; ++c) {
    const std::string& name = mapping_.Cell(1, c);
    if (!name.empty()) catalogue_.AddDimensionAndValue(name.c_str(), nullptr);
  }
}

void OECDRun::ReadCodelist(const std::string& dataflow) {
  const std::string address = Trimmed(settings_.downloadBase) + kDownloadPath + dataflow + ".xml";
  if (!Fetch(address, true)) {
    Alert("Can't Open Page " + address + "\n" + internet_.FailureText());
    return;
  }
  tinyxml2::XMLDocument codelist;
  codelist.Parse(internet_.page.data(), internet_.page.size());
  internet_.page.clear();
  internet_.pageLength = 0;
  catalogue_.ApplyCodelist(codelist);
}

bool OECDRun::NewDataflow(long r, bool& read) {
  const std::string& dataflow = mapping_.Cell(r, 3);
  const std::string& agency = mapping_.Cell(r, 4);
  token_ = dataflow.substr(0, dataflow.find('@'));
  TheUserInterface().AlterWorking(("Dataflow " + dataflow).c_str());
  // The key is nine dots: every series of the dataflow, from 1960 on.
  std::vector<char> path(agency.size() + dataflow.size() + 64);
  std::snprintf(path.data(), path.size(), "/public/rest/data/%s,%s,/%s......../?startPeriod=1960",
                agency.c_str(), dataflow.c_str(), ".");
  const std::string address = Trimmed(settings_.sdmxBase) + path.data();
  // Texts of the workbook become path segments: one that could change the request fails
  // as a request that cannot be made.
  if (!OECDSegmentValid(agency) || !OECDSegmentValid(dataflow)) {
    Alert("Can't Open " + address + "\nthe workbook's agency or dataflow holds characters a request may not carry");
    return false;
  }
  if (!Fetch(address, false)) {
    Alert("Can't Open " + address + "\n" + internet_.FailureText());
    return false;
  }
  if (double(internet_.page.size()) > kReallyBig) Alert("Really big");
  reply_.Clear();
  reply_.Parse(internet_.page.data(), internet_.page.size());
  internet_.page.clear();
  internet_.page.shrink_to_fit();
  internet_.pageLength = 0;
  // A reply that is not XML is no dataflow without data: its series would be missed unsaid.
  if (reply_.Error()) {
    Alert("Can't Open " + address + "\nthe reply is not whole or not well-formed XML (" + reply_.ErrorStr() + ")");
    return false;
  }
  read = catalogue_.ReadReply(reply_);
  if (!read) return true;
  ReadCodelist(dataflow);
  catalogue_.IndexSeries();
  return true;
}

void OECDRun::RowLoop() {
  OECDSelection selection(catalogue_, mapping_, output_, CurrentYear(), frequencies_, &self_->breakFlag);
  std::string previous;
  bool read = false;
  TheUserInterface().BeginProgress(double(kFirstRow), double(kLastRow + 1));
  for (long r = kFirstRow; r <= kLastRow; ++r) {
    TheUserInterface().AlterProgress(double(r));
    StopCheck();
    if (r >= mapping_.Rows() || mapping_.columns < 4 || mapping_.Cell(r, 3).empty()) break;
    if (mapping_.Cell(r, 3) == previous) {
      if (read) selection.Row(r, token_);
      continue;
    }
    previous = mapping_.Cell(r, 3);
    if (!NewDataflow(r, read)) {
      failed_ = true;
      break;
    }
    if (read) selection.Row(r, token_);
  }
  if (mapping_.Rows() > kLastRow + 1 && !mapping_.Cell(kLastRow + 1, 3).empty())
    Alert("Only the first " + std::to_string(kLastRow - kFirstRow + 1) + " rows of the mapping workbook are read");
}

void OECDRun::Go() {
  if (!output_.Open()) return;
  TheUserInterface().BeginWorking("Downloading OECD MEI");
  try {
    ReadWorkbook();
    DeclareDimensions();
    RowLoop();
  } catch (int) {
    failed_ = true;  // a stop request, or an error already shown
  }
  self_->breakFlag.store(0, std::memory_order_relaxed);
  TheUserInterface().EndWorking();
  output_.Finish(!failed_);
}

// The whole run for a caller that holds the busy mark.
void RunHeld(const OECDSettings& settings) {
  EThreadManager* registry = EThreadManager::Instance();
  EThread* self = registry != nullptr ? registry->CurrentThread() : nullptr;
  if (self == nullptr) return;
  // Messages of the readers and files on this thread are alerts, and end only the step
  // that raised them: the interpreter's recovery is not this thread's to run.
  const ErrorMessageFunction savedMessages = errorMessageFunction;
  const int32_t savedHandling = errorHandling;
  errorMessageFunction = AlertMessage;
  errorHandling = 1;
  running.store(self);
  if (settings.directory.empty()) {
    Alert("Please provide a valid directory/folder");
  } else if (settings.directory.size() >= kPathMax) {
    // Never cut: a shorter name is another folder.
    char text[kMessageSize];
    const std::string shown = settings.directory.substr(0, 60) + "...";  // the message's room is 255
    const MsgArg args[] = {MsgArg(shown.c_str()), MsgArg(nullptr)};
    errorFormatMessage(msg::kFolderNameTooLong, args, 1, text, sizeof text);
    Alert(text);
  } else {
    OECDRun(settings, self).Go();
  }
  running.store(nullptr);
  errorMessageFunction = savedMessages;
  errorHandling = savedHandling;
}

void RunPending() {
  RunHeld(pending);
  busy.store(false);
}

}  // namespace

OECDSettings OECDSettingsFromPreferences() {
  OECDSettings settings;
  settings.directory = OnlineSetting(kOECDDirectoryKey);
  settings.sdmxBase = OnlineSetting(kOECDBaseKey);
  settings.downloadBase = OnlineSetting(kDownloadBaseKey);
  settings.caFile = OnlineSetting(kCAFileKey);
  return settings;
}

bool OECDSegmentValid(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letter && c != '_' && c != '.' && c != '@' && c != '-') return false;
  }
  return true;
}

bool OECDDownloadRun(const OECDSettings& settings) {
  bool idle = false;
  if (!busy.compare_exchange_strong(idle, true)) return false;
  RunHeld(settings);
  busy.store(false);
  return true;
}

bool OECDDownloadStart(const OECDSettings& settings) {
  EThreadManager* registry = EThreadManager::Instance();
  bool idle = false;
  if (registry == nullptr || !busy.compare_exchange_strong(idle, true)) return false;
  pending = settings;
  registry->CreateNewThread(RunPending, 0.8)->Go();
  return true;
}

bool OECDDownloadBusy() { return busy.load(); }

void OECDDownloadStop() {
  if (EThread* thread = running.load()) thread->breakFlag.store(1, std::memory_order_relaxed);
}

}  // namespace zota
