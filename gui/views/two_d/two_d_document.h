// Windows that show a grid of values under header lines: the display and selection styles,
// the header lines drawn above the table, typed characters to the type-ahead first, and the
// value searches (find a value, find the largest or smallest). The hybrid document's rows are
// also the items of a selectable list.
#pragma once

#include "gui/views/grids/table_edit_document.h"
#include "gui/views/lists/select_document.h"

namespace zota {

// Display options of a two-dimensional document.
using SPREADSTYLE = int32_t;
enum : SPREADSTYLE {
  kSpreadReadOnly = 1,
  kSpreadEnterDown = 32,
  kSpreadEnterRight = 64,
};

class ETwoDDisplayDocument : public ETableEditDocument,
                             public virtual EDragDrop,
                             public virtual EMultipleChoice {
 public:
  ETwoDDisplayDocument(LOGICAL withDone, SPREADSTYLE style, SELECTSTYLE selectStyle);

  // Bits 2, 1, 4 and 3 of the display style, kept for subclasses.
  LOGICAL styleFlags[4] = {};

  virtual void DoDoubleClick(SCROLLCOORD row, SCROLLCOORD column) {}
  virtual void GetHeader(short line, char* text) {}
  // 1 for a cell holding a number in value; the default holds none (-2).
  virtual int CellValue(SCROLLCOORD row, SCROLLCOORD column, double& value);

  void FinalPrep() override;
  void OnUpdate() override;
  void OnActivation() override;
  void OnDeactivation() override;
  void AdjustStandardMenus() override;
  void OnLayoutChange() override;
  LOGICAL DoFind() override;
  LOGICAL HandleKeystroke2D(short kind, int key, unsigned long modifiers) override;

  // Focuses the cell holding the largest (TRUE) or smallest value; nothing when none does.
  void FindExtreme(LOGICAL largest);
  // Focuses the first cell equal to target within |target| x 1e-12; "Not found" otherwise.
  LOGICAL FindValue(double target);
};

class EHybridDocument : public ETwoDDisplayDocument, public ESelectDocument {
 public:
  EHybridDocument(LOGICAL withDone, SPREADSTYLE style, SELECTSTYLE selectStyle, EList* rows = nullptr)
      : ETwoDDisplayDocument(withDone, style, selectStyle), ESelectDocument(rows) {}

  short ChangedAppearance(SCROLLCOORD row, SCROLLCOORD) override { return RowAppearance(row); }
  void CopyFocus(void* out) override { *static_cast<SCROLLCOORD*>(out) = RowAxis().focus; }
  LOGICAL SameFocus(void* a, void* b) override {
    return *static_cast<SCROLLCOORD*>(a) == *static_cast<SCROLLCOORD*>(b);
  }
  LOGICAL SpecialMovementKey(int code) override;
  void DrawSingleRow(SCROLLCOORD row) override;
  LOGICAL DoMouseActivity(short kind, unsigned long modifiers, EPOINT point) override;
  void AdjustStandardMenus() override { ETwoDDisplayDocument::AdjustStandardMenus(); }
  void ShowSelections() override { ETable::ShowSelections(); }
  void OnMultipleChoice(unsigned long m, void* item) override { ETable::OnMultipleChoice(m, item); }
  void OnDelayedSelect(EPOINT p, unsigned long m) override { ETable::OnDelayedSelect(p, m); }
};

}  // namespace zota
