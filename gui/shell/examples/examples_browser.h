// The examples browser: a dialog that takes a text or pattern and a folder, then a list
// window of every matching line ("file(line)\tcontext"); activating a row opens the file in a
// program window with the caret on the match.
#pragma once

#include <vector>

#include "gui/dialogs/dialog.h"
#include "gui/shell/examples/example_search.h"
#include "gui/views/lists/line_document.h"

namespace zota {

class FileExamplesClass : public EDialog {
 public:
  explicit FileExamplesClass(ExampleMatcher& matcher);
  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  // A pattern that does not compile: its reason as an alert, the focus on the text.
  LOGICAL Verify() override;
  void OnAcceptance() override;
  LOGICAL HelpIDs(long& id, const char*& topic) override;

 private:
  ExampleSearchSettings Read() const;
  ExampleMatcher& matcher_;
};

class ExamplesBrowser : public EListDocument {
 public:
  explicit ExamplesBrowser(const ExampleMatcher& matcher);
  // Searches with the settings; TRUE when a line matched (the alert "No matching files" when
  // the folder holds none of the chosen kinds).
  LOGICAL Setup();
  LOGICAL GetText(SCROLLCOORD row, char* text, LOGICAL& selected) override;
  void DoDoubleClick(SCROLLCOORD row) override;
  SCROLLCOORD Rows() const override { return SCROLLCOORD(records.size()); }

  std::vector<ExampleMatch> records;

 private:
  const ExampleMatcher& matcher_;
};

// The command: the dialog, the search, the window in front or the alert "Not found".
void FindExamples();

}  // namespace zota
