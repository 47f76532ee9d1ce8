#include "gui/shell/updater/proc_updater.h"

#include <tinyxml2.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "base/messages.h"
#include "base/preferences.h"
#include "base/user_interface.h"
#include "gui/dialogs/dialog_items.h"
#include "gui/framework/internet/appl_internet.h"
#include "gui/framework/message_alert.h"
#include "instructions/dialogs/preference_keys.h"
#include "platform/files.h"
#include "platform/internet.h"
#include "platform/safe_write.h"

namespace zota {

namespace pu = item::ProcUpdateDialog;

namespace {

constexpr size_t kFieldLimit = 255;
constexpr short kNameColumn = 18;
constexpr short kDescriptionColumn = 80;

bool StartsWithHttps(const std::string& address) {
  if (address.size() < 8) return false;
  std::string scheme = address.substr(0, 8);
  for (char& c : scheme) c = char(std::tolower(static_cast<unsigned char>(c)));
  return scheme == "https://";
}

// Whether the regular file at path holds exactly these bytes.
bool SameContents(const std::string& path, const char* data, size_t size) {
  if (PathIsIrregular(path.c_str())) return false;
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return false;
  char buffer[4096];
  size_t at = 0;
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0; at += n) {
    if (at + n > size || std::memcmp(buffer, data + at, n) != 0) return false;
  }
  return at == size;
}

// The text of the entry's first child element of the name, when its first node is text.
std::string Field(const tinyxml2::XMLElement* entry, const char* name) {
  const tinyxml2::XMLElement* child = entry->FirstChildElement(name);
  if (child == nullptr) return {};
  const tinyxml2::XMLNode* first = child->FirstChild();
  if (first == nullptr || first->ToText() == nullptr) return {};
  std::string text = first->Value();
  if (text.size() > kFieldLimit) text.resize(kFieldLimit);
  return text;
}

// A fetch under the updater's rules: https only, redirects only to https, the preferences'
// authorities.
bool Fetch(EInternet& page, const std::string& address) {
  page.serviceOnly = true;
  if (auto ca = PreferenceGet(kCAFilePreference)) page.caFile = *ca;
  return GuiOpenPage(page, address.c_str(), FALSE);
}

LOGICAL FolderEntry(unsigned index, void* data, char* text) {
  const auto& folders = *static_cast<const std::vector<std::string>*>(data);
  if (index >= folders.size()) return FALSE;
  std::snprintf(text, 512, "%s", folders[index].c_str());
  return TRUE;
}

}  // namespace

long UpdateVersionValue(double revision) { return long(revision * 100 + 1e-6); }

std::string UpdateListAddress(const std::string& root, double revision) {
  if (!StartsWithHttps(root)) return {};
  std::string base = root;
  while (!base.empty() && base.back() == '/') base.pop_back();
  return base + "/cgi-bin/procupdater.cgi?Version=" + std::to_string(UpdateVersionValue(revision));
}

UpdateListStatus ParseUpdateList(std::string text, std::vector<ProcedureRecord>& out) {
  if (text.size() > kUpdateListLimit) text.resize(kUpdateListLimit);
  std::string clean;
  clean.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r') {
      clean += text[i];
      continue;
    }
    clean += '\n';
    if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
  }
  tinyxml2::XMLDocument document;
  if (document.Parse(clean.data(), clean.size()) != tinyxml2::XML_SUCCESS) return UpdateListStatus::kNotXml;
  const tinyxml2::XMLElement* root = nullptr;
  for (const tinyxml2::XMLNode* node = document.FirstChild(); node != nullptr; node = node->NextSibling()) {
    if (std::strcmp(node->Value(), "Root") == 0 && node->ToElement() != nullptr) {
      root = node->ToElement();
      break;
    }
  }
  if (root == nullptr) return UpdateListStatus::kNoRoot;
  for (const tinyxml2::XMLElement* entry = root->FirstChildElement("File"); entry != nullptr;
       entry = entry->NextSiblingElement()) {
    if (Field(entry, "Procedure") != "TRUE") continue;
    out.push_back({Field(entry, "Short"), Field(entry, "Long"), Field(entry, "Description"),
                   Field(entry, "Categories")});
  }
  return UpdateListStatus::kRead;
}

UpdateListStatus FetchUpdateList(const std::string& address, std::vector<ProcedureRecord>& out) {
  EInternet page;
  if (!Fetch(page, address)) return UpdateListStatus::kNotFetched;
  return ParseUpdateList(std::string(page.page.data(), page.page.size()), out);
}

bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos;
}

bool DownloadProcedure(const ProcedureRecord& record, const std::string& folder) {
  // The list comes from outside: its names may not lead out of the folder.
  if (!IsPlainFileName(record.name)) {
    AlertMessage(msg::kProcedureNameRefused, record.name.c_str());
    return false;
  }
  EInternet page;
  if (!Fetch(page, "https://" + record.location)) return false;
  const std::string target = folder + "/" + record.name;
  // A procedure that has not changed is left alone: its file keeps its date and its links.
  if (SameContents(target, page.page.data(), page.page.size())) return true;
  if (!SafeWriteFile(target.c_str(), page.page.data(), page.page.size())) {
    AlertMessage(msg::kProcedureNotWritten, target.c_str(), FileErrorMsg);
    return false;
  }
  return true;
}

LOGICAL ProcedureSelectList::GetTextLine(ELISTINFO info, char* text) {
  const size_t index = size_t(info.value);
  if (index >= records_.size()) {
    text[0] = '\0';
    return TRUE;
  }
  std::snprintf(text, kTextSize, "%s\t%s", records_[index].name.c_str(), records_[index].description.c_str());
  return TRUE;
}

void ProcedureSelectList::GetHeader(char* text) { std::snprintf(text, kTextSize, "Name\tDescription"); }

double ProcedureSelectList::HeaderSpace() const { return lineHeight; }

ProcUpdaterClass::ProcUpdaterClass(const std::vector<ProcedureRecord>& records)
    : EDialog("ProcUpdateDialog", pu::kCount), list(records, &rows), records_(records) {
  for (size_t i = 0; i < records.size(); ++i) rows.AddOne(ELISTINFO(int64_t(i)), TRUE);
  list.AddStop('m', kNameColumn, kJustLeft);
  list.AddStop('m', kDescriptionColumn, kJustLeft);
}

void ProcUpdaterClass::Initialize() {
  ListBoxSetup(pu::kProcedures, &list);
  folders_ = SearchPathList();
  PopupBoxSetup(pu::kFolder);
  PopupBoxFill(pu::kFolder, FolderEntry, &folders_);
  PopupBoxSet(pu::kFolder, 0);
}

LOGICAL ProcUpdaterClass::Command(short item, long, long) {
  if (item != pu::kDownloadButton) return TRUE;
  const int folder = PopupBoxRead(pu::kFolder);
  bool any = false;
  for (long i = 0; i < rows.count && !any; ++i) any = list.RowSelected(i);
  if (folder < 0 || size_t(folder) >= folders_.size() || !any) return TRUE;
  UserInterface& ui = TheUserInterface();
  ui.BeginWorking("Updating Procedures");
  for (long i = 0; i < rows.count; ++i) {
    if (!list.RowSelected(i)) continue;
    const ProcedureRecord& record = records_[size_t(rows.GetItemInfo(i).value)];
    ui.AlterWorking(record.name.c_str());
    DownloadProcedure(record, folders_[size_t(folder)]);
  }
  ui.EndWorking();
  return TRUE;
}

LOGICAL ProcUpdaterClass::HelpIDs(long& id, const char*& topic) {
  id = 11690;
  topic = "dialogupdateprocedures";
  return TRUE;
}

void CheckWebProcs(const std::function<void()>& openPreferences) {
  if (SearchPathList().empty()) {
    ShowAlert("No Target Procedure Directory Available\nFix This in the Directory Tab of the Preferences");
    if (openPreferences) openPreferences();
    return;
  }
  std::string root;
  if (auto value = PreferenceGet(kProcUpdatePreference)) root = *value;
  const std::string address = UpdateListAddress(root, kProcUpdateRevision);
  if (address.empty()) {
    AlertMessage(msg::kProcUpdateAddressNotSet, PreferencesPath().c_str());
    return;
  }
  UserInterface& ui = TheUserInterface();
  ui.BeginWorking("Checking for updates");
  std::vector<ProcedureRecord> records;
  const UpdateListStatus status = FetchUpdateList(address, records);
  ui.EndWorking();
  // A failed fetch was alerted; a page that is not XML ends the check without a word.
  if (status == UpdateListStatus::kNotFetched || status == UpdateListStatus::kNotXml) return;
  if (status == UpdateListStatus::kNoRoot) {
    ShowAlert("Error processing update page");
    return;
  }
  ProcUpdaterClass dialog(records);
  dialog.Process();
}

}  // namespace zota
