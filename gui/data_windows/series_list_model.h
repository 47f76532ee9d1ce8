// The series list as a table model: one row per shown series with the five columns of the
// list; a drag carries the rows' names in the program's own type and their lines as
// tab-separated text.
#pragma once

#include <QAbstractTableModel>
#include <vector>

class QTableView;

#include "gui/data_windows/data_directory.h"

namespace zota {

inline constexpr const char* kSeriesMimeType = "application/x-zota-series-list";

class SeriesListModel : public QAbstractTableModel {
 public:
  SeriesListModel(const DataDirectory& directory, const std::vector<long>& rows, QObject* parent = nullptr)
      : QAbstractTableModel(parent), directory_(directory), rows_(rows) {}

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QStringList mimeTypes() const override;
  QMimeData* mimeData(const QModelIndexList& indexes) const override;
  // After shown entries changed in place (the rows stay).
  void RowsChanged() {
    if (!rows_.empty()) emit dataChanged(index(0, 0), index(int(rows_.size()) - 1, 4));
  }
  // After the directory or the shown rows changed.
  void Relist() {
    beginResetModel();
    endResetModel();
  }

 private:
  const DataDirectory& directory_;
  const std::vector<long>& rows_;
};

// Lays out a view of the list: each column at its tab stop, the comments taking the rest, one
// line a row (a date range never wraps).
void LayOutSeriesList(QTableView* view);

}  // namespace zota
