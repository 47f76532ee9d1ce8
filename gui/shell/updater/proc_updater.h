// The procedure updater: the list of procedures offered for this release, fetched over https
// from the address the preferences give (PROCUPDATEURL, the site's https root), shown in a
// dialog; the chosen ones are fetched over https and each replaces the file of its name in the
// chosen procedure folder only once it arrived whole.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/items/dialog_list.h"
#include "gui/views/lists/select_list.h"

namespace zota {

inline constexpr const char kProcUpdatePreference[] = "PROCUPDATEURL";
// The program's revision, whose list of procedures is asked for.
inline constexpr double kProcUpdateRevision = 11.1;
// Only the first bytes of the list are read.
inline constexpr size_t kUpdateListLimit = 100000;

struct ProcedureRecord {
  std::string name;         // "Short": the file name it is saved under
  std::string location;     // "Long": host and path, without a scheme
  std::string description;  // "Description"
  std::string categories;   // "Categories": kept, not shown
};

// The Version value of a revision: 1110 for 11.1 (the product is rounded up past its error).
long UpdateVersionValue(double revision);
// The list's address under the site's root ("" when the root is not an https address).
std::string UpdateListAddress(const std::string& root, double revision);

enum class UpdateListStatus { kRead, kNotFetched, kNotXml, kNoRoot };
// The offered procedures of a list: the entries from the first "File" child of "Root" on,
// those whose "Procedure" text is exactly "TRUE".
UpdateListStatus ParseUpdateList(std::string text, std::vector<ProcedureRecord>& out);
// Fetches the list at the address (https only; a failure is alerted) and parses it.
UpdateListStatus FetchUpdateList(const std::string& address, std::vector<ProcedureRecord>& out);
// A name a procedure may be saved under in a folder: a plain file name, no folder part.
bool IsPlainFileName(const std::string& name);

// Fetches one procedure and puts it in place in folder; false (after an alert) when the name
// is not a plain file name, the fetch fails or the file cannot be written; the old file then
// stays as it was.
bool DownloadProcedure(const ProcedureRecord& record, const std::string& folder);

class ProcedureSelectList : public DialogSelectList {
 public:
  ProcedureSelectList(const std::vector<ProcedureRecord>& records, EList* rows)
      : DialogSelectList(1, rows), records_(records) {}
  LOGICAL GetTextLine(ELISTINFO info, char* text) override;
  void GetHeader(char* text) override;
  double HeaderSpace() const override;

 private:
  const std::vector<ProcedureRecord>& records_;
};

class ProcUpdaterClass : public EDialog {
 public:
  explicit ProcUpdaterClass(const std::vector<ProcedureRecord>& records);
  void Initialize() override;
  // Item 1 downloads the selected procedures into the chosen folder; the dialog stays open.
  LOGICAL Command(short item, long, long) override;
  short OKID() override { return -1; }
  LOGICAL HelpIDs(long& id, const char*& topic) override;

  EList rows{0};
  ProcedureSelectList list;

 private:
  const std::vector<ProcedureRecord>& records_;
  std::vector<std::string> folders_;
};

// The command: no folder to install into sends the user to the preferences (openPreferences);
// otherwise the list is fetched and the dialog runs.
void CheckWebProcs(const std::function<void()>& openPreferences);

}  // namespace zota
