// The series editors on the interpreter's data: a workspace series (opened from the series
// list or as a new series) and a series of the data file being edited (EDIT). An editor works
// on its own copy; its saves are requests the interpreter thread carries out between two
// instructions or while the program waits, finding the series by name when they run.
#pragma once

#include <string>
#include <vector>

#include "gui/data_windows/series_edit_document.h"
#include "gui/shell/lists/series_list_window.h"
#include "instructions/data/edit_instruction.h"
#include "language/interpreter/interpreter_windows.h"

namespace zota {

class ZOTATSEditDocument : public TSEditDocument {
 public:
  ZOTATSEditDocument(EDocument* list, Session* session);

  // The new-series windows opened so far (names NewSeries00, NewSeries01, ...).
  static int& AnonymousNumber();

  // An existing series from its copy, or a new one on the workspace calendar (series null).
  LOGICAL Initialize(const WorkspaceSeries* series, const DATEINFO& workspace);
  const char* AnonymousForm() const override { return "NewSeries%02d"; }
  void InitialData(double* out, long count) override;
  // The values written back from the first workspace entry on; a new series is named first.
  LOGICAL DoSave() override;
  LOGICAL ShowWaiting() override { return FALSE; }
  void AdjustStandardMenus() override;
  // The series' name, "Data editor" and the list's title.
  LOGICAL DoProperties() override;
  bool IsNew() const { return isNew_; }

 protected:
  // The name dialog of a new series; FALSE when cancelled.
  virtual bool AskName(std::string& name);

 private:
  Session* session_;
  bool isNew_ = false;
  int64_t base_ = 1;  // the workspace entry of the editor's entry 0
  std::vector<double> values_;
};

// The editor on a workspace series (null: a new one), in front; null when it cannot open.
ZOTATSEditDocument* OpenWorkspaceEditor(EDocument* list, const WorkspaceSeries* series,
                                        Session* session, const DATEINFO* workspace = nullptr);

class DeditEditDocument : public TSEditDocument {
 public:
  // wait: the program waits until this window has gone. Its writes reach the file through
  // the session (none: they go nowhere).
  DeditEditDocument(std::string fileName, bool wait, Session* session);
  ~DeditEditDocument() override;

  // The file's series from its copy (found), or a new one after the create question and
  // the start date; FALSE when refused.
  LOGICAL Initialize(const std::string& name, const DeditSeriesCopy& copy);
  void InitialData(double* out, long count) override;
  // Into the file's series in memory, its calendar starting at the first kept value.
  LOGICAL DoSave() override;
  std::string ParentName() const override { return fileName_; }
  void OnClose() override;
  // After QUIT: the window goes when its file is no longer the one being edited.
  LOGICAL DoSpecialFunction(int code, void* argument) override;
  bool Created() const { return created_; }
  const DATEINFO& Calendar() const { return model.dates; }

 private:
  std::string fileName_;
  bool wait_;
  Session* session_;
  bool opened_ = false, created_ = false, saved_ = false, released_ = false;
  DeditSeriesCopy source_;
  void Release();
};

// "EditSeriesDialog": a name typed or picked from the file's series; FALSE when cancelled.
bool PickSeries(const std::vector<std::string>& names, std::string& chosen);

// EDIT's windows, from the interpreter thread: the number opened.
int64_t OpenEditWindows(const InterpreterWindows::EditRequest& request, Session* session);

}  // namespace zota
