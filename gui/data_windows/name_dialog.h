// Naming the series an import brings in: the name a file gives cleaned into a series name,
// the window's own naming check, and the dialog that asks for a name when the proposed one
// is refused, with a list of names typed or read from a file that names the following
// series without asking again.
#pragma once

#include <string>
#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

// The first character kept when it is a letter or '%', else '_'; then blanks become '_',
// letters, digits, '$', '%' and '_' stay, and everything else is dropped.
std::string CleanSeriesName(const char* text);

// What a window or wizard that takes imported series implements to check names its own way.
class ImportNameHandler {
 public:
  virtual ~ImportNameHandler() = default;
  // Whether the name (as proposed, before cleaning; null when it came from the file name) is
  // acceptable; a refusal leaves its reason in errorText.
  virtual LOGICAL SpecialCheck(const char* name) { return TRUE; }
  std::vector<std::string> names;  // the list of names, by series number - 1
  std::string errorText;
  LOGICAL stopAsking = FALSE;
  // The name dialog for series number index (1-based); FALSE when it was cancelled. name
  // holds the proposal and receives the answer.
  LOGICAL GetName(std::string& name, const char* label, long index, const char* message);
};

// Steps of naming series index (1-based) of a source: the reader's name, else the list's,
// else the file's base name up to its first '.'; cleaned, tested, checked by the handler, and
// asked for when refused. 0 with name set, 2 when the dialog was cancelled (the import stops).
int NameIncomingSeries(ImportNameHandler& handler, const char* readerName, long index,
                       const char* fileName, std::string& name, bool* askedUnnamed = nullptr);

class GetNameDialogClass : public EDialog {
 public:
  GetNameDialogClass(std::string* name, const char* label, long index, ImportNameHandler* handler,
                     const char* message)
      : EDialog("GetNameDialog", item::GetNameDialog::kCount), name_(name),
        label_(label != nullptr ? label : ""), index_(index), handler_(handler),
        message_(message != nullptr ? message : "") {}

  void Initialize() override;
  void OnFirstDraw() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override;
  void OnAcceptance() override;

  static constexpr size_t kListBytes = 65000;

 private:
  std::string* name_;
  std::string label_;
  long index_;
  ImportNameHandler* handler_;
  std::string message_;
  std::string checked_;
  void ReadListFile();
};

}  // namespace zota
