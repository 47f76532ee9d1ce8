// What the list and grid items of a dialog share: their scroll view takes the place of the
// item's placeholder, with the item's zone view inside, and the item's record keeps both.
#pragma once

#include <QKeyEvent>
#include <QLayout>
#include <QWidget>

#include "gui/dialogs/dialog.h"
#include "gui/platform/scroll_view.h"

namespace zota {

// Item: a list or grid with placeholder, dialog and item fields and the zone's CreateContent
// and CreateWorkZone. The scroll view made, or null when the item has no placeholder.
template <class Item>
ENSScrollView* PutInPlaceholder(EDialog& dialog, short item, Item* zone) {
  QWidget* placeholder = dialog.Reference(item);
  if (placeholder == nullptr || zone == nullptr) return nullptr;
  DialogItemInfo& info = dialog.itemInfo[size_t(item)];
  zone->placeholder = placeholder;
  zone->dialog = &dialog;
  zone->item = item;
  zone->contentView = placeholder;
  ENSScrollView* scroll = zone->CreateContent();
  zone->scrollView = scroll;
  // The layout's size for the item holds for what takes its place.
  scroll->setMinimumSize(placeholder->minimumSize());
  QWidget* parent = placeholder->parentWidget();
  if (parent != nullptr && parent->layout() != nullptr) {
    delete parent->layout()->replaceWidget(placeholder, scroll);
  }
  placeholder->hide();
  scroll->show();
  zone->drawingView = zone->CreateWorkZone();
  scroll->setDocumentView(zone->drawingView);
  // The scroll area takes its viewport's focus for itself, so keys would never reach the
  // item's zone: here the focus goes the other way, and keys the zone leaves reach the area.
  zone->drawingView->setFocusProxy(nullptr);
  scroll->setFocusProxy(zone->drawingView);
  info.bound = zone;
  info.view = scroll;
  return scroll;
}

// After a key the list or grid did not take: Return, Enter and Escape go on to the dialog
// (its default button, Cancel); the others stop here, never reaching the buttons.
inline void PassDialogKeys(QKeyEvent* event) {
  const int key = event->key();
  if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) event->ignore();
}

}  // namespace zota
