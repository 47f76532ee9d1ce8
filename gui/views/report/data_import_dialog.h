// The range and sheet dialog that follows an import into a spreadsheet window: the first
// row and column and the last row and column to take, the sheet of a workbook (choosing
// another imports it again), and a preview area shown or hidden by its button.
#pragma once

#include "gui/dialogs/dialog.h"

namespace zota {

class ETableRead;
class SPREADREPORT;

// The range chosen: first row and column from 0, end row and column counted from 1.
struct IMPORTINFO {
  int32_t lead = 0;  // not used here
  long firstRow = 0;
  long firstColumn = 0;
  long endRow = 0;
  long endColumn = 0;
};

class DataImportDialogClass : public EDialog {
 public:
  // The reader has imported the file into target already.
  DataImportDialogClass(ETableRead* reader, SPREADREPORT* target);

  IMPORTINFO range;
  ETableRead* reader;
  SPREADREPORT* target;
  int32_t currentSheet = 0;
  LOGICAL previewShown = FALSE;

  void Initialize() override;
  LOGICAL Command(short item, long, long) override;
  LOGICAL Verify() override { return ReadSettings(FALSE); }
  void OnAcceptance() override;
  // Reads the four fields into the range; FALSE (after the field's message) on an error.
  LOGICAL ReadSettings(LOGICAL redraw);

 private:
  void StepFirst(short field, long count);
  void StepLast(short field, long count);
  void ChooseSheet(int32_t index);
  void TogglePreview();
};

}  // namespace zota
