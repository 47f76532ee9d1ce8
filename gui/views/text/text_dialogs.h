// The find, replace and go-to boxes of the text windows, over the shared settings and
// histories of text_search.h; the searching itself is there.
#pragma once

#include "gui/dialogs/dialog.h"
#include "gui/dialogs/dialog_items.h"

namespace zota {

class SciTextDocument;

// The find text a box starts with: the selection up to the end of its first line, at most
// 128 characters; the previous text without a selection.
void TakeFindTextFromSelection(SciTextDocument& doc);

class SearchDialogClass : public EDialog {
 public:
  explicit SearchDialogClass(SciTextDocument& doc)
      : EDialog("SearchDialog", item::SearchDialog::kCount), doc_(doc) {}
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;
  int16_t direction = 0;

 private:
  SciTextDocument& doc_;
};

// Item 11 is the regular-expression box, apart from item 9's asking before each replacement.
class ReplaceDialogClass : public EDialog {
 public:
  explicit ReplaceDialogClass(SciTextDocument& doc)
      : EDialog("ReplaceDialog", item::ReplaceDialog::kCount), doc_(doc) {}
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

 private:
  SciTextDocument& doc_;
};

class GotoDialogClass : public EDialog {
 public:
  GotoDialogClass(SciTextDocument& doc, int mode)
      : EDialog("EditGotoDialog", item::EditGotoDialog::kCount), doc_(doc), mode_(mode) {}
  void Initialize() override;
  LOGICAL Verify() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;
  long currentLine = 0, lineCount = 0;

 private:
  SciTextDocument& doc_;
  int mode_;
  double value_ = 0;
};

// "Replace?" for one match: 1 replace, 2 replace all, 0 skip, -1 cancel.
int ReplaceBox(const char* message);

}  // namespace zota
