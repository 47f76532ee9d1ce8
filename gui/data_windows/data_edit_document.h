// The series editor opened on one series of a native data-file window: loads the values
// from the window and stores the edited series back into it on save.
#pragma once

#include "gui/data_windows/series_edit_document.h"

namespace zota {

class ZOTADataDocument;

class DataEditDocument : public TSEditDocument {
 public:
  explicit DataEditDocument(ZOTADataDocument* owner);

  // 1-based directory position of the series in the owner.
  long position = 0;

  void InitialData(double* out, long count) override;
  LOGICAL DoSave() override;

 private:
  ZOTADataDocument* owner_;
};

// Opens an editor on the directory entry at index (0-based) of the window, in front.
DataEditDocument* OpenDataEditor(ZOTADataDocument* doc, long index);

}  // namespace zota
