#include "gui/data_windows/data_edit_document.h"

#include <algorithm>
#include <memory>

#include "gui/data_windows/native_data_document.h"
#include "gui/data_windows/rename_dialog.h"
#include "gui/framework/gui_application.h"

namespace zota {

DataEditDocument::DataEditDocument(ZOTADataDocument* owner)
    : TSEditDocument(owner), owner_(owner) {}

void DataEditDocument::InitialData(double* out, long count) {
  try {
    owner_->GetData(position, out, count);
  } catch (int) {
    // A broken chain was alerted by the reader; the editor shows missing values.
    std::fill(out, out + count, missing);
  }
}

LOGICAL DataEditDocument::DoSave() {
  if (BrowseOnly() || position == 0 || position > owner_->directory.Count()) return FALSE;
  DATALISTELEMENT working;
  if (position < 0) {
    // A new series: named now, and no name of the window's, deleted ones included.
    RenameDialogClass dialog(&working, -1, owner_->directory);
    if (!dialog.Process()) return FALSE;
  } else {
    // The entry as it stands now: a rename in the window meanwhile goes with the values.
    working = owner_->directory.entries[size_t(position - 1)];
  }
  DATEINFO::DateBaseSetRelative(int32_t(model.firstEntry + 1), &model.dates, &working.dates);
  working.values.resize(size_t(model.Count()));
  for (long e = model.firstEntry; e <= model.lastEntry; ++e)
    working.values[size_t(e - model.firstEntry)] = model.At(e);
  owner_->AddSeries(std::move(working), "Series Edit");
  SetModifiedFlag(FALSE);
  return TRUE;
}

namespace {

DataEditDocument* Front(DataEditDocument* editor) {
  editor->WindowSet();
  if (theGui != nullptr) {
    theGui->documents.docsChanged = TRUE;
    theGui->documents.SelectDocument(editor);
  }
  return editor;
}

}  // namespace

DataEditDocument* OpenDataEditor(ZOTADataDocument* doc, long index, bool browseOnly, long focus) {
  if (doc == nullptr || index < 0 || index >= doc->directory.Count()) return nullptr;
  const DATALISTELEMENT& e = doc->directory.entries[size_t(index)];
  if (e.Deleted()) return nullptr;
  auto* editor = new DataEditDocument(doc);
  editor->position = index + 1;
  editor->Start(e.name, e.dates, long(e.count));
  if (browseOnly) editor->SetBrowseOnly();
  Front(editor);
  if (focus >= 0) editor->MoveFocusTo(focus);
  return editor;
}

DataEditDocument* OpenNewSeriesEditor(ZOTADataDocument* doc) {
  if (doc == nullptr) return nullptr;
  auto editor = std::make_unique<DataEditDocument>(doc);
  editor->position = -1;
  if (!editor->Start(nullptr)) return nullptr;
  return Front(editor.release());
}

}  // namespace zota
