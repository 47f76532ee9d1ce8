// The series editor opened on one series of a native data-file window: loads the values
// from the window and stores the edited series back into it on save.
#pragma once

#include "gui/data_windows/series_edit_document.h"

namespace zota {

class ZOTADataDocument;

class DataEditDocument : public TSEditDocument {
 public:
  explicit DataEditDocument(ZOTADataDocument* owner);

  // 1-based directory position of the series in the owner; -1 for a new series (named by
  // the rename dialog when it is saved).
  long position = 0;

  void InitialData(double* out, long count) override;
  LOGICAL DoSave() override;

 private:
  ZOTADataDocument* owner_;
};

// Opens an editor on the directory entry at index (0-based) of the window, in front;
// browse only with the focus on entry focus (0-based, -1: the first) for the value search.
DataEditDocument* OpenDataEditor(ZOTADataDocument* doc, long index, bool browseOnly = false,
                                 long focus = -1);
// An editor on a new series (its calendar from "StartDateDialog"); null when cancelled.
DataEditDocument* OpenNewSeriesEditor(ZOTADataDocument* doc);

}  // namespace zota
